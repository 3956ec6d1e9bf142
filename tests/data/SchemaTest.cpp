// Consistency of the declared schema and of the installation rows: these catch transcription
// faults (a misspelt field in an index or a component, a wrong size, a row that names a
// missing field or carries a value of the wrong type) before any database is built from them.
#include "GridClassificacao.h"
#include "InstallData.h"
#include "Parser.h"
#include "Schema.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

// Readable failure messages for Qt strings.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Case folding turns each name into the key used by the duplicate-detection sets below, so two
// names that differ only in letter case count as the same name.
QString Fold(const QString& s)
{
    return s.toCaseFolded();
}

// Collects the installation tables first and then the working tables, so a test that walks the
// result sees every declared table once, in that order.
QList<const TTableDef*> AllTables()
{
    QList<const TTableDef*> all;
    for (const TTableDef& t : KelvanoTables())
        all.append(&t);
    for (const TTableDef& t : KelvanoWorkingTables())
        all.append(&t);
    return all;
}

// Field names in declared (physical) order; several tests compare this list against component
// field orders and index keys.
QStringList FieldNames(const TTableDef& t)
{
    QStringList names;
    for (const TFieldDef& f : t.Fields)
        names.append(f.Name);
    return names;
}

// Throws instead of returning null, so callers can dereference the result directly; googletest
// reports an exception that escapes a test body as a failure of that test.
const TTableDef& TableOrFail(const QString& name)
{
    const TTableDef* t = KelvanoTable(name);
    if (!t)
        throw std::runtime_error(("missing table " + name).toStdString());
    return *t;
}

// The value type a field of each kind takes in the installation rows.
int ExpectedTypeId(TFieldType type)
{
    // Maps each field kind to the QMetaType id that a value of that kind must carry in an install
    // row; RowsFitTheirTables compares this against QVariant::typeId().
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return QMetaType::QString;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return QMetaType::Int;
    case TFieldType::ftFloat: return QMetaType::Double;
    case TFieldType::ftBoolean: return QMetaType::Bool;
    case TFieldType::ftDate: return QMetaType::QDate;
    case TFieldType::ftTime: return QMetaType::QTime;
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes: return QMetaType::QByteArray;
    }
    // Reached only for a kind the switch does not list; a row value for such a field then fails
    // the type comparison in RowsFitTheirTables.
    return QMetaType::UnknownType;
}

// All install rows of one table, over every entry that names it.
QList<QVariantMap> RowsOf(const QString& table)
{
    // Gathers rows in the order the entries appear, so a table whose rows are spread over several
    // entries yields one list.
    QList<QVariantMap> rows;
    for (const TInstallRows& e : KelvanoInstallRows()) {
        // The table name is matched without regard to case, so entries spelt "ProtocolosTE.DB" and
        // "protocolostE.db" would both contribute here.
        if (e.TableName.compare(table, Qt::CaseInsensitive) == 0)
            rows += e.Rows;
    }
    return rows;
}

// "mm:ss" -> seconds; -1 when the text is not of that form.
int Seconds(const QString& text)
{
    // Accepts exactly five characters with a colon at index 2: "03:00" gives 180 and "21:00" gives
    // 1260, while "3:00" (four characters) gives -1.
    if (text.size() != 5 || text.at(2) != QLatin1Char(':'))
        return -1;
    bool okM = false, okS = false;
    const int m = text.left(2).toInt(&okM);
    const int s = text.mid(3).toInt(&okS);
    // Seconds must be below 60, so "02:75" gives -1; minutes are not bounded, so "99:59" gives
    // 5999.
    return okM && okS && s < 60 ? m * 60 + s : -1;
}

} // namespace

// --- tables, fields, indexes ----------------------------------------------------------------

TEST(SchemaTables, NamesAreUniqueAndEveryTableIsWellFormed)
{
    // One set holds folded file names and the other holds folded SQL names, so a clash in either
    // naming is reported separately.
    QSet<QString> fileNames, sqlNames;
    for (const TTableDef* t : AllTables()) {
        SCOPED_TRACE(t->TableName.toStdString());
        // The contains check runs before the insert, so the first occurrence of a name never flags
        // itself.
        EXPECT_FALSE(fileNames.contains(Fold(t->TableName))) << "duplicate table";
        EXPECT_FALSE(sqlNames.contains(Fold(t->SqlName()))) << "two tables share an SQL name";
        fileNames.insert(Fold(t->TableName));
        sqlNames.insert(Fold(t->SqlName()));

        // ASSERT returns from the whole test body, so one table without fields stops the checks
        // for every later table.
        ASSERT_FALSE(t->Fields.isEmpty());
        QSet<QString> fields;
        for (const TFieldDef& f : t->Fields) {
            EXPECT_FALSE(fields.contains(Fold(f.Name))) << "duplicate field " << f.Name.toStdString();
            fields.insert(Fold(f.Name));
            // The declared type survives a round trip through its code.
            TFieldType type;
            // Size starts at -1 so that a parse which succeeds but leaves the size untouched still
            // shows up as a mismatch.
            int size = -1;
            // Encodes the declared type and size into a type code, then parses the code back; both
            // parts must come out unchanged, so a size that the code cannot carry is caught here.
            ASSERT_TRUE(ParseFieldTypeCode(FieldTypeCode(f.DataType, f.Size), &type, &size)) << f.Name.toStdString();
            EXPECT_EQ(type, f.DataType);
            EXPECT_EQ(size, f.Size);
            // The ordering of the bounds is checked only when both are set; a field with a single
            // bound passes this line.
            if (f.MinValue && f.MaxValue) {
                EXPECT_LE(*f.MinValue, *f.MaxValue) << f.Name.toStdString();
            }
        }
    }
    // There are 39 installation tables and 2 working tables; adding or removing a table means
    // updating these counts together with the case tables below.
    EXPECT_EQ(KelvanoTables().size(), 39);
    EXPECT_EQ(KelvanoWorkingTables().size(), 2);
}

