// Backup archives of a real database folder: the sizes and names the form shows, an archive made
// while another connection writes and restored row by row, archives that must be refused with
// nothing written anywhere, links in the folder, cancelled runs, a swap that fails halfway,
// replaced archives and the old database's journal.
#include "ArquivoDeBackup.h"
#include "ArquivosHostis.h"
#include "BackupFixture.h"
#include "SqlDireto.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace backup;
using fixture::Membro;

namespace {

TEST(FormataTamanho, WholePartCommaAndHundredthsPaddedWithABlank)
{
    const struct
    {
        quint64 bytes;
        const char* texto;
    } casos[] = {
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1, 0 KB"},
        {1034, "1, 0 KB"},
        {1536, "1,50 KB"},
        {50000000, "47,68 MB"},
        {quint64(1) << 30, "1, 0 GB"},
        // Beyond 32 bits the count goes on in gigabytes.
        {quint64(5000) << 30, "5000, 0 GB"},
        {std::numeric_limits<quint64>::max(), "17179869183,99 GB"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataTamanho(c.bytes), QString::fromLatin1(c.texto)) << c.bytes;
}

TEST(Porcentagem, NeverDividesByZeroAndHoldsSixtyFourBits)
{
    EXPECT_EQ(Porcentagem(0, 0), 100); // an empty file is done at once
    EXPECT_EQ(Porcentagem(1, 3), 33);
    EXPECT_EQ(Porcentagem(5, 5), 100);
    EXPECT_EQ(Porcentagem(7, 5), 100); // a file that grew while it was read
    const quint64 grande = quint64(6) << 40; // 6 TB
    EXPECT_EQ(Porcentagem(grande / 2, grande), 50);
    EXPECT_EQ(Porcentagem(std::numeric_limits<quint64>::max() - 1, std::numeric_limits<quint64>::max()), 99);
}

TEST(Nomes, DefaultNameTypedNamesMembersAndStoredSuffixes)
{
    EXPECT_EQ(NomePadrao(QDate(2007, 12, 25)), QStringLiteral("iNUSKKelvano25_12_07"));
    EXPECT_EQ(NomePadrao(QDate(2024, 3, 5)), QStringLiteral("iNUSKKelvano05_03_24"));

    const struct
    {
        const char* nome;
        bool arquivo; // a typed archive name
        bool membro;  // a member restored into the folder
    } casos[] = {
        {"iNUSKKelvano25_12_07", true, true},
        {"cópia de segurança", true, true},
        {"", false, false},
        {"   ", false, false},
        {"../x", false, false},
        {"..", false, false},
        {"/etc/x", false, false},
        {"pasta/x", false, false},
        {"..\\x", false, false},
        {"pasta\\x", false, false},
        {".oculto", false, false},
        {"linha\nquebrada", false, false},
        {"Kelvano.uso.lck", true, false},
        {"Kelvano.sqlite3-journal", true, false},
        {"Kelvano.sqlite3-wal", true, false},
        {"fdp\u202Etxt.exe", true, false}, // a direction override
        {"a\u200Db.txt", true, false},     // an invisible joiner
    };
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(NomeDeArquivoValido(nome), c.arquivo) << c.nome;
        EXPECT_EQ(NomeDeMembroValido(nome), c.membro) << c.nome;
    }

    for (const char* s : {"foto.PNG", "a.gif", "b.zip", "c.Z", "d.tgz", "e.lha", "f.ARJ"})
        EXPECT_TRUE(GuardadoSemCompressao(QString::fromLatin1(s))) << s;
    for (const char* s : {"Kelvano.sqlite3", "KELVANO.LOG", "zip", "png.txt", "semponto"})
        EXPECT_FALSE(GuardadoSemCompressao(QString::fromLatin1(s))) << s;
}

// A plain file with these bytes.
void escreveArquivo(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dados), dados.size());
}

class ArquivoDeBackupTest : public fixture::Pastas
{
protected:
    QString arquivo(const QString& nome = QStringLiteral("copia.zip")) const { return QDir(destino).filePath(nome); }
};

