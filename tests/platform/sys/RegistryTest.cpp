/*
 * Checks TRegistry, a registry-style store of typed values under backslash key paths, kept in a
 * per-application settings file in QSettings native format. Each value keeps the type it was
 * written with. Reading it as another type, reading a missing value or working with no open key
 * raises ERegistryException with a message that names the value. Writes under an open key are seen
 * at once by other objects in the process, but they reach the file only together: when the key is
 * closed, when another key is opened or when the object ends. The fixture deletes both store files
 * before and after each test, and the helpers read the raw file and catch the exception's message.
 */
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root key paths of the two stores: a default TRegistry works under kKelvano, and passing kInusk
// to the constructor selects the other file.
const QString kKelvano = QStringLiteral("Software\\Dornvell\\iNUSKKelvano");
const QString kInusk = QStringLiteral("Software\\Dornvell\\iNusk");

// The file QSettings would use for this application in native format and user scope; only its name
// is taken.
QString storeFile(const QString& application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"), application)
        .fileName();
}

void removeStore(const QString& application)
{
    const QString path = storeFile(application);
    // Some tests leave the file read-only or unreadable, or put a folder at its path, so
    // permissions are restored first and both forms are removed; a missing path makes each call
    // simply fail.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QString storeText(const QString& application)
{
    QFile f(storeFile(application));
    // A missing or unreadable file gives empty text, so the contains checks fail instead of
    // throwing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The message of the ERegistryException raised by fn, or a note that none was raised.
QString registryError(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return QStringLiteral("<no ERegistryException>");
}

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        removeStore(QStringLiteral("iNUSKKelvano"));
        removeStore(QStringLiteral("iNusk"));
    }
    // Cleaning again on teardown leaves no store behind for the next test, even after a failed
    // one.
    void TearDown() override { SetUp(); }
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile)
{
    // Compared with EQ and no tolerance: each stored text must parse back to the very same double,
    // extremes included.
    const double doubles[] = {0.1, 1.2, -3.75, 5.0, 1.0 / 3.0, 1e300, -1e-300, 0.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity()};
    const int ints[] = {0, 1, -1, 0x800000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const QDate dates[] = {QDate(2024, 2, 29), QDate(1899, 12, 30), QDate(9999, 12, 31), QDate(1, 1, 1)};
    // Texts that the INI syntax treats specially: a comma, an @Variant prefix, a line break,
    // non-ASCII letters, edge spaces, = ; #, backslashes, % escapes and quotes; each must come
    // back as written.
    const QString strings[] = {QString(), QStringLiteral("a, b"), QStringLiteral("@Variant(x)"),
                               QStringLiteral("linha 1\nlinha 2"), QStringLiteral("Avaliação física çãõ"),
                               QStringLiteral("  espaços  "), QStringLiteral("1"), QStringLiteral("key=v;#c"),
                               QStringLiteral("C:\\Fotos\\endo.jpg"), QStringLiteral("%U00E9 \"q\"")};

    // A locale with a decimal comma must not leak into the stored numbers.
    const QLocale saved;
    // Set for the writes only and restored before the reads, so a number written with a decimal
    // comma would fail to read back.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    {
        // The writer ends in this scope, so its values are in the file before a new object reads
        // them.
        TRegistry reg;
        // With true, both levels of the nested key are created.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Impressao Geral\\Sub Chave"), true));
        for (size_t i = 0; i < std::size(doubles); ++i)
            reg.WriteFloat(QStringLiteral("Real nº %1").arg(i), doubles[i]);
        for (size_t i = 0; i < std::size(ints); ++i)
            reg.WriteInteger(QStringLiteral("Inteiro %1").arg(i), ints[i]);
        for (size_t i = 0; i < std::size(dates); ++i)
            reg.WriteDate(QStringLiteral("Data Ultimo Backup %1").arg(i), dates[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            reg.WriteString(QStringLiteral("Texto ação %1").arg(i), strings[i]);
        reg.WriteBool(QStringLiteral("Sim"), true);
        reg.WriteBool(QStringLiteral("Não"), false);
    }
    QLocale::setDefault(saved);

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Impressao Geral\\Sub Chave"), false));
    for (size_t i = 0; i < std::size(doubles); ++i) {
        const double v = reg.ReadFloat(QStringLiteral("Real nº %1").arg(i));
        // Exact equality, plus signbit, so a zero's sign is checked as well.
        EXPECT_EQ(v, doubles[i]) << i;
        EXPECT_EQ(std::signbit(v), std::signbit(doubles[i])) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("Inteiro %1").arg(i)), ints[i]) << i;
    for (size_t i = 0; i < std::size(dates); ++i)
        EXPECT_EQ(reg.ReadDate(QStringLiteral("Data Ultimo Backup %1").arg(i)), dates[i]) << i;
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(reg.ReadString(QStringLiteral("Texto ação %1").arg(i)), strings[i]) << i;
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Sim")));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Não")));

    // NaN never equals itself, hence isnan; these writes and reads share one object, so no close
    // is needed.
    reg.WriteFloat(QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(reg.ReadFloat(QStringLiteral("NaN"))));
    reg.WriteFloat(QStringLiteral("-Inf"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("-Inf")), -std::numeric_limits<double>::infinity());
    reg.WriteFloat(QStringLiteral("-0"), -0.0);
    EXPECT_TRUE(std::signbit(reg.ReadFloat(QStringLiteral("-0"))));
}