TEST(SchemaTables, EveryIndexNamesFieldsOfItsTable)
{
    for (const TTableDef* t : AllTables()) {
        SCOPED_TRACE(t->TableName.toStdString());
        // Counts the primary indexes of the current table; zero is allowed, because tables such as
        // Usuario.DB are listed without a key in FieldCountsAndKeys.
        int primaries = 0;
        QSet<QString> names;
        for (const TIndexDef& i : t->Indexes) {
            EXPECT_FALSE(i.Fields.isEmpty());
            for (const QString& f : i.Fields)
                EXPECT_NE(t->Field(f), nullptr) << "index field " << f.toStdString();
            // A primary index must be unnamed, and its key fields must match the table's first
            // fields position by position. The inner loop stops at the shorter of the two lists,
            // so an overlong key cannot index past the end of the field list.
            if (i.Primary) {
                ++primaries;
                EXPECT_TRUE(i.Name.isEmpty());
                // A primary key is made of the leading fields of the table.
                for (qsizetype k = 0; k < i.Fields.size() && k < t->Fields.size(); ++k)
                    EXPECT_EQ(i.Fields.at(k), t->Fields.at(k).Name);
            } else {
                // Secondary indexes need a name, and the name must be unique within its table
                // regardless of case.
                EXPECT_FALSE(i.Name.isEmpty());
                EXPECT_FALSE(names.contains(Fold(i.Name))) << "duplicate index " << i.Name.toStdString();
                names.insert(Fold(i.Name));
            }
        }
        EXPECT_LE(primaries, 1);
    }
}

TEST(SchemaTables, FieldCountsAndKeys)
{
    // One expected shape per table: the exact stored name, the number of fields, and the primary
    // key fields in order.
    struct Case
    {
        const char* table;
        int fields;
        // An empty key asserts that PrimaryIndex() returns null.
        QStringList key; // empty: no primary key
    };
    // The working tables VO2ResEstagiosTmp and FlexTmp carry no extension and are checked
    // alongside the installation tables.
    const Case cases[] = {
        {"Avaliados.DB", 11, {"ID"}},
        {"Avaliacoes.db", 9, {"NumeroExame", "TipoExame"}},
        {"NumProximoExame.db", 1, {}},
        {"Responsaveis.DB", 3, {"ID"}},
        {"Usuario.DB", 4, {}},
        {"Composicoes.DB", 23, {"NumeroExame"}},
        {"PrescricaoComposicao.db", 5, {"NumeroExame"}},
        {"Dados.db", 8, {"NumeroExame", "Nome"}},
        {"perimetrosG.DB", 9, {"NumeroExame", "Ordem"}},
        {"Somatotipo.db", 9, {"NumeroExame", "Ordem"}},
        {"Resistencia.db", 3, {"NumeroExame"}},
        {"FlexibilidadeSA.DB", 3, {"NumeroExame"}},
        {"ExameFlexibilidade.db", 6, {"NumExame", "Codigo"}},
        {"PostKelvanu.DB", 138, {"NumeroExame"}},
        {"AnamneseEx.db", 26, {"NumeroExame"}},
        {"VO2Resultados.db", 30, {"NumeroExame"}},
        {"VO2ResEstagios.db", 18, {"NumeroExame", "NumeroEstagio"}},
        {"ZonasTrein.db", 6, {"NumeroExame", "PercInf", "PercSup"}},
        {"ProtocolosTE.DB", 6, {"Nome", "Numero", "Ergometro"}},
        {"EstagiosTE.DB", 6, {"NumeroProtocolo", "NumeroEstagio"}},
        {"ProtocoloVisual.db", 69, {}},
        {"FormulasG.DB", 7, {"Nome"}},
        {"VariaveisG.DB", 5, {"Codigo"}},
        {"Articulacoes.DB", 11, {"Codigo"}},
        {"NiveisClass.db", 2, {"Numero"}},
        {"ConfiguraPerimetros.DB", 4, {"Nome"}},
        {"NomePerimetros.db", 20, {}},
        {"frases.DB", 6, {"Grupo", "Mnemonico"}},
        {"Sensores.DB", 4, {}},
        {"FitnesScore.DB", 4, {}},
        {"HistMedicoCadast.db", 1, {"Historico"}},
        {"AlimentacaoAnamnese.db", 1, {"Alimentacao"}},
        {"CaloriasGal.DB", 6, {"RQ"}},
        {"ZonasPadrao.db", 3, {}},
        {"VO2ResEstagiosTmp", 18, {"NumeroExame", "NumeroEstagio"}},
        {"FlexTmp", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The lookup ignores case, so the next line is the one that demands the exact stored
        // spelling.
        const TTableDef& t = TableOrFail(c.table);
        EXPECT_EQ(t.TableName, QString::fromUtf8(c.table)) << "file name spelt as declared";
        EXPECT_EQ(t.Fields.size(), c.fields);
        const TIndexDef* pk = t.PrimaryIndex();
        if (c.key.isEmpty()) {
            EXPECT_EQ(pk, nullptr);
        } else {
            // An ASSERT inside the loop returns from the whole test, so the cases after a table
            // that lacks its key go unchecked until that table is corrected.
            ASSERT_NE(pk, nullptr);
            EXPECT_EQ(pk->Fields, c.key);
        }
    }
}

TEST(SchemaTables, SecondaryIndexes)
{
    struct Case
    {
        const char* table;
        const char* index;
        QStringList fields;
        bool unique;
    };
    const Case cases[] = {
        {"Avaliados.DB", "NomeDataNasc", {"Nome", "DataNascimento"}, true},
        {"Avaliacoes.db", "IndexNumeroPaciente", {"NumeroPaciente", "NumeroExame"}, false},
        {"ProtocolosTE.DB", "NumeroProtocolo", {"Numero"}, true},
        {"ProtocolosTEDef.DB", "NumeroProtocolo", {"Numero"}, true},
        {"EstagiosTE.DB", "ProtocoloNumero", {"NumeroProtocolo"}, false},
        {"EstagiosTEDef.DB", "ProtocoloNumero", {"NumeroProtocolo"}, false},
        {"FormulasG.DB", "IndiceNome", {"Nome"}, false},
        {"VariaveisG.DB", "IndiceNome", {"Nome"}, false},
        {"Articulacoes.DB", "IndiceOrdem", {"Ordem"}, false},
        {"ConfiguraPerimetros.DB", "IndiceOrdemPerimetro", {"Ordem"}, false},
    };
    // Counts secondary indexes across every table, including working tables. The total must equal
    // the number of cases (ten), so any secondary index declared in the schema but missing from
    // this list fails the test.
    int secondaries = 0;
    for (const TTableDef* t : AllTables()) {
        for (const TIndexDef& i : t->Indexes)
            secondaries += i.Primary ? 0 : 1;
    }
    EXPECT_EQ(secondaries, int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.index);
        // The index is found by name through the table's Index() method; a null result stops the
        // test.
        const TIndexDef* i = TableOrFail(c.table).Index(c.index);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->Fields, c.fields);
        EXPECT_EQ(i->Unique, c.unique);
        // Every listed secondary index is declared case-insensitive.
        EXPECT_TRUE(i->CaseInsensitive);
        EXPECT_FALSE(i->Primary);
    }
}