// A backup taken while another connection commits rows is one committed state of the database:
// restored elsewhere it holds exactly the first rows that writer committed, equal row by row,
// and both tables it writes together agree.
TEST_F(ArquivoDeBackupTest, ABackupWhileAnotherConnectionWritesRestoresOneCommittedState)
{
    const QString padding = QString(70, QLatin1Char('x'));
    auto escreve = [&](sqlite3* db, int n) {
        const QString sql = QStringLiteral("BEGIN IMMEDIATE;"
                                           "INSERT INTO Avaliados (ID, Nome, DataNascimento, Endereco) VALUES (%1, 'Pessoa %1', '1990-01-01', '%2');"
                                           "INSERT INTO Responsaveis (ID, Nome) VALUES (%1, 'Pessoa %1');"
                                           "COMMIT;")
                                .arg(n)
                                .arg(padding);
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(fixture::ArquivoDaBase(base)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    // Enough rows that the copy takes several runs of pages.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int n = 1; n <= 6000; ++n)
        ASSERT_TRUE(sqlite3_exec(db,
                                 QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Endereco) VALUES (%1, 'Pessoa %1', "
                                                "'1990-01-01', '%2'); INSERT INTO Responsaveis (ID, Nome) VALUES (%1, 'Pessoa %1');")
                                     .arg(n)
                                     .arg(padding)
                                     .toUtf8()
                                     .constData(),
                                 nullptr, nullptr, nullptr)
                    == SQLITE_OK);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    std::atomic<int> escritos{6000};
    std::atomic<bool> parar{false};
    std::atomic<bool> falhou{false};
    std::thread escritor([&] {
        for (int n = 6001; !parar; ++n) {
            if (!escreve(db, n)) {
                falhou = true;
                return;
            }
            escritos = n;
        }
    });
    // Between two runs of the copy, the other connection commits more rows.
    int vezes = 0;
    Progresso p;
    p.Cancelado = [&] {
        if (vezes++ < 4) {
            const int antes = escritos;
            for (int espera = 0; escritos < antes + 3 && !falhou && espera < 5000; ++espera)
                QThread::msleep(1);
        }
        return false;
    };
    const int antes = escritos;
    CriaBackup(base, arquivo(), p);
    parar = true;
    escritor.join();
    sqlite3_close(db);
    ASSERT_FALSE(falhou);
    ASSERT_GT(vezes, 1) << "the copy went in one run: nothing was written meanwhile";

    // Restored over another installation.
    const QString outra = dir.file(QStringLiteral("outra"));
    fixture::InstalaBase(outra);
    RestauraBackup(arquivo(), outra);
    const QStringList ids = SqlConsulta(outra, QStringLiteral("SELECT ID FROM Avaliados WHERE Nome LIKE 'Pessoa %' ORDER BY ID"));
    ASSERT_GE(ids.size(), antes);
    for (int i = 0; i < ids.size(); ++i)
        ASSERT_EQ(ids[i].toInt(), i + 1) << "the rows committed form no prefix";
    EXPECT_EQ(SqlConsulta(outra, QStringLiteral("SELECT ID FROM Responsaveis WHERE Nome LIKE 'Pessoa %' ORDER BY ID")), ids);
    const QString todas = QStringLiteral("SELECT * FROM Avaliados WHERE ID <= %1 ORDER BY ID").arg(ids.size());
    EXPECT_EQ(SqlConsulta(outra, todas), SqlConsulta(base, todas));
    EXPECT_EQ(SqlConsulta(outra, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    // Nothing of the work is left in the folders (the lock files stay where they are).
    QStringList deixados = QDir(outra).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    deixados.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".lck")); });
    EXPECT_EQ(deixados, QStringList{TDatabase::DatabaseFileName()});
    EXPECT_EQ(QDir(destino).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("copia.zip")});
}