TEST_F(RegistryTest, StoredFormsAreDwordLikeAndLocaleFree)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
        reg.WriteBool(QStringLiteral("Flag"), true);
        reg.WriteInteger(QStringLiteral("Idioma"), 1);
        reg.WriteFloat(QStringLiteral("Fator"), 1.5);
        reg.WriteFloat(QStringLiteral("Inteiro Real"), 2.0);
        reg.WriteDate(QStringLiteral("Data"), QDate(2023, 7, 4));
    }
    // Each write is on disk as soon as it returns, in the forms other programs read.
    const QString text = storeText(QStringLiteral("iNUSKKelvano"));
    // Raw text, not TRegistry: a flag is stored as 1, not true; a whole real keeps its .0, unlike
    // the integer Idioma=1; a date is yyyy-MM-dd; and the space in a value name is escaped as %20.
    EXPECT_TRUE(text.contains(QStringLiteral("[Geral]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Flag=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Idioma=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fator=1.5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Inteiro%20Real=2.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Data=2023-07-04"))) << text.toStdString();
}

TEST_F(RegistryTest, MissingValues)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    const QString name = QStringLiteral("Idioma");
    // Every typed read of a missing value gives this same message, with the name in quotes.
    const QString expected = QStringLiteral("Failed to get data for 'Idioma'");
    EXPECT_EQ(registryError([&] { reg.ReadInteger(name); }), expected);
    EXPECT_EQ(registryError([&] { reg.ReadBool(name); }), expected);
    EXPECT_EQ(registryError([&] { reg.ReadFloat(name); }), expected);
    EXPECT_EQ(registryError([&] { reg.ReadDate(name); }), expected);
    // The failed reads created nothing.
    EXPECT_FALSE(reg.ValueExists(name));
    // A missing string reads as empty, as with the class library.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Outro Metodo")), QString());
}

TEST_F(RegistryTest, MistypedValuesRaise)
{
    enum Kind { Int, Bool, Float, Date };
    struct Case
    {
        QString stored; // written as a string
        Kind read;
    };
    // A WriteString value reads only as a string, so each row raises whatever its text looks like;
    // the texts are ones a lenient parser could take for the asked type.
    const Case cases[] = {
        {"abc", Int},        {"1.5", Int},          {"", Int},          {"99999999999", Int},
        {"2024-01-01", Int}, {"maybe", Bool},       {"1.0", Bool},      {"", Bool},
        {"abc", Float},      {"1,5", Float},        {"2024-01-01", Float}, {"", Float},
        {"1.5.2", Float},    {"2024-13-01", Date},  {"2024-02-30", Date}, {"01/02/2024", Date},
        {"45000.0", Date},   {"2024-1-2", Date},    {"", Date},         {"2024-01-01T10:00:00", Date},
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    for (const Case& c : cases) {
        // Same name each time: WriteString replaces the previous row's value.
        reg.WriteString(QStringLiteral("Valor"), c.stored);
        const QString error = registryError([&] {
            switch (c.read) {
            case Int: reg.ReadInteger(QStringLiteral("Valor")); break;
            case Bool: reg.ReadBool(QStringLiteral("Valor")); break;
            case Float: reg.ReadFloat(QStringLiteral("Valor")); break;
            case Date: reg.ReadDate(QStringLiteral("Valor")); break;
            }
        });
        // c.read prints as its enum number.
        EXPECT_EQ(error, QStringLiteral("Invalid data type for 'Valor'")) << c.stored.toStdString() << " as " << c.read;
    }
}

TEST_F(RegistryTest, IntegersAndRealsAreDistinctTypes)
{
    // As REG_DWORD and REG_BINARY: a section holding an integer where a real belongs falls back.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("TesteEsforco"), true));
    reg.WriteInteger(QStringLiteral("CalVE"), 3);
    reg.WriteFloat(QStringLiteral("FatorFluxometro"), 3.0);
    reg.WriteDate(QStringLiteral("Data"), QDate(2020, 1, 1));
    EXPECT_EQ(registryError([&] { reg.ReadFloat(QStringLiteral("CalVE")); }),
              QStringLiteral("Invalid data type for 'CalVE'"));
    EXPECT_EQ(registryError([&] { reg.ReadInteger(QStringLiteral("FatorFluxometro")); }),
              QStringLiteral("Invalid data type for 'FatorFluxometro'"));
    EXPECT_EQ(registryError([&] { reg.ReadFloat(QStringLiteral("Data")); }),
              QStringLiteral("Invalid data type for 'Data'"));
    // The failed reads leave the value intact: the real still reads as 3.0.
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("FatorFluxometro")), 3.0);
}