TEST(SchemaTables, PostureLayoutIsGroupByGroup)
{
    // Layout of the 138 posture fields: 10 header fields, then 4 groups of 16 Defeito fields, then
    // 4 groups of 16 EstadoDefeito fields (10 + 64 + 64 = 138).
    const TTableDef& post = TableOrFail("PostKelvanu.DB");
    const QStringList names = FieldNames(post);
    ASSERT_EQ(names.size(), 138);
    EXPECT_EQ(names.mid(0, 10), QStringList({"NumeroExame", "Laudo", "Foto1", "Foto2", "Foto3", "Foto4", "NomeG1",
                                             "NomeG2", "NomeG3", "NomeG4"}));
    // DefeitoNGm sits at index 10 + 16*(m-1) + (N-1). For example, Defeito1G2 is at 10 + 16 = 26,
    // Defeito16G4 is at 10 + 48 + 15 = 73, and the state fields begin again at 74, so
    // EstadoDefeito16G4 is at 74 + 63 = 137.
    EXPECT_EQ(names.at(10), "Defeito1G1");
    EXPECT_EQ(names.at(25), "Defeito16G1");
    EXPECT_EQ(names.at(26), "Defeito1G2");
    EXPECT_EQ(names.at(73), "Defeito16G4");
    EXPECT_EQ(names.at(74), "EstadoDefeito1G1");
    EXPECT_EQ(names.at(137), "EstadoDefeito16G4");
    // The expectations compare encoded type codes as strings, so a change in either the kind or
    // the size of the field fails here.
    EXPECT_EQ(FieldTypeCode(post.Field("Laudo")->DataType, post.Field("Laudo")->Size), "B1");
    EXPECT_EQ(FieldTypeCode(post.Field("Foto3")->DataType, post.Field("Foto3")->Size), "B");
    EXPECT_EQ(FieldTypeCode(post.Field("Defeito9G3")->DataType, post.Field("Defeito9G3")->Size), "A70");
    EXPECT_EQ(post.Field("EstadoDefeito9G3")->DataType, TFieldType::ftBoolean);

    // The template row moves onto the posture row field by field (69 mappings by name).
    const TTableDef& tmpl = TableOrFail("ProtocoloVisual.db");
    // Each of the template's 69 fields must exist by name in the posture table and have the same
    // storage there (per sameStorage).
    ASSERT_EQ(tmpl.Fields.size(), 69);
    for (const TFieldDef& f : tmpl.Fields) {
        const TFieldDef* target = post.Field(f.Name);
        ASSERT_NE(target, nullptr) << f.Name.toStdString();
        EXPECT_TRUE(target->sameStorage(f)) << f.Name.toStdString();
    }
}

TEST(SchemaTables, CopiesHaveTheStructureOfTheirOriginals)
{
    struct Case
    {
        const char* original;
        const char* copy;
        bool readOnly;
    };
    const Case cases[] = {
        {"ProtocolosTE.DB", "ProtocolosTEDef.DB", true},
        {"EstagiosTE.DB", "EstagiosTEDef.DB", true},
        {"VO2ResEstagios.db", "VO2ResEstagiosTmp", false},
    };
    // A copy must match its original field by field and index by index at the same positions, not
    // merely by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        const TTableDef& a = TableOrFail(c.original);
        const TTableDef& b = TableOrFail(c.copy);
        // Originals are never read-only. The factory copies (Def) are read-only, while the
        // temporary stage table is writable.
        EXPECT_FALSE(a.ReadOnly);
        EXPECT_EQ(b.ReadOnly, c.readOnly);
        ASSERT_EQ(a.Fields.size(), b.Fields.size());
        for (qsizetype i = 0; i < a.Fields.size(); ++i)
            EXPECT_TRUE(a.Fields.at(i).sameStorage(b.Fields.at(i))) << a.Fields.at(i).Name.toStdString();
        ASSERT_EQ(a.Indexes.size(), b.Indexes.size());
        for (qsizetype i = 0; i < a.Indexes.size(); ++i)
            EXPECT_TRUE(a.Indexes.at(i).sameAs(b.Indexes.at(i)));
    }
    // The factory stages are refused without their values just like the user's.
    for (const char* f : {"Tempo", "Velocidade", "Elevacao", "TempoRampaProva"})
        EXPECT_TRUE(TableOrFail("EstagiosTEDef.DB").Field(f)->Required) << f;
    // The required flags are compared on the copy directly, so a flag dropped while transcribing
    // the factory tables is caught even if the storage comparison above passes.
    EXPECT_TRUE(TableOrFail("ProtocolosTEDef.DB").Field("Nome")->Required);
}