// Every plain file of the folder is a member under its own name (case kept), already
// compressed kinds are stored, the rest deflated; lock and journal files stay out; the archive
// carries the mark and is its owner's only.
TEST_F(ArquivoDeBackupTest, MembersKeepTheirNamesAndTheArchiveItsMark)
{
    auto escreve = [&](const QString& nome, const QByteArray& dados) {
        QFile f(QDir(base).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    escreve(QStringLiteral("Foto.PNG"), QByteArray(5000, 'p'));
    escreve(QStringLiteral("KELVANO.LOG"), QByteArray(5000, 'l'));
    escreve(QStringLiteral("Kelvano.uso.lck"), "a");
    escreve(QStringLiteral("Kelvano.sqlite3-journal"), QByteArray(512, '\0'));
    escreve(QStringLiteral(".oculto"), "o");
    QDir(base).mkdir(QStringLiteral("sub"));

    CriaBackup(base, arquivo());
    EXPECT_EQ(fixture::Comentario(arquivo()), kComentario);
    QStringList membros = fixture::Membros(arquivo());
    membros.sort();
    EXPECT_EQ(membros, (QStringList{QStringLiteral("Foto.PNG"), QStringLiteral("KELVANO.LOG"), QStringLiteral("Kelvano.sqlite3")}));
    EXPECT_EQ(fixture::Compressao(arquivo(), QStringLiteral("Foto.PNG")), ZIP_CM_STORE);
    EXPECT_EQ(fixture::Compressao(arquivo(), QStringLiteral("KELVANO.LOG")), ZIP_CM_DEFLATE);
    EXPECT_EQ(fixture::Conteudo(arquivo(), QStringLiteral("KELVANO.LOG")), QByteArray(5000, 'l'));
    EXPECT_EQ(fixture::Permissoes(arquivo()), 0600);
}

// An archive of the same name is replaced by a fresh one: nothing of the old one survives.
TEST_F(ArquivoDeBackupTest, AnExistingArchiveIsReplacedWhole)
{
    fixture::CriaZip(arquivo(), {Membro{"velho.txt", "velho"}}, &kComentario);
    CriaBackup(base, arquivo());
    EXPECT_EQ(fixture::Membros(arquivo()), QStringList{QStringLiteral("Kelvano.sqlite3")});
}

// Progress: the totals first, every byte once, the counts in 64 bits.
TEST_F(ArquivoDeBackupTest, ProgressCountsEveryByteOnce)
{
    quint64 total = 0, partes = 0, porArquivo = 0, anunciados = 0;
    int arquivos = 0, novos = 0;
    Progresso p;
    p.TotalDeArquivos = [&](int n) { arquivos = n; };
    p.TotalDeBytes = [&](quint64 n) { total = n; };
    p.NovoArquivo = [&](const QString&, quint64 tamanho) {
        ++novos;
        anunciados += tamanho;
        porArquivo = 0;
    };
    p.Parte = [&](quint64 n) {
        partes += n;
        porArquivo += n;
    };
    CriaBackup(base, arquivo(), p);
    EXPECT_EQ(arquivos, 1);
    EXPECT_EQ(novos, 1);
    EXPECT_EQ(total, quint64(QFileInfo(fixture::ArquivoDaBase(base)).size()));
    EXPECT_EQ(partes, total);
    EXPECT_EQ(anunciados, total);
}

// A backup cancelled, or of a folder without a database, leaves no archive and no leftovers.
TEST_F(ArquivoDeBackupTest, ACancelledOrImpossibleBackupLeavesNothing)
{
    fixture::CriaZip(arquivo(), {Membro{"anterior.txt", "anterior"}}, &kComentario);
    const auto antes = fixture::Retrato(destino);
    Progresso p;
    int perguntas = 0;
    p.Cancelado = [&] { return ++perguntas > 2; };
    try {
        CriaBackup(base, arquivo(), p);
        ADD_FAILURE() << "not cancelled";
    } catch (const EBackup& e) {
        EXPECT_EQ(e.tipo(), EBackup::Tipo::Cancelado);
    }
    EXPECT_EQ(fixture::Retrato(destino), antes);

    for (const QString& semBase : {dir.file(QStringLiteral("vazia")), dir.file(QStringLiteral("inexistente")), QString()}) {
        QDir().mkpath(dir.file(QStringLiteral("vazia")));
        try {
            CriaBackup(semBase, arquivo());
            ADD_FAILURE() << semBase.toStdString();
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::SemBase) << semBase.toStdString();
        }
        EXPECT_EQ(fixture::Retrato(destino), antes);
    }
}

// Archives that must not be restored: each refused with its reason, with nothing written in
// the folder, beside it or anywhere its names point to, and the current database untouched.
TEST_F(ArquivoDeBackupTest, ArchivesThatMustNotBeRestoredChangeNothing)
{
    CriaBackup(base, arquivo(QStringLiteral("bom.zip")));
    const QByteArray banco = fixture::Conteudo(arquivo(QStringLiteral("bom.zip")), QStringLiteral("Kelvano.sqlite3"));
    const QString fora = dir.file(QStringLiteral("fora"));
    QDir().mkpath(fora);
    const QByteArray absoluto = QFile::encodeName(QDir(fora).filePath(QStringLiteral("absoluto")));
    const QByteArray outroComentario("BackupINuskKelvano ");
    const QByteArray semBanco("SQLite format 3");

    // A database of another program: a sound SQLite file without the tables.
    const QString estranha = dir.file(QStringLiteral("estranha.sqlite3"));
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(estranha).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QFile fe(estranha);
    ASSERT_TRUE(fe.open(QIODevice::ReadOnly));
    const QByteArray bancoEstranho = fe.readAll();
    QByteArray bancoDanificado = banco;
    for (int i = 4096; i < bancoDanificado.size(); i += 7)
        bancoDanificado[i] = char(0x5a);

    const struct
    {
        const char* caso;
        QList<Membro> membros;
        const QByteArray* comentario;
        EBackup::Tipo tipo;
    } casos[] = {
        {"a parent folder", {Membro{"Kelvano.sqlite3", banco}, Membro{"../fora/x", "x"}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"an absolute path", {Membro{"Kelvano.sqlite3", banco}, Membro{absoluto, "x"}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"a symbolic link", {Membro{"Kelvano.sqlite3", banco}, Membro{"ligacao", QFile::encodeName(fora), 0120777}}, &kComentario,
         EBackup::Tipo::MembroInvalido},
        {"a backslash", {Membro{"Kelvano.sqlite3", banco}, Membro{"..\\fora\\x", "x"}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"a folder entry", {Membro{"Kelvano.sqlite3", banco}, Membro{"pasta/", "", 040700}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"the use lock", {Membro{"Kelvano.sqlite3", banco}, Membro{"Kelvano.uso.lck", "a"}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"a journal", {Membro{"Kelvano.sqlite3", banco}, Membro{"Kelvano.sqlite3-journal", "j"}}, &kComentario, EBackup::Tipo::MembroInvalido},
        {"a name twice", {Membro{"Kelvano.sqlite3", banco}, Membro{"a.txt", "1"}, Membro{"A.TXT", "2"}}, &kComentario,
         EBackup::Tipo::MembroInvalido},
        {"a wrong comment", {Membro{"Kelvano.sqlite3", banco}}, &outroComentario, EBackup::Tipo::Invalido},
        {"no comment", {Membro{"Kelvano.sqlite3", banco}}, nullptr, EBackup::Tipo::Invalido},
        {"no database", {Membro{"KELVANO.LOG", "log"}}, &kComentario, EBackup::Tipo::SemBaseNoArquivo},
        {"a database under another case", {Membro{"KELVANO.SQLITE3", banco}}, &kComentario, EBackup::Tipo::SemBaseNoArquivo},
        {"a damaged database", {Membro{"Kelvano.sqlite3", bancoDanificado}}, &kComentario, EBackup::Tipo::BaseDanificada},
        {"no database at all", {Membro{"Kelvano.sqlite3", semBanco}}, &kComentario, EBackup::Tipo::BaseDanificada},
        {"another program's database", {Membro{"Kelvano.sqlite3", bancoEstranho}}, &kComentario, EBackup::Tipo::BaseDanificada},
    };
    const auto antes = fixture::Retrato(dir.path());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString zip = dir.file(QStringLiteral("caso.zip"));
        fixture::CriaZip(zip, c.membros, c.comentario);
        try {
            RestauraBackup(zip, base);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(int(e.tipo()), int(c.tipo)) << e.Detalhe().toStdString();
        }
        QFile::remove(zip);
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
        EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(absoluto)));
    }

    // A truncated archive, cut at several places.
    QFile bom(arquivo(QStringLiteral("bom.zip")));
    ASSERT_TRUE(bom.open(QIODevice::ReadOnly));
    const QByteArray inteiro = bom.readAll();
    for (qsizetype corte : {qsizetype(0), qsizetype(100), inteiro.size() / 2, inteiro.size() - 30}) {
        SCOPED_TRACE(corte);
        const QString zip = dir.file(QStringLiteral("cortado.zip"));
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inteiro.left(corte));
        f.close();
        try {
            RestauraBackup(zip, base);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::Invalido);
        }
        QFile::remove(zip);
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
    }
}

// Member names are checked as the archive stores them, whatever the archive library makes of
// them for show: a name with a NUL, a terminal escape, a control byte or a direction or format
// character is refused with the name written out as escapes, and nothing is written anywhere.
TEST_F(ArquivoDeBackupTest, MemberNamesWithControlOrFormatCharactersAreRefusedAsStored)
{
    CriaBackup(base, arquivo(QStringLiteral("bom.zip")));
    const QByteArray banco = fixture::Conteudo(arquivo(QStringLiteral("bom.zip")), QStringLiteral("Kelvano.sqlite3"));
    const struct
    {
        QByteArray nome;
        const char* visivel;
    } casos[] = {
        {QByteArray("AVALI\0ADOS.DB", 13), "AVALI\\x00ADOS.DB"},
        {"\x1B]0;titulo\x07.DB", "\\x1B]0;titulo\\x07.DB"},
        {"EVIL\x01.DB", "EVIL\\x01.DB"},
        {"DEL\x7F.DB", "DEL\\x7F.DB"},
        {"linha\n.DB", "linha\\x0A.DB"},
        {"a\xC2\x85" ".DB", "a\\x85.DB"},                   // a control character of the C1 set
        {"fdp\xE2\x80\xAE" "BD.sqlite3", "fdp\\u202EBD.sqlite3"}, // right-to-left override
        {"a\xE2\x81\xA6" "b.DB", "a\\u2066b.DB"},               // left-to-right isolate
        {"a\xE2\x80\x8E" "b.DB", "a\\u200Eb.DB"},               // left-to-right mark
        {"\xEF\xBB\xBF" "bom.DB", "\\uFEFFbom.DB"},              // a byte-order mark
        {"a\xE2\x80\x8D" "b.DB", "a\\u200Db.DB"},               // zero-width joiner
    };
    const auto antes = fixture::Retrato(dir.path());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.visivel);
        const QString zip = dir.file(QStringLiteral("caso.zip"));
        fixture::CriaZip(zip, {Membro{"Kelvano.sqlite3", banco}, Membro{c.nome, "x"}}, &kComentario);
        try {
            RestauraBackup(zip, base);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(int(e.tipo()), int(EBackup::Tipo::MembroInvalido));
            EXPECT_EQ(e.Detalhe(), QString::fromUtf8(c.visivel));
        }
        QFile::remove(zip);
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
    }
    // Letters beyond ASCII are no control characters.
    const QString zip = dir.file(QStringLiteral("acentos.zip"));
    fixture::CriaZip(zip, {Membro{"Kelvano.sqlite3", banco}, Membro{"cópia de avaliação.txt", "x"}}, &kComentario);
    RestauraBackup(zip, base);
    EXPECT_TRUE(QFileInfo::exists(QDir(base).filePath(QStringLiteral("cópia de avaliação.txt"))));
}