TEST_F(RegistryTest, BooleansAcceptIntegersAndWords)
{
    // Integers as the flags are written, and the words QSettings itself writes for a bool.
    struct Case
    {
        QVariant stored;
        bool viaQSettings;
        bool expected;
    };
    // From the rows: any nonzero integer is true, and besides integers, the bool values and the
    // word True that QSettings writes are accepted.
    const Case cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {-1, false, true},
                          {true, true, true}, {false, true, false}, {QStringLiteral("True"), true, true}};
    for (const Case& c : cases) {
        {
            TRegistry reg;
            // The key is opened with creation even for the QSettings rows, because a fresh store
            // has no main key and the read-only open further down would fail.
            ASSERT_TRUE(reg.OpenKey(QString(), true));
            if (!c.viaQSettings)
                reg.WriteInteger(QStringLiteral("PrimeiraExecucao"), c.stored.toInt());
        }
        if (c.viaQSettings) {
            // The same organization and application address the same file; a value set with no
            // group lands in the main key.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
            // s is synced when it is destroyed at the end of this block, before the read below.
            s.setValue(QStringLiteral("PrimeiraExecucao"), c.stored);
        }
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QString(), false));
        EXPECT_EQ(reg.ReadBool(QStringLiteral("PrimeiraExecucao")), c.expected) << c.stored.toString().toStdString();
    }
    // A string is not a flag, whatever its text.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QString(), true));
    // Texts of 1, true and 0 stay strings and are refused as flags.
    for (const QString& texto : {QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("0")}) {
        reg.WriteString(QStringLiteral("PrimeiraExecucao"), texto);
        EXPECT_EQ(registryError([&] { reg.ReadBool(QStringLiteral("PrimeiraExecucao")); }),
                  QStringLiteral("Invalid data type for 'PrimeiraExecucao'"))
            << texto.toStdString();
    }
}