TEST(SchemaTables, FieldSettingsThatAreEasyToGetWrong)
{
    // Members omitted from a case's initializer keep these defaults. A short case such as
    // {"Composicoes.DB", "Laudo", "B1"} therefore expects: not required, empty label and formats,
    // no bounds, and precision 0.
    struct Case
    {
        const char* table;
        const char* field;
        const char* type;
        bool required = false;
        const char* label = "";
        const char* display = "";
        const char* edit = "";
        const char* mask = "";
        std::optional<double> min = std::nullopt;
        std::optional<double> max = std::nullopt;
        int precision = 0;
    };
    // Labels are compared through fromUtf8, so the accented expectations only match while this
    // source file stays UTF-8.
    const Case cases[] = {
        {"Avaliados.DB", "ID", "I", true},
        {"Avaliados.DB", "DataNascimento", "D", true, "", "dd/mm/yyyy", "", "!00/00/0099;1;_"},
        {"Avaliados.DB", "CEP", "A10", false, "", "", "", "00000\\-000;1;_"},
        {"Composicoes.DB", "Altura", "N", false, "", "##0.0"},
        {"Composicoes.DB", "IMC", "N", false, "I.M.C", "##0.0"},
        {"Composicoes.DB", "Individuo", "A11", false, "Indivíduo"},
        {"Composicoes.DB", "TotalDeAgua", "N", false, "Tota de água corporal", "##0.00"},
        {"Composicoes.DB", "DiferencaDoPesoIdeal", "N", false, "Diferença do Peso Alvo", "##0.00"},
        {"Composicoes.DB", "PesoOsseo", "N", false, "", "##0.00"},
        {"Composicoes.DB", "Laudo", "B1"},
        {"Dados.db", "NumeroExame", "I", false, "Número do Exame"},
        {"Dados.db", "Media", "N", false, "Média", "##0.00"},
        {"Somatotipo.db", "Notas", "M240"},
        {"Resistencia.db", "Apoio", "S", false, "", "", "", "", 0.0, 100.0},
        {"Resistencia.db", "Abdominal", "S", false, "", "", "", "", 0.0, 100.0},
        {"FlexibilidadeSA.DB", "AlcanceMax", "S", false, "", "", "", "", 0.0, 100.0},
        {"FlexibilidadeSA.DB", "Reservado", "S"},
        {"AnamneseEx.db", "Objetivo", "A100"},
        {"AnamneseEx.db", "CigarrosDia", "S", false, "", "", "", "", 0.0, 999.0},
        {"AnamneseEx.db", "TempoFumaMeses", "S", false, "", "", "", "", 0.0, 12.0},
        {"AnamneseEx.db", "TempoAtivAtualMeses", "S"},
        {"AnamneseEx.db", "PeriodicidadeAtivAtual", "S", false, "", "", "", "", 0.0, 7.0},
        {"AnamneseEx.db", "NotasGerais", "M240"},
        {"VO2Resultados.db", "FAI", "N", false, "", "##.00"},
        {"VO2Resultados.db", "TempoPista", "A5", false, "", "", "", "99:99;1;_"},
        {"VO2Resultados.db", "TipoVelProtocolo", "A7"},
        {"VO2Resultados.db", "PotLimiar", "N", false, "", "#0"},
        {"VO2ResEstagios.db", "UltimoEstagio", "S"},
        {"VO2ResEstagios.db", "PercGord", "N", false, "", "#0.0"},
        {"VO2ResEstagios.db", "Velocidade", "N"},
        {"VO2ResEstagiosTmp", "Velocidade", "N", false, "", "#0.0", "#0.0"},
        {"VO2ResEstagiosTmp", "CalGord", "N", false, "", "#0.0", "#0.0"},
        {"ProtocolosTE.DB", "Nome", "A20", true},
        {"EstagiosTE.DB", "Tempo", "A5", true, "", "", "", "00:00"},
        {"EstagiosTE.DB", "Velocidade", "N", true, "", "#0.0", "#.##", "", std::nullopt, std::nullopt, 2},
        {"EstagiosTE.DB", "Elevacao", "N", true, "", "#0.0", "", "", std::nullopt, std::nullopt, 2},
        {"EstagiosTE.DB", "TempoRampaProva", "A5", true, "", "", "", "00:00"},
        {"FormulasG.DB", "Expressao", "A240", false, "Expressão"},
        {"FormulasG.DB", "IdadeMaxima", "I", false, "Idade Máxima"},
        {"VariaveisG.DB", "Sequencia", "+", false, "Seqüência"},
        {"VariaveisG.DB", "Imagem", "B"},
        {"Articulacoes.DB", "Tipo", "S", false, "", "", "", "", 1.0, 2.0},
        {"Articulacoes.DB", "IntervaloMasc", "Y60"},
        {"Usuario.DB", "Logotipo", "G1"},
        {"Sensores.DB", "ID", "+"},
        {"Sensores.DB", "FATORCORECAO", "N", false, "", "#0.00", "#0.00"},
        {"frases.DB", "Texto", "B"},
        {"FitnesScore.DB", "SEXO", "A1"},
        {"NotasAnamnese.db", "Nota", "A100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const TFieldDef* f = TableOrFail(c.table).Field(c.field);
        ASSERT_NE(f, nullptr);
        // The type is checked through its code string, so the kind and the size are verified
        // together.
        EXPECT_EQ(FieldTypeCode(f->DataType, f->Size), QString::fromUtf8(c.type));
        EXPECT_EQ(f->Required, c.required);
        EXPECT_EQ(f->DisplayLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(f->DisplayFormat, QString::fromUtf8(c.display));
        EXPECT_EQ(f->EditFormat, QString::fromUtf8(c.edit));
        EXPECT_EQ(f->EditMask, QString::fromUtf8(c.mask));
        // Optional bounds compare equal only if both are empty or both hold the same value; a
        // bound declared where none is expected fails.
        EXPECT_EQ(f->MinValue, c.min);
        EXPECT_EQ(f->MaxValue, c.max);
        EXPECT_EQ(f->Precision, c.precision);
    }
}

TEST(SchemaTables, LookupIgnoresCaseAndFindsWorkingTables)
{
    // Lookup ignores case: both spellings must return the same definition pointer.
    EXPECT_EQ(KelvanoTable("avaliados.db"), KelvanoTable("Avaliados.DB"));
    ASSERT_NE(KelvanoTable("SOMATOTIPO.DB"), nullptr);
    EXPECT_EQ(KelvanoTable("SOMATOTIPO.DB")->TableName, "Somatotipo.db");
    ASSERT_NE(KelvanoTable("flextmp"), nullptr);
    EXPECT_EQ(KelvanoTable("flextmp")->TableName, "FlexTmp");
    ASSERT_NE(KelvanoTable("zonaspadrao.DB"), nullptr);
    // A base name without extension finds its table; another extension does not.
    ASSERT_NE(KelvanoTable("perimetrosg"), nullptr);
    EXPECT_EQ(KelvanoTable("perimetrosg")->TableName, "perimetrosG.DB");
    EXPECT_EQ(KelvanoTable("Avaliados.txt"), nullptr);
    EXPECT_EQ(KelvanoTable("Variaveis.DB"), nullptr);
    EXPECT_EQ(KelvanoTable(""), nullptr);
    // Working tables are not laid into the installation database.
    for (const TTableDef& t : KelvanoTables())
        EXPECT_NE(t.TableName, "FlexTmp");
}

// --- components ---------------------------------------------------------------------------

TEST(SchemaComponents, EveryDeclaredFieldExistsOnce)
{
    // Component names must be unique regardless of case, and each component must name a table
    // whose stored spelling matches exactly.
    QSet<QString> components;
    QSet<QString> tablesWithComponent;
    for (const TComponentFields& c : KelvanoComponentFields()) {
        SCOPED_TRACE(c.Component.toStdString());
        EXPECT_FALSE(components.contains(Fold(c.Component))) << "duplicate component";
        components.insert(Fold(c.Component));
        const TTableDef* t = KelvanoTable(c.TableName);
        ASSERT_NE(t, nullptr) << c.TableName.toStdString();
        EXPECT_EQ(t->TableName, c.TableName);
        tablesWithComponent.insert(Fold(t->TableName));
        QSet<QString> seen;
        // Each field in a component's order must exist in its table and may appear only once,
        // compared regardless of case.
        for (const QString& f : c.FieldOrder) {
            EXPECT_NE(t->Field(f), nullptr) << f.toStdString();
            EXPECT_FALSE(seen.contains(Fold(f))) << "declared twice: " << f.toStdString();
            seen.insert(Fold(f));
        }
    }
    // Every table of the installation database has a component of the data module, but the
    // energy equivalents and the default zones, which the offline test form opens itself.
    const QSet<QString> tablesOfForms{Fold(QStringLiteral("CaloriasGal.DB")), Fold(QStringLiteral("ZonasPadrao.db"))};
    // Coverage is checked over installation tables only; working tables need no component.
    // CaloriasGal.DB and ZonasPadrao.db are the two exemptions.
    for (const TTableDef& t : KelvanoTables())
        EXPECT_TRUE(tablesWithComponent.contains(Fold(t.TableName)) || tablesOfForms.contains(Fold(t.TableName)))
            << t.TableName.toStdString();
    // The number of components is fixed at 38; adding a component means updating this count.
    EXPECT_EQ(KelvanoComponentFields().size(), 38);
}

TEST(SchemaComponents, DeclaredOrders)
{
    struct Case
    {
        const char* component;
        const char* table;
        // An empty order in a case means the component must list every field in the table's
        // physical order.
        QStringList order; // empty: the physical order
    };
    const Case cases[] = {
        {"pTableResponsaveis", "Responsaveis.DB", {"Nome", "MATRICULA", "ID"}},
        {"pTableDados", "Dados.db", {"NumeroExame", "Codigo", "Nome", "Medida1", "Medida2", "Medida3", "Ativa", "Media"}},
        {"pTableSomatotipo", "Somatotipo.db",
         {"NumeroExame", "Ordem", "Nome", "Codigo", "Medida1", "Medida2", "Medida3", "Media"}},
        {"pTableSomatotipoNotas", "Somatotipo.db", {"NumeroExame", "Notas"}},
        {"pTableFlexSA", "FlexibilidadeSA.DB", {"NumeroExame", "AlcanceMax"}},
        {"pTableFitnessScore", "FitnesScore.DB", {"SEXO", "IDADE", "SCORE", "CLASSIFICACAO"}},
        {"pTableAvaliados", "Avaliados.DB", {}},
        {"pTableVisual", "PostKelvanu.DB", {}},
        {"pTableProtocoloVisual", "ProtocoloVisual.db", {}},
        {"pTableEstagiosVO2Default", "EstagiosTEDef.DB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const TComponentFields* comp = KelvanoComponent(c.component);
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(comp->TableName, QString::fromUtf8(c.table));
        // The expectation is either the explicit list or the physical field list, compared in full
        // including order.
        EXPECT_EQ(comp->FieldOrder, c.order.isEmpty() ? FieldNames(TableOrFail(c.table)) : c.order);
    }

    // Composition and anamnesis declare every field, in an order of their own.
    for (const char* name : {"pTableComposicoes", "pTableAnamneseEx"}) {
        SCOPED_TRACE(name);
        const TComponentFields* comp = KelvanoComponent(name);
        ASSERT_NE(comp, nullptr);
        // The names say sorted, but the lists are compared first while still unsorted, to prove
        // the declared order differs from the physical one; only then are they sorted and compared
        // again.
        QStringList sortedDeclared = comp->FieldOrder, sortedPhysical = FieldNames(TableOrFail(comp->TableName));
        EXPECT_NE(sortedDeclared, sortedPhysical);
        sortedDeclared.sort();
        sortedPhysical.sort();
        EXPECT_EQ(sortedDeclared, sortedPhysical);
    }
    const QStringList anamnese = KelvanoComponent("pTableAnamneseEx")->FieldOrder;
    // Spot positions in the anamnesis order that other code can rely on: AtividadeAtual at index
    // 2, AtividadeRecomendada at 9, TempoAtivAtual at 10, and ParQ7 last.
    EXPECT_EQ(anamnese.indexOf("AtividadeAtual"), 2);
    EXPECT_EQ(anamnese.indexOf("AtividadeRecomendada"), 9);
    EXPECT_EQ(anamnese.indexOf("TempoAtivAtual"), 10);
    EXPECT_EQ(anamnese.last(), "ParQ7");
    EXPECT_EQ(KelvanoComponent("pTableComposicoes")->FieldOrder.at(18), "PesoOsseo");

    // The anamnesis lists declare no field objects.
    for (const char* name : {"pTableAtividadesAn", "pTableObjetivosAn", "pTableNotasAn", "pTableAlimentacaoAn"}) {
        ASSERT_NE(KelvanoComponent(name), nullptr) << name;
        EXPECT_TRUE(KelvanoComponent(name)->FieldOrder.isEmpty()) << name;
    }
    // An unknown component name must return null rather than some default.
    EXPECT_EQ(KelvanoComponent("pTableNada"), nullptr);
}

// --- installation rows --------------------------------------------------------------------

TEST(SchemaInstallRows, RowsFitTheirTables)
{
    // Collects the keys already seen for each table, under its exact stored name, so duplicates
    // are caught across all entries for that table, not only within one entry.
    QHash<QString, QSet<QString>> keysByTable;
    for (const TInstallRows& e : KelvanoInstallRows()) {
        SCOPED_TRACE(e.TableName.toStdString());
        EXPECT_FALSE(e.Source.trimmed().isEmpty());
        EXPECT_FALSE(e.Rows.isEmpty());
        // Unlike KelvanoTable, this lookup is exact-case and covers installation tables only, so
        // rows aimed at a working table or at a differently spelt name fail.
        const TTableDef* t = nullptr;
        for (const TTableDef& d : KelvanoTables()) {
            if (d.TableName == e.TableName)
                t = &d;
        }
        ASSERT_NE(t, nullptr) << "not a table of the installation database (or spelt differently)";
        for (const QVariantMap& row : e.Rows) {
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                SCOPED_TRACE(it.key().toStdString());
                const TFieldDef* f = t->Field(it.key());
                ASSERT_NE(f, nullptr) << "no such field";
                // Field() may match regardless of case, so this line also demands that the row key
                // is spelt exactly like the field.
                EXPECT_EQ(f->Name, it.key()) << "field spelt in another case";
                // The stored value's type must be the one ExpectedTypeId gives for the field's
                // kind; for example, an integer placed in a float field fails.
                EXPECT_EQ(it.value().typeId(), ExpectedTypeId(f->DataType));
                if (f->DataType == TFieldType::ftString) {
                    // The string length may not exceed the declared size; a field declared with
                    // size 20 rejects a 21-character name.
                    EXPECT_LE(it.value().toString().size(), f->Size) << it.value().toString().toStdString();
                }
                if (f->MinValue) {
                    EXPECT_GE(it.value().toDouble(), *f->MinValue);
                }
                if (f->MaxValue) {
                    EXPECT_LE(it.value().toDouble(), *f->MaxValue);
                }
                if (f->DataType == TFieldType::ftSmallint) {
                    // The value must also fit the 16-bit smallint range of -32768 to 32767.
                    EXPECT_TRUE(it.value().toInt() >= -32768 && it.value().toInt() <= 32767);
                }
            }
            for (const TFieldDef& f : t->Fields) {
                if (f.Required) {
                    // A missing key gives an invalid QVariant whose string form is empty, so a
                    // required field left out of a row fails here as well as one set to an empty
                    // string.
                    EXPECT_FALSE(row.value(f.Name).toString().isEmpty()) << "required " << f.Name.toStdString();
                }
            }
            // Primary keys stay unique over every entry of a table.
            if (const TIndexDef* pk = t->PrimaryIndex()) {
                // Missing key fields are reported, and each contributes an empty part to the key.
                QStringList parts;
                for (const QString& k : pk->Fields) {
                    EXPECT_TRUE(row.contains(k)) << "key field missing: " << k.toStdString();
                    parts.append(row.value(k).toString());
                }
                // The parts are joined with the unit separator so that composite keys cannot
                // merge: ("1", "23") and ("12", "3") give different keys.
                const QString key = parts.join(QChar(0x1f));
                EXPECT_FALSE(keysByTable[t->TableName].contains(key)) << "duplicate key " << key.toStdString();
                keysByTable[t->TableName].insert(key);
            }
        }
    }
}

TEST(SchemaInstallRows, SingleRowTables)
{
    // The next-exam counter is installed as a single row holding the integer 1.
    ASSERT_EQ(RowsOf("NumProximoExame.db").size(), 1);
    EXPECT_EQ(RowsOf("NumProximoExame.db").first().value("Numero"), QVariant(1));

    // The usual circumference sites, in order, each a formula parameter of its own, named in
    // the perimetry chart's slots; the slots left are unused.
    const QList<QVariantMap> sites = RowsOf("ConfiguraPerimetros.DB");
    // There are between 10 and 20 sites, because NomePerimetros.db offers 20 name slots.
    ASSERT_GE(sites.size(), 10);
    ASSERT_LE(sites.size(), 20);
    QSet<QString> parameters;
    for (const QVariantMap& p : RowsOf("VariaveisG.DB"))
        parameters.insert(p.value("Codigo").toString());
    QSet<QString> siteNames, siteCodes;
    for (int i = 0; i < sites.size(); ++i) {
        const QVariantMap& site = sites[i];
        // Ordem is 1-based and follows row order: the third site row must carry Ordem 3.
        EXPECT_EQ(site.value("Ordem").toInt(), i + 1);
        const QString name = site.value("Nome").toString();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_LE(name.size(), 30);
        EXPECT_FALSE(siteNames.contains(name)) << name.toStdString();
        siteNames.insert(name);
        const QString code = site.value("Codigo").toString();
        // Each site's code must be a parameter code installed in VariaveisG.DB, and no two sites
        // may share a code.
        EXPECT_TRUE(parameters.contains(code)) << code.toStdString();
        EXPECT_FALSE(siteCodes.contains(code)) << code.toStdString();
        siteCodes.insert(code);
    }
    // The arm and calf girths are the somatotype's, so that a perimeter measured there reaches it.
    EXPECT_TRUE(siteCodes.contains("lVAR28l"));
    EXPECT_TRUE(siteCodes.contains("lVAR36l"));

    // The names row has exactly 20 keys. Slot i repeats the name of site i, and every slot past
    // the last site holds the filler text; with 12 sites, Perimetro13 to Perimetro20 carry it.
    ASSERT_EQ(RowsOf("NomePerimetros.db").size(), 1);
    const QVariantMap names = RowsOf("NomePerimetros.db").first();
    EXPECT_EQ(names.size(), 20);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(names.value(QStringLiteral("Perimetro%1").arg(i)).toString(),
                  i <= sites.size() ? sites[i - 1].value("Nome").toString() : QStringLiteral("Não Utilizado"))
            << i;

    // The posture template is a single row whose four group names must be these views, in this
    // order.
    ASSERT_EQ(RowsOf("ProtocoloVisual.db").size(), 1);
    const QVariantMap posture = RowsOf("ProtocoloVisual.db").first();
    const char* const views[] = {"Anterior", "Lateral Esquerda", "Posterior", "Lateral Direita"};
    for (int g = 1; g <= 4; ++g) {
        const QString group = posture.value(QStringLiteral("NomeG%1").arg(g)).toString();
        EXPECT_EQ(group, QString::fromUtf8(views[g - 1]));
        // The settings dialog edits a group name in at most 16 characters.
        EXPECT_LE(group.size(), 16);
        // Each view has its deviations from the first slot on, without gaps.
        bool gap = false;
        int used = 0;
        for (int d = 1; d <= 16; ++d) {
            const bool set = !posture.value(QStringLiteral("Defeito%1G%2").arg(d).arg(g)).toString().isEmpty();
            EXPECT_FALSE(set && gap) << "gap before Defeito" << d << "G" << g;
            gap = gap || !set;
            used += set ? 1 : 0;
        }
        // Each view must fill at least 10 of its 16 deviation slots.
        EXPECT_GE(used, 10) << g;
    }
    // The template row takes its exam number only when an evaluation is created.
    EXPECT_FALSE(posture.contains("NumeroExame"));
}

TEST(SchemaInstallRows, SomatotypeParameters)
{
    // The somatotype's eight among the installed parameters (the body-composition formulas
    // bring others).
    const QList<QVariantMap> rows = RowsOf("VariaveisG.DB");
    // The values are the expected Tipo of each somatotype parameter: 0 for six of them and 1 for
    // the two girths.
    const QHash<QString, int> expected{{"lVAR18l", 0}, {"lVAR15l", 0}, {"lVAR86l", 0}, {"lVAR26l", 0},
                                       {"lVAR57l", 0}, {"lVAR55l", 0}, {"lVAR28l", 1}, {"lVAR36l", 1}};
    QSet<QString> found;
    for (const QVariantMap& row : rows) {
        const QString code = row.value("Codigo").toString();
        SCOPED_TRACE(code.toStdString());
        // The code is made from the parameter's sequence number.
        EXPECT_EQ(code, QStringLiteral("lVAR%1l").arg(row.value("Sequencia").toInt()));
        EXPECT_FALSE(row.value("Nome").toString().isEmpty());
        if (!expected.contains(code))
            continue;
        found.insert(code);
        EXPECT_EQ(row.value("Tipo").toInt(), expected.value(code));
    }
    // found is a set, so this asserts that all eight codes appear, without counting repeats.
    EXPECT_EQ(found.size(), expected.size());
}

TEST(SchemaInstallRows, FactoryProtocolsFollowTheStageRules)
{
    // The suffix "" checks the user set and "Def" checks the factory set, using the same rules for
    // both.
    for (const char* suffix : {"", "Def"}) {
        const QString protocolTable = QStringLiteral("ProtocolosTE%1.DB").arg(suffix);
        const QString stageTable = QStringLiteral("EstagiosTE%1.DB").arg(suffix);
        SCOPED_TRACE(protocolTable.toStdString());
        const QList<QVariantMap> protocols = RowsOf(protocolTable);
        const QList<QVariantMap> stages = RowsOf(stageTable);
        ASSERT_FALSE(protocols.isEmpty());

        // Protocol numbers must be unique within a set; byNumber later links each stage to its
        // protocol.
        QHash<int, QVariantMap> byNumber;
        for (const QVariantMap& p : protocols) {
            const int n = p.value("Numero").toInt();
            EXPECT_FALSE(byNumber.contains(n)) << "Numero " << n << " used twice";
            byNumber.insert(n, p);
            const QString ergometer = p.value("Ergometro").toString();
            EXPECT_TRUE(ergometer == "Esteira" || ergometer == "Bicicleta");
            EXPECT_TRUE(p.value("Tipo").toString() == "Máximo" || p.value("Tipo").toString() == "Submáximo");
            const int formula = p.value("FormulaVO2").toInt();
            // FormulaVO2 must lie between 0 and 7 inclusive.
            EXPECT_TRUE(formula >= 0 && formula <= 7);
        }

        // value() returns 0 for a protocol not yet seen. Stages are tracked per protocol, so rows
        // of different protocols may interleave, but each protocol's own stages must appear in
        // order.
        QHash<int, int> lastStage, lastTime;
        for (const QVariantMap& s : stages) {
            const int n = s.value("NumeroProtocolo").toInt();
            SCOPED_TRACE(QStringLiteral("protocol %1 stage %2").arg(n).arg(s.value("NumeroEstagio").toInt()).toStdString());
            ASSERT_TRUE(byNumber.contains(n)) << "stage of no protocol";
            const bool bicycle = byNumber.value(n).value("Ergometro") == "Bicicleta";
            // A protocol's first stage must be 1, because the stored last stage starts at 0, and
            // each later stage must be the previous one plus 1.
            EXPECT_EQ(s.value("NumeroEstagio").toInt(), lastStage.value(n) + 1) << "stages numbered from 1 without gaps";
            lastStage[n] = s.value("NumeroEstagio").toInt();
            const int t = Seconds(s.value("Tempo").toString());
            // Times are cumulative end times that must strictly increase. A first stage of
            // "00:00", or a malformed time that Seconds turns into -1, fails.
            EXPECT_GT(t, lastTime.value(n, 0)) << "stage times must increase";
            lastTime[n] = t;
            EXPECT_EQ(s.value("TempoRampaProva").toString(), "00:00");
            const double v = s.value("Velocidade").toDouble();
            const double g = s.value("Elevacao").toDouble();
            // Speeds and grades are kept with one decimal, as typed values are.
            EXPECT_DOUBLE_EQ(std::round(v * 10) / 10, v);
            EXPECT_DOUBLE_EQ(std::round(g * 10) / 10, g);
            EXPECT_GE(v, 0);
            // On a bicycle the speed field holds a load of at most 500 with zero grade. On a
            // treadmill the speed is at most 50 and the grade lies between 0 and 30.
            if (bicycle) {
                EXPECT_LE(v, 500) << "load in watts";
                EXPECT_EQ(g, 0);
            } else {
                EXPECT_LE(v, 50);
                EXPECT_GE(g, 0);
                EXPECT_LE(g, 30);
            }
        }
        // Each protocol must own at least one stage; a protocol with none leaves lastStage at 0.
        for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it)
            EXPECT_GT(lastStage.value(it.key()), 0) << "protocol " << it.key() << " without stages";
    }
    // The user's set starts as an exact copy of the factory set.
    EXPECT_EQ(RowsOf("ProtocolosTE.DB"), RowsOf("ProtocolosTEDef.DB"));
    EXPECT_EQ(RowsOf("EstagiosTE.DB"), RowsOf("EstagiosTEDef.DB"));
}

TEST(SchemaInstallRows, ProtocolsTheProgramLooksUpByName)
{
    struct Case
    {
        const char* name;
        const char* ergometer;
        const char* tipo;
        int formula;
    };
    // Each case gives a protocol name with its expected ergometer, type and VO2 formula number.
    const Case cases[] = {
        {"Bruce (masc/sedent", "Esteira", "Máximo", 0}, // treadmill fallback of the protocol selection
        {"ACSM - Treadmill", "Esteira", "Máximo", 6},   // default treadmill protocol of the configuration
        {"Astrand", "Bicicleta", "Submáximo", 4},       // default bicycle protocol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = 0;
        for (const QVariantMap& p : RowsOf("ProtocolosTEDef.DB")) {
            if (p.value("Nome").toString() != QString::fromUtf8(c.name))
                continue;
            ++found;
            EXPECT_EQ(p.value("Ergometro").toString(), QString::fromUtf8(c.ergometer));
            EXPECT_EQ(p.value("Tipo").toString(), QString::fromUtf8(c.tipo));
            EXPECT_EQ(p.value("FormulaVO2").toInt(), c.formula);
        }
        // The name must match exactly one factory protocol.
        EXPECT_EQ(found, 1);
    }

    // Bruce: seven 3-minute stages ending at 6.0 mph and 22 %.
    int bruce = -1;
    for (const QVariantMap& p : RowsOf("ProtocolosTEDef.DB")) {
        if (p.value("Nome") == "Bruce (masc/sedent")
            bruce = p.value("Numero").toInt();
    }
    QList<QVariantMap> stages;
    for (const QVariantMap& s : RowsOf("EstagiosTEDef.DB")) {
        if (s.value("NumeroProtocolo").toInt() == bruce)
            stages.append(s);
    }
    // Seven 3-minute stages end at 21:00; the first starts at 1.7 speed and 10 grade, and the last
    // reaches 6.0 and 22.
    ASSERT_EQ(stages.size(), 7);
    EXPECT_EQ(stages.first().value("Tempo").toString(), "03:00");
    EXPECT_DOUBLE_EQ(stages.first().value("Velocidade").toDouble(), 1.7);
    EXPECT_DOUBLE_EQ(stages.first().value("Elevacao").toDouble(), 10.0);
    EXPECT_EQ(stages.last().value("Tempo").toString(), "21:00");
    EXPECT_DOUBLE_EQ(stages.last().value("Velocidade").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(stages.last().value("Elevacao").toDouble(), 22.0);
}

TEST(SchemaInstallRows, LevelsAndJointNormsFitTheClassificationGrid)
{
    const QList<QVariantMap> levels = RowsOf("NiveisClass.db");
    // There are exactly six classification levels, numbered 1 to 6 in row order, each with a name.
    ASSERT_EQ(levels.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(levels[i].value("Numero").toInt(), i + 1);
        EXPECT_FALSE(levels[i].value("Nome").toString().isEmpty());
    }
    const QList<QVariantMap> joints = RowsOf("Articulacoes.DB");
    ASSERT_GE(joints.size(), 10);
    int active = 0;
    for (const QVariantMap& j : joints) {
        SCOPED_TRACE(j.value("Nome").toString().toStdString());
        // A joint's code follows its sequence number: Sequencia 5 must give lFLEX5l.
        EXPECT_EQ(j.value("Codigo").toString(), QStringLiteral("lFLEX%1l").arg(j.value("Sequencia").toInt()));
        active += j.value("Ativa").toBool() ? 1 : 0;
        for (const char* sex : {"IntervaloMasc", "IntervaloFem"}) {
            const QByteArray intervalos = j.value(sex).toByteArray();
            // 60 bytes hold six 10-character slots; level i starts at byte 10*(i-1), so level 3 is
            // read from bytes 20 to 29 and its padding is trimmed.
            ASSERT_EQ(intervalos.size(), 60);
            // Six intervals the grid accepts, in order, lowest values first.
            TGridClassificacao g;
            for (int i = 1; i <= 6; ++i) {
                // Hands each slot to the grid as level i, and expects the grid's error code to
                // stay 0 after each one.
                g.AjustarCells(1, i, QString::fromLatin1(intervalos.mid(10 * (i - 1), 10)).trimmed());
                EXPECT_EQ(g.Erro->Codigo, 0) << sex << " level " << i;
            }
            // An angle of 0 must classify as level 1 and 10000 as level 6. No whole angle from 0
            // to 400 may give -1, which the test reads as an angle that falls between the
            // intervals.
            EXPECT_EQ(g.ClassificarValor(0), 1);
            EXPECT_EQ(g.ClassificarValor(10000), 6);
            for (int angle = 0; angle <= 400; ++angle)
                EXPECT_NE(g.ClassificarValor(angle), -1) << "no gap at " << angle;
        }
    }
    // At least one joint is installed as active.
    EXPECT_GT(active, 0);
}

// A new database computes a body composition: every installed formula reads only installed
// parameters and gives a likely value for a likely person.
TEST(SchemaInstallRows, CompositionFormulasComputeFromTheInstalledParameters)
{
    // Built-in codes such as age, height and weight start the set; every installed parameter code
    // is then added, and its name is kept for the lookups below.
    QSet<QString> codes{"lIDADEl", "lALTURAl", "lPESOl", "lGORDURAl", "lPOSSEOl", "lPRESIDl"};
    QHash<QString, QString> names;
    for (const QVariantMap& p : RowsOf("VariaveisG.DB")) {
        codes.insert(p.value("Codigo").toString());
        names.insert(p.value("Codigo").toString(), p.value("Nome").toString());
    }
    // Evaluates a formula for a fixed person: age 30, height 175, weight 75, biestyloid diameter
    // 5.6, other diameters 9.6, and every other variable set to the given skinfold. Names outside
    // the known codes are reported as not found.
    const auto evaluate = [&](const QString& formula, double skinfold) {
        TMathParser parser;
        parser.OnGetVar = [&](TMathParser*, const QString& name, double& value, bool& found) {
            found = codes.contains(name);
            if (name == "lIDADEl")
                value = 30;
            else if (name == "lALTURAl")
                value = 175;
            else if (name == "lPESOl")
                value = 75;
            else if (names.value(name).startsWith(QStringLiteral("Diâm. Biestil")))
                value = 5.6;
            else if (names.value(name).startsWith(QStringLiteral("Diâm.")))
                value = 9.6;
            else
                value = skinfold;
        };
        parser.setParseString(formula);
        parser.Parse();
        EXPECT_FALSE(parser.ParseFailed) << formula.toStdString();
        return parser.ResultValue;
    };
    QSet<QString> kindsBySex;
    for (const QVariantMap& f : RowsOf("FormulasG.DB")) {
        const QString formula = f.value("Expressao").toString();
        SCOPED_TRACE(f.value("Nome").toString().toStdString());
        // Every identifier in the expression must be a known code, so a misspelt parameter fails
        // even if the parser would still evaluate the formula.
        for (const QString& id : TMathParser::Identificadores(formula))
            EXPECT_TRUE(codes.contains(id)) << "not an installed parameter: " << id.toStdString();
        const QString sexo = f.value("Sexo").toString();
        ASSERT_TRUE(sexo == "Masculino" || sexo == "Feminino" || sexo == "Ambos");
        EXPECT_EQ(f.value("Individuo").toString(), "Todos");
        // A formula for both sexes counts for each sex. With three kinds and two sexes this gives
        // six "kind sex" entries, which the final check expects.
        const int kind = f.value("Tipo").toInt();
        for (const char* s : {"Masculino", "Feminino"})
            if (sexo == "Ambos" || sexo == s)
                kindsBySex.insert(QStringLiteral("%1 %2").arg(kind).arg(s));
        switch (kind) {
        case 0: {
            // For kind 0, a 6 skinfold must give more than 2 and a 25 skinfold less than 45, and
            // the thicker skinfold must give the larger result.
            const double lean = evaluate(formula, 6), fat = evaluate(formula, 25);
            EXPECT_GT(lean, 2);
            EXPECT_LT(fat, 45);
            EXPECT_GT(fat, lean) << "more fat on the skin, more fat in the body";
            break;
        }
        case 1: {
            // For kind 1, the result at skinfold 10 must lie strictly between 7 and 15.
            const double bone = evaluate(formula, 10);
            EXPECT_GT(bone, 7);
            EXPECT_LT(bone, 15);
            break;
        }
        case 2: {
            const double residual = evaluate(formula, 10);
            // For kind 2, the result must lie between 20 % and 25 % of the weight, that is between
            // 15 and 18.75 for the 75 used here.
            EXPECT_GT(residual, 0.2 * 75);
            EXPECT_LT(residual, 0.25 * 75);
            break;
        }
        // Any kind other than 0, 1 or 2 is a failure, and it still counts towards kindsBySex.
        default: ADD_FAILURE() << "kind " << kind;
        }
    }
    // Whichever the person's sex, a new evaluation finds a formula of each kind.
    EXPECT_EQ(kindsBySex.size(), 6);
}