// A file of the folder whose name no restore would take is left out of a backup, which stays
// restorable, and is named as NomeVisivel writes it.
TEST_F(ArquivoDeBackupTest, FilesWhoseNamesARestoreRefusesAreLeftOutOfTheBackupAndNamed)
{
    escreveArquivo(QDir(base).filePath(QStringLiteral("KELVANO.LOG")), "log");
    escreveArquivo(QDir(base).filePath(QStringLiteral("nota\u202Etxt.exe")), "n");
    escreveArquivo(QDir(base).filePath(QStringLiteral("a\\b.txt")), "b");
    EXPECT_EQ(ArquivosDaPasta(base), (QStringList{QStringLiteral("KELVANO.LOG"), QStringLiteral("Kelvano.sqlite3")}));
    EXPECT_EQ(ArquivosDeixados(base), (QStringList{QStringLiteral("a\\b.txt"), QStringLiteral("nota\\u202Etxt.exe")}));
    CriaBackup(base, arquivo());
    const QString outra = dir.file(QStringLiteral("outra"));
    fixture::InstalaBase(outra);
    RestauraBackup(arquivo(), outra);
    EXPECT_EQ(fixture::Retrato(outra).value(QStringLiteral("KELVANO.LOG")), QByteArray("log"));
}

// The free space a restore is measured against, set by the test while it lives.
struct EspacoLivreDeTeste
{
    explicit EspacoLivreDeTeste(quint64* livre)
    {
        AjustarEspacoLivre([livre](const QString&) { return *livre; });
    }
    ~EspacoLivreDeTeste() { AjustarEspacoLivre({}); }
};