TEST_F(RegistryTest, EachValueKeepsTheTypeItWasWrittenAs)
{
    enum Kind { Int, Bool, Float, Date, String, Bytes };
    struct Case
    {
        const char* what;
        std::function<void(TRegistry&)> write;
        Kind readsAs; // the one read that succeeds; every other read raises
    };
    const QString v = QStringLiteral("Valor");
    // A flag reads both as integer and as bool, hence its Int. Strings shaped like any other type,
    // whether quoted, empty or hex-like, stay strings, and empty bytes stay bytes.
    const Case cases[] = {
        {"integer", [&](TRegistry& r) { r.WriteInteger(v, 5); }, Int},
        {"flag", [&](TRegistry& r) { r.WriteBool(v, true); }, Int},
        {"real", [&](TRegistry& r) { r.WriteFloat(v, 1.5); }, Float},
        {"date", [&](TRegistry& r) { r.WriteDate(v, QDate(2024, 3, 1)); }, Date},
        {"string of digits", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("5")); }, String},
        {"string like a real", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("1.5")); }, String},
        {"string like a date", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("2024-03-01")); }, String},
        {"string like a flag", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("false")); }, String},
        {"string in quotes", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("\"5\"")); }, String},
        {"word", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("Bioimpedancia")); }, String},
        {"empty string", [&](TRegistry& r) { r.WriteString(v, QString()); }, String},
        {"bytes", [&](TRegistry& r) { r.WriteBinaryData(v, QByteArray("\x00\x01\xff", 3)); }, Bytes},
        {"no bytes", [&](TRegistry& r) { r.WriteBinaryData(v, QByteArray()); }, Bytes},
        {"string like bytes", [&](TRegistry& r) { r.WriteString(v, QStringLiteral("hex:0a")); }, String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
            // The writer ends here, so the values travel through the file.
            c.write(reg);
        }
        // Read back by another object, from the file.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));
        // Only the type error counts as raising; any other outcome, including another error,
        // counts as not raising.
        const auto raises = [&](const std::function<void()>& read) {
            return registryError(read) == QStringLiteral("Invalid data type for 'Valor'");
        };
        EXPECT_EQ(raises([&] { reg.ReadInteger(v); }), c.readsAs != Int);
        // ReadBool succeeds exactly where ReadInteger does.
        EXPECT_EQ(raises([&] { reg.ReadBool(v); }), c.readsAs != Int);
        EXPECT_EQ(raises([&] { reg.ReadFloat(v); }), c.readsAs != Float);
        EXPECT_EQ(raises([&] { reg.ReadDate(v); }), c.readsAs != Date);
        EXPECT_EQ(raises([&] { reg.ReadString(v); }), c.readsAs != String);
        EXPECT_EQ(raises([&] { reg.ReadBinaryData(v); }), c.readsAs != Bytes);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    // Written and read by one object: strings shaped like quoting or a hex encoding come back
    // verbatim.
    for (const QString& texto : {QStringLiteral("5"), QStringLiteral("\"5\""), QStringLiteral("\"x"), QStringLiteral("x\""),
                                 QStringLiteral("hex:0a"), QStringLiteral("hex:")}) {
        reg.WriteString(v, texto);
        EXPECT_EQ(reg.ReadString(v), texto);
    }
    // Bytes including zero, high values and none at all.
    for (const QByteArray& bytes : {QByteArray(20, '\x01'), QByteArray("\x00\x7f\x80\xff", 4), QByteArray()}) {
        reg.WriteBinaryData(v, bytes);
        EXPECT_EQ(reg.ReadBinaryData(v), bytes);
    }
}