// Before anything is extracted the declared sizes are weighed against the free space and each
// member's expansion against what deflate can do; a member that grows past its declared size
// is stopped there. Every refusal leaves everything as it was.
TEST_F(ArquivoDeBackupTest, ARestoreNeedsRoomForTheDeclaredSizesAndStopsAMemberThatGrowsPastItsOwn)
{
    EXPECT_GT(EspacoLivre(base), quint64(0));
    const QByteArray zeros(8 << 20, '\0');
    escreveArquivo(QDir(base).filePath(QStringLiteral("ZEROS.BIN")), zeros); // deflate's best ratio
    CriaBackup(base, arquivo());
    quint64 declarado = 0;
    for (const QString& m : fixture::Membros(arquivo()))
        declarado += quint64(fixture::Conteudo(arquivo(), m).size());
    const QString outra = dir.file(QStringLiteral("outra"));
    fixture::InstalaBase(outra);
    const auto antes = fixture::Retrato(outra);
    quint64 livre = declarado + kReservaDeEspaco - 1;
    {
        EspacoLivreDeTeste espaco(&livre);
        try {
            RestauraBackup(arquivo(), outra);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::SemEspaco);
            EXPECT_EQ(e.Necessario, declarado + kReservaDeEspaco);
            EXPECT_EQ(e.Disponivel, livre);
        }
        EXPECT_EQ(fixture::Retrato(outra), antes);
        livre = declarado + kReservaDeEspaco;
        RestauraBackup(arquivo(), outra);
        EXPECT_EQ(fixture::Retrato(outra).value(QStringLiteral("ZEROS.BIN")), zeros);
    }

    const QByteArray banco = fixture::Conteudo(arquivo(), QStringLiteral("Kelvano.sqlite3"));
    const auto depois = fixture::Retrato(outra);
    const struct
    {
        const char* caso;
        QByteArray dados;
        quint32 declarado;
    } casos[] = {
        // A few kilobytes that claim a gigabyte: refused before anything is written.
        {"a bomb", QByteArray(4000, 'b'), quint32(1) << 30},
        // A megabyte that claims 4 KB: stopped at 4 KB.
        {"a member that grows", QByteArray(1 << 20, 'g'), 4096},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString zip = dir.file(QStringLiteral("caso.zip"));
        fixture::CriaZip(zip, {Membro{"Kelvano.sqlite3", banco}, Membro{"GRANDE.BIN", c.dados}}, &kComentario);
        fixture::DeclaraTamanho(zip, "GRANDE.BIN", c.declarado);
        quint64 lidos = 0;
        Progresso p;
        p.Parte = [&](quint64 n) { lidos += n; };
        try {
            RestauraBackup(zip, outra, p);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::TamanhoInvalido) << e.Detalhe().toStdString();
            EXPECT_EQ(e.Detalhe(), QStringLiteral("GRANDE.BIN"));
        }
        EXPECT_LE(lidos, quint64(banco.size()) + qMin<quint64>(c.declarado, c.dados.size()));
        QFile::remove(zip);
        EXPECT_EQ(fixture::Retrato(outra), depois);
    }
}

// Links in the database folder are not the folder's files: a backup neither lists them nor
// reads what they point to, wherever that is.
TEST_F(ArquivoDeBackupTest, LinksInTheFolderAreNeitherListedNorArchived)
{
    const QString fora = dir.file(QStringLiteral("fora"));
    QDir().mkpath(fora);
    const QString segredo = QDir(fora).filePath(QStringLiteral("segredo.txt"));
    escreveArquivo(segredo, "segredo");
    escreveArquivo(QDir(base).filePath(QStringLiteral("KELVANO.LOG")), "log");
    ASSERT_TRUE(QFile::link(segredo, QDir(base).filePath(QStringLiteral("Ligacao.txt"))));
    ASSERT_TRUE(QFile::link(QDir(fora).filePath(QStringLiteral("nada.txt")), QDir(base).filePath(QStringLiteral("Quebrada.txt"))));
    ASSERT_TRUE(QFile::link(fora, QDir(base).filePath(QStringLiteral("Pasta"))));

    const QStringList esperados{QStringLiteral("KELVANO.LOG"), QStringLiteral("Kelvano.sqlite3")};
    QStringList listados = ArquivosDaPasta(base);
    listados.sort();
    EXPECT_EQ(listados, esperados);
    CriaBackup(base, arquivo());
    QStringList membros = fixture::Membros(arquivo());
    membros.sort();
    EXPECT_EQ(membros, esperados);
}