TEST_F(RegistryTest, AKeysWritesReachTheFileTogetherWhenItIsClosed)
{
    // Taken before any write: storeFile builds a QSettings, which would flush the pending values.
    const QString caminho = storeFile(QStringLiteral("iNUSKKelvano"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Impressao Geral"), true));
    // Every even flag is true, so the file must show 1 and 0 alternately.
    for (int i = 0; i < 23; ++i)
        reg.WriteBool(QStringLiteral("Flag%1").arg(i), i % 2 == 0);
    // Seen by this process at once, on disk only together. (Read straight from the file: any
    // QSettings made in this process would write the pending values.)
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag22")));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Not even the first flag is on disk before the close.
    EXPECT_FALSE(arquivo.readAll().contains("Flag0="));
    reg.CloseKey();
    const QString text = storeText(QStringLiteral("iNUSKKelvano"));
    for (int i = 0; i < 23; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Flag%1=%2").arg(i).arg(i % 2 == 0 ? 1 : 0))) << i;

    // Opening another key writes the one before, as does the object's end.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    reg.WriteInteger(QStringLiteral("Idioma"), 1);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Ventilacao"), true));
    // Opening Ventilacao wrote out the Geral value.
    EXPECT_TRUE(storeText(QStringLiteral("iNUSKKelvano")).contains(QStringLiteral("Idioma=1")));
    {
        // A second object on the same key writes its values when it ends.
        TRegistry outro;
        ASSERT_TRUE(outro.OpenKey(QStringLiteral("Ventilacao"), true));
        outro.WriteInteger(QStringLiteral("SedentaryLeft"), 50);
    }
    EXPECT_TRUE(storeText(QStringLiteral("iNUSKKelvano")).contains(QStringLiteral("SedentaryLeft=50")));
}

TEST_F(RegistryTest, AKeyWhoseWritesCannotReachTheFileRaisesOnClosingAndShowsNoneOfThem)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
        reg.WriteInteger(QStringLiteral("Idioma"), 1);
    }
    // Idioma=1 is now on disk, and the two writes below stay pending.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));
    reg.WriteInteger(QStringLiteral("Idioma"), 0);
    reg.WriteString(QStringLiteral("Outro Metodo"), QStringLiteral("x"));
    // The file's folder gives way to a file: the file cannot be saved.
    const QString folder = QFileInfo(storeFile(QStringLiteral("iNUSKKelvano"))).absolutePath();
    const QString saved = folder + QStringLiteral(".saved");
    // The folder is moved aside and a plain file takes its name, so no file can be saved under it.
    ASSERT_TRUE(QFile::rename(folder, saved));
    {
        QFile bloqueio(folder);
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    // The message names Idioma, the first of the two pending writes.
    EXPECT_EQ(registryError([&] { reg.CloseKey(); }), QStringLiteral("Failed to set data for 'Idioma'"));
    // Put back before reading, and before the fixture cleans up.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QFile::rename(saved, folder));
    TRegistry after;
    ASSERT_TRUE(after.OpenKey(QStringLiteral("Geral"), false));
    // The old value is kept and the pending string never landed.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Idioma")), 1);
    EXPECT_FALSE(after.ValueExists(QStringLiteral("Outro Metodo")));
}

TEST_F(RegistryTest, TheFileAndFolderItMakesAreTheOwnersOnlyWhateverTheUmask)
{
    const QString path = storeFile(QStringLiteral("iNUSKKelvano"));
    const QString folder = QFileInfo(path).absolutePath();
    // Removing the folder makes TRegistry create both the folder and the file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A umask of 0 would let default modes give everyone access; the old mask is kept so it can be
    // restored.
    const mode_t antes = ::umask(0);
    {
        TRegistry reg;
        const bool aberta = reg.OpenKey(QStringLiteral("Geral"), true);
        if (aberta)
            reg.WriteInteger(QStringLiteral("Idioma"), 1);
        ::umask(antes);
        ASSERT_TRUE(aberta);
    }
    // Exactly owner read and write, with the matching current-user bits, and nothing for group or
    // others.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                            QFileDevice::WriteUser);
    // The current-user bits are masked out; what remains must be exactly owner read, write and
    // execute.
    EXPECT_EQ(QFile::permissions(folder) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(RegistryTest, KeysExistOnlyOnceCreated)
{
    {
        TRegistry reg;
        // A read-only open of a missing key returns false and creates nothing, not even the key
        // path.
        EXPECT_FALSE(reg.OpenKey(QString(), false));           // a fresh store has no main key
        EXPECT_FALSE(reg.OpenKey(QStringLiteral("TesteEsforco"), false));
        EXPECT_TRUE(reg.CurrentPath().isEmpty());
        EXPECT_FALSE(reg.KeyExists(QStringLiteral("TesteEsforco"))); // opening did not create it
        EXPECT_FALSE(reg.KeyExists(QString()));

        // Only creation makes keys exist; .key is the store's own bookkeeping and never shows as a
        // value.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("TesteEsforco"), true));
        EXPECT_EQ(reg.CurrentPath(), kKelvano + QStringLiteral("\\TesteEsforco"));
        EXPECT_FALSE(reg.ValueExists(QStringLiteral(".key"))); // the bookkeeping stays hidden
        // Creating a nested key creates its parent too.
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Impressao Geral\\Nova Chave"), true));
    }
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("TesteEsforco")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Impressao Geral")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Impressao Geral\\Nova Chave")));
    // The main key exists now, though only subkeys were created under it.
    EXPECT_TRUE(reg.KeyExists(QString()));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Geral")));
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("TesteEsforco"), false));
    // Reading the hidden name by hand gives an empty string, as for any missing string.
    EXPECT_EQ(reg.ReadString(QStringLiteral(".key")), QString());

    // Deleting the last value keeps the key, as in the registry.
    reg.WriteInteger(QStringLiteral("TipoErgometro"), 1);
    // DeleteValue tells whether a value was there: true the first time, false after.
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("TipoErgometro")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("TipoErgometro")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("TipoErgometro")));
    EXPECT_TRUE(TRegistry().KeyExists(QStringLiteral("TesteEsforco")));
}