// A name of the archive held in the folder by a link is refused before anything is written:
// nothing goes through the link, and the link and what it points to stay as they were.
TEST_F(ArquivoDeBackupTest, ARestoreOverALinkInTheFolderIsRefused)
{
    CriaBackup(base, arquivo());
    const QByteArray banco = fixture::Conteudo(arquivo(), QStringLiteral("Kelvano.sqlite3"));
    const QString zip = arquivo(QStringLiteral("com-log.zip"));
    fixture::CriaZip(zip, {Membro{"Kelvano.sqlite3", banco}, Membro{"KELVANO.LOG", "restaurado"}}, &kComentario);
    const QString fora = dir.file(QStringLiteral("fora"));
    QDir().mkpath(fora);
    const QString alvo = QDir(fora).filePath(QStringLiteral("alvo"));
    escreveArquivo(alvo, "fora da pasta");
    const QString bancoFora = QDir(fora).filePath(QStringLiteral("Kelvano.sqlite3"));

    const struct
    {
        const char* caso;
        const char* nome;  // the link in the folder
        QString aponta;    // where it points
    } casos[] = {
        {"a file outside", "KELVANO.LOG", alvo},
        {"a file that is not there", "KELVANO.LOG", QDir(fora).filePath(QStringLiteral("nada"))},
        {"the database moved outside", "Kelvano.sqlite3", bancoFora},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString ligacao = QDir(base).filePath(QString::fromLatin1(c.nome));
        if (c.aponta == bancoFora) {
            ASSERT_TRUE(QFile::rename(ligacao, bancoFora));
        }
        ASSERT_TRUE(QFile::link(c.aponta, ligacao));
        const auto antes = fixture::Retrato(dir.path());
        try {
            RestauraBackup(zip, base);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::MembroInvalido);
            EXPECT_EQ(e.Detalhe(), QString::fromLatin1(c.nome));
        }
        EXPECT_EQ(fixture::Retrato(dir.path()), antes);
        ASSERT_TRUE(QFile::remove(ligacao));
        if (c.aponta == bancoFora) {
            ASSERT_TRUE(QFile::rename(bancoFora, ligacao));
        }
    }
}