TEST_F(RegistryTest, KeyPathForms)
{
    {
        TRegistry reg;
        // The full root path opens the main key itself.
        ASSERT_TRUE(reg.OpenKey(kKelvano, true));
        reg.WriteBool(QStringLiteral("PrimeiraExecucao"), false);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
        reg.WriteInteger(QStringLiteral("Idioma"), 1);
    }
    struct Case
    {
        QString key;
        QString value;
    };
    // Absolute or relative, with leading or trailing backslashes and in any letter case, each form
    // reaches one of the same two keys.
    const Case cases[] = {
        {QString(), "PrimeiraExecucao"},
        {kKelvano, "PrimeiraExecucao"},
        {"\\" + kKelvano + "\\", "PrimeiraExecucao"},
        {"software\\dornvell\\inuskkelvano", "PrimeiraExecucao"},
        {"Geral", "Idioma"},
        {"\\Geral", "Idioma"},
        {kKelvano + "\\Geral", "Idioma"},
    };
    for (const Case& c : cases) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(c.key, false)) << c.key.toStdString();
        EXPECT_TRUE(reg.ValueExists(c.value)) << c.key.toStdString();
        EXPECT_TRUE(reg.CurrentPath().startsWith(kKelvano)) << c.key.toStdString();
    }
    TRegistry reg;
    // A forward slash is refused with false, not an exception, even when creation is asked.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Geral/Outra"), true)); // not a registry path here
}

TEST_F(RegistryTest, NoOpenKeyAndBadNames)
{
    TRegistry reg;
    // With no key open, writes and reads raise and ValueExists is false.
    EXPECT_EQ(registryError([&] { reg.WriteInteger(QStringLiteral("Idioma"), 1); }),
              QStringLiteral("Failed to set data for 'Idioma'"));
    EXPECT_EQ(registryError([&] { reg.ReadInteger(QStringLiteral("Idioma")); }),
              QStringLiteral("Failed to get data for 'Idioma'"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Idioma")));

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    reg.WriteInteger(QStringLiteral("Idioma"), 1);
    reg.CloseKey();
    // CloseKey leaves no key open, so the path is empty and reads raise again.
    EXPECT_TRUE(reg.CurrentPath().isEmpty());
    EXPECT_EQ(registryError([&] { reg.ReadInteger(QStringLiteral("Idioma")); }),
              QStringLiteral("Failed to get data for 'Idioma'"));

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));
    // Slashes, backslashes, the empty name and the bookkeeping name are refused; the message
    // quotes the name, and nothing is written.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("a\\b"), QString(), QStringLiteral(".key")}) {
        EXPECT_EQ(registryError([&] { reg.WriteString(bad, QStringLiteral("x")); }),
                  QStringLiteral("Invalid value name '%1'").arg(bad));
        EXPECT_FALSE(reg.ValueExists(bad));
    }
    // An invalid QDate is refused before anything is stored.
    EXPECT_EQ(registryError([&] { reg.WriteDate(QStringLiteral("Data Ultimo Backup"), QDate()); }),
              QStringLiteral("Invalid date for 'Data Ultimo Backup'"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Data Ultimo Backup")));
    // The constructor refuses this root path.
    EXPECT_THROW(TRegistry(QStringLiteral("Software")), ERegistryException);
}

TEST_F(RegistryTest, TheTwoStoresAreSeparate)
{
    {
        // Values under kInusk go to that store's own file.
        TRegistry inusk(kInusk);
        ASSERT_TRUE(inusk.OpenKey(QStringLiteral("OnLine"), true));
        inusk.WriteInteger(QStringLiteral("Porta"), 3);
        EXPECT_EQ(inusk.CurrentPath(), kInusk + QStringLiteral("\\OnLine"));
    }
    EXPECT_TRUE(QFileInfo::exists(storeFile(QStringLiteral("iNusk"))));
    TRegistry kelvano;
    // The default store does not see that key.
    EXPECT_FALSE(kelvano.KeyExists(QStringLiteral("OnLine")));
    TRegistry inusk(kInusk);
    // A full path under kInusk works as well.
    ASSERT_TRUE(inusk.OpenKey(kInusk + QStringLiteral("\\OnLine"), false));
    EXPECT_EQ(inusk.ReadInteger(QStringLiteral("Porta")), 3);
}

TEST_F(RegistryTest, ValuesWrittenByAnotherRegistryObjectAreSeenAtOnce)
{
    TRegistry reader;
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey(QStringLiteral("Geral"), true));
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("Geral"), false));
    // No close between writes: the reader sees each new value at once, not a copy from when it
    // opened the key.
    writer.WriteDate(QStringLiteral("Data Ultimo Backup"), QDate(2024, 5, 6));
    EXPECT_EQ(reader.ReadDate(QStringLiteral("Data Ultimo Backup")), QDate(2024, 5, 6));
    writer.WriteDate(QStringLiteral("Data Ultimo Backup"), QDate(2024, 5, 7));
    EXPECT_EQ(reader.ReadDate(QStringLiteral("Data Ultimo Backup")), QDate(2024, 5, 7));
}