// An archive picked that is no regular file (a pipe, a link to one or to a device, a folder) is
// refused at once, by the check and by the restore alike, without opening it; a link to a
// backup is read as the backup.
TEST_F(ArquivoDeBackupTest, AnArchiveThatIsNoRegularFileIsRefusedAtOnce)
{
    CriaBackup(base, arquivo());
    const QString link = arquivo(QStringLiteral("link.zip"));
    ASSERT_TRUE(QFile::link(arquivo(), link));
    EXPECT_EQ(VerificaBackup(link, base), fixture::Membros(arquivo()));
    CanalDeTeste canal(arquivo(QStringLiteral("canal.zip")));
    const QString linkAoCanal = arquivo(QStringLiteral("link-canal.zip"));
    ASSERT_TRUE(QFile::link(canal.Caminho(), linkAoCanal));
    const QString zero = arquivo(QStringLiteral("zero.zip"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString pasta = arquivo(QStringLiteral("pasta.zip"));
    ASSERT_TRUE(QDir().mkdir(pasta));

    const auto antes = fixture::Retrato(base);
    for (const QString& zip : {canal.Caminho(), linkAoCanal, zero, pasta}) {
        SCOPED_TRACE(zip.toStdString());
        for (const bool restaura : {false, true}) {
            try {
                if (restaura)
                    RestauraBackup(zip, base);
                else
                    VerificaBackup(zip, base);
                ADD_FAILURE() << "taken";
            } catch (const EBackup& e) {
                EXPECT_EQ(int(e.tipo()), int(EBackup::Tipo::NaoComum));
                EXPECT_EQ(e.Detalhe(), zip);
            }
        }
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
    EXPECT_EQ(fixture::Retrato(base), antes);
}

// A file that cannot be moved into the folder halfway through the swap (here: one the restore
// extracted and that vanished meanwhile) puts every file moved so far back where it was; the
// current database and the files the archive would replace are all there, unchanged.
TEST_F(ArquivoDeBackupTest, ASwapThatFailsHalfwayPutsEveryFileBack)
{
    SqlDireto(base, QStringLiteral("INSERT INTO Responsaveis (ID, Nome) VALUES (1, 'Arquivo')"));
    CriaBackup(base, arquivo());
    const QByteArray banco = fixture::Conteudo(arquivo(), QStringLiteral("Kelvano.sqlite3"));
    SqlDireto(base, QStringLiteral("UPDATE Responsaveis SET Nome = 'Atual'"));
    escreveArquivo(QDir(base).filePath(QStringLiteral("B.txt")), "B atual");
    // A.txt is new to the folder, B.txt replaces a file, the database goes in last.
    const QString zip = arquivo(QStringLiteral("tres.zip"));
    fixture::CriaZip(zip, {Membro{"A.txt", "A restaurado"}, Membro{"B.txt", "B restaurado"}, Membro{"Kelvano.sqlite3", banco}},
                     &kComentario);

    // The last question before the swap, counted on a restore elsewhere.
    const QString outra = dir.file(QStringLiteral("outra"));
    fixture::InstalaBase(outra);
    int perguntas = 0;
    Progresso conta;
    conta.Cancelado = [&] {
        ++perguntas;
        return false;
    };
    RestauraBackup(zip, outra, conta);
    ASSERT_GT(perguntas, 0);

    const auto antes = fixture::Retrato(base);
    for (const char* some : {"B.txt", "Kelvano.sqlite3"}) {
        SCOPED_TRACE(some);
        int n = 0;
        Progresso p;
        p.Cancelado = [&] {
            if (++n == perguntas) {
                const QStringList trabalho =
                    QDir(base).entryList({QStringLiteral(".restauracao-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
                EXPECT_EQ(trabalho.size(), 1);
                if (trabalho.size() == 1) {
                    EXPECT_TRUE(QFile::remove(QDir(base).filePath(trabalho.first() + QLatin1Char('/') + QString::fromLatin1(some))));
                }
            }
            return false;
        };
        try {
            RestauraBackup(zip, base, p);
            ADD_FAILURE() << "restored";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::Falhou);
        }
        EXPECT_EQ(n, perguntas);
        EXPECT_EQ(fixture::Retrato(base), antes);
        EXPECT_EQ(SqlConsulta(base, QStringLiteral("SELECT Nome FROM Responsaveis")), QStringList{QStringLiteral("Atual")});
    }
}

// A restore cancelled halfway leaves the folder as it was.
TEST_F(ArquivoDeBackupTest, ACancelledRestoreChangesNothing)
{
    QFile log(QDir(base).filePath(QStringLiteral("KELVANO.LOG")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(QByteArray(200000, 'l'));
    log.close();
    CriaBackup(base, arquivo());
    fixture::InstalaBase(dir.file(QStringLiteral("outra")));
    const QString outra = dir.file(QStringLiteral("outra"));
    const auto antes = fixture::Retrato(outra);
    for (int depois : {1, 3, 6}) {
        int perguntas = 0;
        Progresso p;
        p.Cancelado = [&] { return ++perguntas > depois; };
        try {
            RestauraBackup(arquivo(), outra, p);
            ADD_FAILURE() << "not cancelled";
        } catch (const EBackup& e) {
            EXPECT_EQ(e.tipo(), EBackup::Tipo::Cancelado);
        }
        EXPECT_EQ(fixture::Retrato(outra), antes) << depois;
    }
}

// The old database's journal cannot be replayed onto the restored one: it goes with the old file.
TEST_F(ArquivoDeBackupTest, TheOldDatabasesJournalGoesWithIt)
{
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(fixture::ArquivoDaBase(base)).constData(), &db);
        sqlite3_exec(db, "INSERT INTO Responsaveis (ID, Nome) VALUES (1, 'Antes')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    CriaBackup(base, arquivo());
    // After the backup the database changes, and a crashed writer leaves a hot journal whose
    // pages would turn the restored file back into this later state, or into garbage.
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(fixture::ArquivoDaBase(base)).constData(), &db);
        sqlite3_exec(db, "UPDATE Responsaveis SET Nome = 'Depois'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const QString journal = fixture::ArquivoDaBase(base) + QStringLiteral("-journal");
    {
        // A journal taken from a transaction on the later state, left behind as a crash leaves it.
        const QString copia = dir.file(QStringLiteral("copia"));
        QDir().mkpath(copia);
        QFile::copy(fixture::ArquivoDaBase(base), fixture::ArquivoDaBase(copia));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(fixture::ArquivoDaBase(copia)).constData(), &db);
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE Responsaveis SET Nome = 'Meio';", nullptr, nullptr, nullptr);
        for (int i = 0; i < 200; ++i)
            sqlite3_exec(db, QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (%1, 'J', '2000-01-01')")
                                 .arg(1000 + i)
                                 .toUtf8()
                                 .constData(),
                         nullptr, nullptr, nullptr);
        ASSERT_TRUE(QFileInfo::exists(fixture::ArquivoDaBase(copia) + QStringLiteral("-journal")));
        QFile::copy(fixture::ArquivoDaBase(copia) + QStringLiteral("-journal"), journal);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ASSERT_TRUE(QFileInfo::exists(journal));
    RestauraBackup(arquivo(), base);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(SqlConsulta(base, QStringLiteral("SELECT Nome FROM Responsaveis")), QStringList{QStringLiteral("Antes")});
    EXPECT_EQ(SqlConsulta(base, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(fixture::Permissoes(fixture::ArquivoDaBase(base)), 0600);
}

} // namespace