// The store's file turned into a folder: it can be neither read nor written, whoever runs the test.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenFailsClearly)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    reg.WriteInteger(QStringLiteral("Idioma"), 1);
    // CloseKey puts Idioma=1 into the file that is moved aside next.
    reg.CloseKey(); // on disk
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));

    const QString path = storeFile(QStringLiteral("iNUSKKelvano"));
    const QString saved = path + QStringLiteral(".saved");
    ASSERT_TRUE(QFile::rename(path, saved));
    // A folder now stands at the file's path.
    ASSERT_TRUE(QDir().mkpath(path));

    EXPECT_EQ(registryError([&] { reg.WriteInteger(QStringLiteral("Idioma"), 0); }),
              QStringLiteral("Failed to set data for 'Idioma'"));
    EXPECT_EQ(registryError([&] { reg.WriteString(QStringLiteral("Novo"), QStringLiteral("x")); }),
              QStringLiteral("Failed to set data for 'Novo'"));
    EXPECT_EQ(registryError([&] { reg.ReadInteger(QStringLiteral("Idioma")); }),
              QStringLiteral("Failed to get data for 'Idioma'"));
    // ValueExists and DeleteValue answer false instead of raising.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Idioma")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Idioma")));
    TRegistry other;
    // New objects cannot open any key, with or without creation.
    EXPECT_FALSE(other.OpenKey(QStringLiteral("Geral"), true));
    EXPECT_FALSE(other.OpenKey(QStringLiteral("Geral"), false));
    EXPECT_FALSE(other.OpenKey(QStringLiteral("TesteEsforco"), true));

    // Once the file is back (same size and time), its values read again and none of the failed
    // writes shows as done.
    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(saved, path));
    TRegistry after;
    // The failed attempt to create TesteEsforco left nothing behind.
    EXPECT_FALSE(after.KeyExists(QStringLiteral("TesteEsforco")));
    ASSERT_TRUE(after.OpenKey(QStringLiteral("Geral"), false));
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Idioma")), 1);
    EXPECT_FALSE(after.ValueExists(QStringLiteral("Novo")));
    after.WriteInteger(QStringLiteral("Idioma"), 0); // and it takes writes again
    after.CloseKey();
    EXPECT_TRUE(storeText(QStringLiteral("iNUSKKelvano")).contains(QStringLiteral("Idioma=0")));
}

// The realistic case of a read-only settings file; permission bits do not stop root.
TEST_F(RegistryTest, AReadOnlyStoreFileRefusesWrites)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes through read-only permissions";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), true));
    reg.WriteInteger(QStringLiteral("Idioma"), 1);
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Geral"), false));
    const QString path = storeFile(QStringLiteral("iNUSKKelvano"));
    const QString folder = QFileInfo(path).absolutePath();
    // Runs on every exit, failed assertions included: the fixture restores the file's permissions
    // but not the folder's, and a folder without write permission keeps the file from being
    // removed.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // Without write permission on the folder, no new file can be made beside the old one either.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    EXPECT_EQ(registryError([&] { reg.WriteInteger(QStringLiteral("Idioma"), 0); }),
              QStringLiteral("Failed to set data for 'Idioma'"));
    TRegistry other;
    // Creation fails even for the existing key, while a read-only open still works.
    EXPECT_FALSE(other.OpenKey(QStringLiteral("Geral"), true));
    ASSERT_TRUE(other.OpenKey(QStringLiteral("Geral"), false)); // still readable
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Idioma")), 1);

    // A file that cannot even be read fails reads, and reads come back with its permissions.
    ASSERT_TRUE(QFile::setPermissions(path, {}));
    EXPECT_EQ(registryError([&] { other.ReadInteger(QStringLiteral("Idioma")); }),
              QStringLiteral("Failed to get data for 'Idioma'"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The same object reads again once the file is readable, so the failed read left nothing
    // cached.
    EXPECT_EQ(other.ReadInteger(QStringLiteral("Idioma")), 1);
}

} // namespace
