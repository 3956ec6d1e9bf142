// Databases of older layouts, made here, opened by the program: each table is brought to its
// declared layout with its rows (a field missing, a field of another type or size, fields in
// another order, an index or a key missing or different, a table made by another tool, a table
// missing), all of a table's upgrade or none of it, also with several workstations starting at
// once; and the one-time conversion of the old exams.
#include "BatchMove.h"
#include "DataModuleFixture.h"
#include "EstacaoFixture.h"
#include "MessageRecorder.h"
#include "Schema.h"
#include "SqlDireto.h"
#include "VerificaEstrutura.h"
#include "frmMensagemErro.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <memory>

namespace {

using Linhas = QList<QVariantMap>;

// A declared table changed into an older layout.
TTableDef antiga(const QString& tabela, const std::function<void(TTableDef&)>& muda)
{
    TTableDef def = *KelvanoTable(tabela);
    muda(def);
    return def;
}

void semCampos(TTableDef& def, const QStringList& campos)
{
    for (const QString& c : campos)
        def.Fields.removeIf([&](const TFieldDef& f) { return f.Name == c; });
}

void tipo(TTableDef& def, const QString& campo, const QString& codigo)
{
    for (TFieldDef& f : def.Fields)
        if (f.Name == campo)
            ParseFieldTypeCode(codigo, &f.DataType, &f.Size);
}

class EstruturaTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp(); // installs the database
        fecha();
        db.SetDirectory(folder);
        db.Open();
    }
    void TearDown() override
    {
        db.Close();
        DataModuleFixture::TearDown();
    }
    void fecha()
    {
        delete pDataModule;
        pDataModule = dm = nullptr;
    }
    Linhas linhas(const QString& tabela)
    {
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(tabela);
        t.Open();
        Linhas out;
        for (t.First(); !t.Eof(); t.Next()) {
            QVariantMap linha;
            for (TField* f : t.Fields())
                linha.insert(f->FieldName(), f->Value());
            out << linha;
        }
        return out;
    }
    // Replaces a table by one of an older layout holding the given rows (each with the fields
    // that layout has).
    void troca(const TTableDef& velha, const Linhas& dados)
    {
        db.DeleteTable(velha.TableName);
        db.CreateTable(velha);
        TTable t;
        t.SetDatabase(&db);
        t.SetTableName(velha.TableName);
        t.Open();
        for (const QVariantMap& linha : dados) {
            t.Append();
            for (auto it = linha.constBegin(); it != linha.constEnd(); ++it)
                if (t.FindField(it.key()))
                    t.FieldByName(it.key())->SetValue(it.value());
            t.Post();
        }
    }
    // The rows as an older table held them: without the fields it lacked.
    static Linhas sem(Linhas dados, const QStringList& campos)
    {
        for (QVariantMap& l : dados)
            for (const QString& c : campos)
                l.remove(c);
        return dados;
    }
    // The rows after the upgrade: the fields the older table lacked, empty.
    static Linhas comVazios(Linhas dados, const QStringList& campos)
    {
        for (QVariantMap& l : dados)
            for (const QString& c : campos)
                l.insert(c, QVariant());
        return dados;
    }
    void abreSemMensagens()
    {
        MessageRecorder messages;
        dm = pDataModule = new TpDataModule();
        conversao.clear();
        convertidas.clear();
        dm->Vizinhos.MostraConversao = [this](bool visivel, const QString& tabela) {
            conversao << visivel;
            if (visivel)
                convertidas << tabela;
        };
        dm->AbreTabelas();
        for (const MessageRecord& m : messages.records()) {
            const auto* relato = qobject_cast<const TpFrmMensagemErro*>(m.dialog);
            ADD_FAILURE() << (relato ? relato->Linhas().join(QLatin1Char('\n')) : m.text).toStdString();
        }
        for (TTable* t : dm->TabelasNaOrdemDeAbertura())
            EXPECT_TRUE(t->Active()) << t->objectName().toStdString();
        fecha();
    }
    QStringList camposGuardados(const QString& tabela)
    {
        db.ForgetStructure(tabela);
        QStringList out;
        for (const TFieldDef& f : db.StoredTableDef(tabela).Fields)
            out << f.Name + QLatin1Char(':') + FieldTypeCode(f.DataType, f.Size);
        return out;
    }

    TDatabase db;
    QList<bool> conversao;   // what the splash was told while tables changed
    QStringList convertidas; // the tables it named
};

// ---------------------------------------------------------------------------------------------
// Older layouts

TEST_F(EstruturaTest, EveryOlderLayoutIsBroughtUpToDateWithItsRows)
{
    struct Caso
    {
        QString tabela;
        std::function<void(TTableDef&)> muda;
        Linhas dados;       // empty: the installation's rows
        QStringList faltam; // fields the older table lacks
    };
    const QString quarenta = QStringLiteral("Perder peso e melhorar o condicionamento");
    ASSERT_EQ(quarenta.size(), 40);
    QList<Caso> casos = {
        {QStringLiteral("AnamneseEx.db"),
         [](TTableDef& d) {
             for (const char* c : {"Objetivo", "AtividadeRecomendada", "AtividadeAtual"})
                 tipo(d, QString::fromLatin1(c), QStringLiteral("A40"));
         },
         {{{"NumeroExame", 1}, {"Objetivo", quarenta}, {"AtividadeRecomendada", QStringLiteral("Caminhada")},
           {"AtividadeAtual", QStringLiteral("Nenhuma")}, {"CigarrosDia", 3}, {"ParQ1", true}}},
         {}},
        {QStringLiteral("VO2Resultados.db"), [](TTableDef& d) { semCampos(d, {"FormulaVO2"}); },
         {{{"NumeroExame", 1}, {"Ergometro", QStringLiteral("Esteira")}, {"FCRepouso", 70}, {"VO2MaxObt", 41.5}}},
         {"FormulaVO2"}},
        {QStringLiteral("VO2ResEstagios.db"),
         [](TTableDef& d) {
             semCampos(d, {"VE", "CalTot", "CalCarb", "CalGord", "SuporteDasMaos"});
             tipo(d, QStringLiteral("UltimoEstagio"), QStringLiteral("I"));
         },
         {{{"NumeroExame", 1}, {"NumeroEstagio", 1}, {"Tempo", QStringLiteral("01:00")}, {"UltimoEstagio", 0}, {"FC", 120}},
          {{"NumeroExame", 1}, {"NumeroEstagio", 2}, {"Tempo", QStringLiteral("02:00")}, {"UltimoEstagio", 1}, {"FC", 150}}},
         {"VE", "CalTot", "CalCarb", "CalGord", "SuporteDasMaos"}},
        {QStringLiteral("ProtocolosTE.DB"), [](TTableDef& d) { semCampos(d, {"FormulaVO2"}); }, {}, {"FormulaVO2"}},
        {QStringLiteral("ProtocolosTEDef.DB"), [](TTableDef& d) { semCampos(d, {"FormulaVO2"}); }, {}, {"FormulaVO2"}},
        {QStringLiteral("VariaveisG.DB"),
         [](TTableDef& d) {
             semCampos(d, {"Tipo"});
             d.Indexes.removeIf([](const TIndexDef& i) { return i.Name == QLatin1String("IndiceNome"); });
         },
         {}, {"Tipo"}},
        // Codigo before Nome, and the key on the exam and the code.
        {QStringLiteral("Dados.db"),
         [](TTableDef& d) {
             d.Fields.swapItemsAt(1, 2);
             d.Indexes = {TIndexDef::PrimaryKey({"NumeroExame", "Codigo"})};
         },
         {{{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR18l")}, {"Nome", QStringLiteral("Dobra Tricipital (mm)")},
           {"Medida1", 10.0}, {"Medida2", 12.0}, {"Media", 11.0}, {"Ativa", true}},
          {{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR15l")}, {"Nome", QStringLiteral("Dobra Subescapular (mm)")},
           {"Medida1", 20.0}, {"Ativa", false}}},
         {}},
    };
    casos.append({QStringLiteral("ZonasTrein.db"),
                  [](TTableDef& d) { std::reverse(d.Fields.begin(), d.Fields.end()); },
                  {{{"NumeroExame", 1}, {"PercInf", 50}, {"PercSup", 60}, {"Tipo", QStringLiteral("Leve")}, {"FCInf", 110}}},
                  {}});
    QMap<QString, Linhas> esperadas;
    for (const Caso& c : casos) {
        const Linhas dados = c.dados.isEmpty() ? linhas(c.tabela) : c.dados;
        ASSERT_FALSE(dados.isEmpty()) << c.tabela.toStdString();
        troca(antiga(c.tabela, c.muda), sem(dados, c.faltam));
        esperadas[c.tabela] = comVazios(dados, c.faltam);
    }
    // A table another tool made, without the program's row identity, lacking a field.
    db.Close();
    sql(QStringLiteral("DROP TABLE FitnesScore; CREATE TABLE FitnesScore (SEXO TEXT, IDADE INTEGER, CLASSIFICACAO INTEGER);"
                       "INSERT INTO FitnesScore VALUES ('M', 30, 2), ('F', 41, 4);"
                       "DROP TABLE NiveisClass;"));
    db.Open();
    ASSERT_FALSE(VerificaEstrutura(&db).isEmpty());

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez == 1 ? "first start" : "next start");
        abreSemMensagens();
        EXPECT_EQ(VerificaEstrutura(&db).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(AtualizaEstrutura(&db).isEmpty()) << "a table upgraded once opens directly";
        if (vez == 2) {
            EXPECT_TRUE(conversao.isEmpty());
        }
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tabela.toStdString());
            // Every row is there as it was (a start adds the built-in parameters).
            const Linhas agora = linhas(c.tabela);
            for (const QVariantMap& quer : esperadas[c.tabela]) {
                const bool tem = std::any_of(agora.cbegin(), agora.cend(), [&quer](const QVariantMap& l) {
                    for (auto it = quer.constBegin(); it != quer.constEnd(); ++it)
                        if (l.value(it.key()) != it.value())
                            return false;
                    return true;
                });
                EXPECT_TRUE(tem) << QStringList(quer.keys()).join(QLatin1Char(',')).toStdString() << " = "
                                 << quer.value(quer.firstKey()).toString().toStdString();
            }
            EXPECT_EQ(agora.size(), esperadas[c.tabela].size() + (c.tabela == QLatin1String("VariaveisG.DB") ? 6 : 0));
        }
        EXPECT_EQ(camposGuardados(QStringLiteral("Dados.db")).mid(1, 2), (QStringList{"Nome:A30", "Codigo:A10"}));
        EXPECT_EQ(camposGuardados(QStringLiteral("VO2ResEstagios.db"))[7], QStringLiteral("UltimoEstagio:S"));
        const Linhas fitness = linhas(QStringLiteral("FitnesScore.DB"));
        ASSERT_EQ(fitness.size(), 2);
        EXPECT_EQ(fitness[1].value(QStringLiteral("SEXO")).toString(), QStringLiteral("F"));
        EXPECT_EQ(fitness[1].value(QStringLiteral("IDADE")).toInt(), 41);
        EXPECT_TRUE(db.TableExists(QStringLiteral("NiveisClass.db")));
    }
    for (const TTableDef& def : KelvanoTables())
        EXPECT_FALSE(db.TableExists(QStringLiteral("TabelaProblema%1.db").arg(def.SqlName()))) << "nothing was lost";
}

// Under the new key a row that clashes is not carried: it is kept as it was beside the table.
TEST_F(EstruturaTest, ARowThatClashesUnderTheNewKeyIsKeptAside)
{
    const TTableDef velha = antiga(QStringLiteral("Dados.db"), [](TTableDef& d) {
        d.Fields.swapItemsAt(1, 2);
        d.Indexes = {TIndexDef::PrimaryKey({"NumeroExame", "Codigo"})};
    });
    troca(velha, {{{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR1l")}, {"Nome", QStringLiteral("Mesmo")}, {"Medida1", 1.0}},
                  {{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR2l")}, {"Nome", QStringLiteral("Mesmo")}, {"Medida1", 2.0}},
                  {{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR3l")}, {"Nome", QStringLiteral("Outro")}, {"Medida1", 3.0}}});
    // A table whose fields are as declared and whose key is new.
    troca(antiga(QStringLiteral("Responsaveis.DB"), [](TTableDef& d) { d.Indexes.clear(); }),
          {{{"ID", 1}, {"Nome", QStringLiteral("Rui")}}, {{"ID", 1}, {"Nome", QStringLiteral("Lia")}}});
    abreSemMensagens();
    EXPECT_EQ(conversao, (QList<bool>{true, false, true, false})) << "shown while each of the two tables changed";
    EXPECT_EQ(convertidas, (QStringList{QStringLiteral("Responsaveis.DB"), QStringLiteral("Dados.db")})) << "each named";
    EXPECT_EQ(linhas(QStringLiteral("Responsaveis.DB")).size(), 1);
    ASSERT_EQ(linhas(QStringLiteral("TabelaProblemaResponsaveis.db")).size(), 1);
    EXPECT_EQ(linhas(QStringLiteral("TabelaProblemaResponsaveis.db"))[0].value(QStringLiteral("Nome")).toString(),
              QStringLiteral("Lia"));
    const Linhas dados = linhas(QStringLiteral("Dados.db"));
    ASSERT_EQ(dados.size(), 2);
    const Linhas guardadas = linhas(QStringLiteral("TabelaProblemaDados.db"));
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(guardadas[0].value(QStringLiteral("Codigo")).toString(), QStringLiteral("lVAR2l"));
    EXPECT_EQ(guardadas[0].value(QStringLiteral("Medida1")).toDouble(), 2.0);
}

// A table whose upgrade fails midway stays as it was, and the failure is reported.
TEST_F(EstruturaTest, AnUpgradeThatFailsChangesNothingAndIsReported)
{
    const TTableDef velha = antiga(QStringLiteral("Dados.db"), [](TTableDef& d) {
        d.Fields.swapItemsAt(1, 2);
        d.Indexes = {TIndexDef::PrimaryKey({"NumeroExame", "Codigo"})};
    });
    const Linhas dados = {{{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR1l")}, {"Nome", QStringLiteral("Mesmo")}},
                          {{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR2l")}, {"Nome", QStringLiteral("Mesmo")}}};
    troca(velha, dados);
    // The rows that clash cannot be kept aside: the problem table's name is taken.
    db.Close();
    sql(QStringLiteral("CREATE VIEW TabelaProblemaDados AS SELECT 1 AS x"));
    db.Open();
    const QStringList antes = camposGuardados(QStringLiteral("Dados.db"));
    MessageRecorder messages;
    QString relato;
    messages.answer([&relato](const MessageRecord& r) {
        if (const auto* janela = qobject_cast<const TpFrmMensagemErro*>(r.dialog))
            relato = janela->Linhas().join(QLatin1Char('\n'));
        return int(mrOk);
    });
    dm = pDataModule = new TpDataModule();
    EXPECT_THROW(dm->AbreTabelas(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(relato.contains(QStringLiteral("Dados.db"))) << relato.toStdString();
    EXPECT_TRUE(dm->pTableVariaveis->objectName().size() > 0);
    fecha();
    EXPECT_EQ(camposGuardados(QStringLiteral("Dados.db")), antes);
    const Linhas agora = linhas(QStringLiteral("Dados.db"));
    ASSERT_EQ(agora.size(), 2);
    EXPECT_EQ(agora[1].value(QStringLiteral("Codigo")).toString(), QStringLiteral("lVAR2l"));
    db.ForgetStructure(QStringLiteral("Dados.db"));
    EXPECT_EQ(db.StoredTableDef(QStringLiteral("Dados.db")).PrimaryIndex()->Fields, (QStringList{"NumeroExame", "Codigo"}));
}

// Workstations that start at the same moment on a database of an older layout: one upgrades
// each table, the others find it done; all of them start, and no row is lost or doubled.
TEST_F(EstruturaTest, WorkstationsStartingAtOnceOnAnOlderDatabaseUpgradeItOnce)
{
    const TTableDef velha = antiga(QStringLiteral("Dados.db"), [](TTableDef& d) {
        d.Fields.swapItemsAt(1, 2);
        d.Indexes = {TIndexDef::PrimaryKey({"NumeroExame", "Codigo"})};
    });
    Linhas dados;
    for (int i = 1; i <= 200; ++i)
        dados << QVariantMap{{"NumeroExame", 1}, {"Codigo", QStringLiteral("lVAR%1l").arg(i)},
                             {"Nome", QStringLiteral("P%1").arg(i % 190)}, {"Medida1", double(i)}};
    troca(velha, dados);
    troca(antiga(QStringLiteral("AnamneseEx.db"), [](TTableDef& d) { tipo(d, QStringLiteral("Objetivo"), QStringLiteral("A40")); }),
          {{{"NumeroExame", 1}, {"Objetivo", QStringLiteral("Correr")}}});
    db.Close();

    std::unique_ptr<QProcess> estacoes[3];
    int n = 0;
    for (auto& p : estacoes)
        p = IniciaEstacao(QStringLiteral(KELVANO_INICIO_WORKER), folder, dir.path() + QStringLiteral("/estacao%1").arg(++n));
    // All are up before any starts, so their starts overlap.
    for (auto& p : estacoes)
        p->write("go\n");
    for (auto& p : estacoes) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        EXPECT_TRUE(p->readAllStandardOutput().contains("started"));
    }
    db.Open();
    EXPECT_EQ(VerificaEstrutura(&db).join(QLatin1Char('\n')).toStdString(), "");
    // Ten names came twice within one exam: those rows are kept aside, once each.
    EXPECT_EQ(linhas(QStringLiteral("Dados.db")).size(), 190);
    EXPECT_EQ(linhas(QStringLiteral("TabelaProblemaDados.db")).size(), 10);
    EXPECT_EQ(linhas(QStringLiteral("AnamneseEx.db")).value(0).value(QStringLiteral("Objetivo")).toString(), QStringLiteral("Correr"));
}

// ---------------------------------------------------------------------------------------------
// The old exams

TEST_F(EstruturaTest, OldExamsAreConvertedOnceWithASafetyCopy)
{
    db.Close();
    sql(QStringLiteral(
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-02');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (1, 'Composição Corporal', 1, 'Rui');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (2, 'Composição Corporal', 1, 'Lia');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (3, 'Avaliação Física', 1);"
        // The old perimeters of exam 2.
        "CREATE TABLE Perimetros (NumeroExame INTEGER, Braco DOUBLE);"
        "INSERT INTO Perimetros VALUES (2, 31.5);"));
    db.Open();
    abreSemMensagens();
    const auto tipos = [this](int exame) {
        QStringList out;
        for (const QVariantMap& l : linhas(QStringLiteral("Avaliacoes.db")))
            if (l.value(QStringLiteral("NumeroExame")).toInt() == exame)
                out << l.value(QStringLiteral("TipoExame")).toString() + QLatin1Char('/') + l.value(QStringLiteral("Responsavel")).toString();
        out.sort();
        return out;
    };
    EXPECT_EQ(tipos(1), QStringList{"Avaliação Física/Rui"});
    // An exam with old perimeters exists under both types, the old row untouched.
    EXPECT_EQ(tipos(2), (QStringList{"Avaliação Física/Lia", "Composição Corporal/Lia"}));
    EXPECT_EQ(tipos(3), QStringList{"Avaliação Física/"});
    const Linhas copia = linhas(QStringLiteral("AvaliacoesANTESCONVERSAO.db"));
    ASSERT_EQ(copia.size(), 3);
    EXPECT_EQ(copia[0].value(QStringLiteral("TipoExame")).toString(), QStringLiteral("Composição Corporal"));

    // The conversion ran: an old exam written now stays as it is.
    db.Close();
    sql(QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (4, 'Composição Corporal', 1);"));
    db.Open();
    abreSemMensagens();
    EXPECT_EQ(tipos(4), QStringList{"Composição Corporal/"});
    EXPECT_EQ(linhas(QStringLiteral("AvaliacoesANTESCONVERSAO.db")).size(), 3);
}

// The reference rows came with later installations: an older database holds the tables empty,
// or lacks one; the start fills them once. A table of the user's own, emptied, stays empty.
TEST_F(EstruturaTest, ReferenceTablesOfAnOlderDatabaseGetTheirRows)
{
    const int calorias = int(linhas(QStringLiteral("CaloriasGal.DB")).size());
    const int fitness = int(linhas(QStringLiteral("FitnesScore.DB")).size());
    ASSERT_GT(calorias, 0);
    ASSERT_GT(fitness, 0);
    db.Close();
    sql(QStringLiteral("DELETE FROM CaloriasGal; DROP TABLE FitnesScore; DELETE FROM EstagiosTE; DELETE FROM ProtocolosTE;"));
    db.Open();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez == 1 ? "first start" : "next start");
        abreSemMensagens();
        EXPECT_EQ(linhas(QStringLiteral("CaloriasGal.DB")).size(), calorias);
        EXPECT_EQ(linhas(QStringLiteral("FitnesScore.DB")).size(), fitness);
        EXPECT_TRUE(linhas(QStringLiteral("ProtocolosTE.DB")).isEmpty()) << "the user's protocols are the user's";
    }
}

// An old exam that already has its row of the new type (as a conversion with its perimeters left
// it, its safety copy since lost) is left as it is; the others are converted.
TEST_F(EstruturaTest, AnExamAlreadyConvertedIsLeftAsItIs)
{
    db.Close();
    sql(QStringLiteral(
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-02');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (1, 'Composição Corporal', 1, 'Rui');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (1, 'Avaliação Física', 1, 'Rui');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (2, 'Composição Corporal', 1, 'Lia');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (3, 'Composição Corporal', 1, 'Bia');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Responsavel) VALUES (3, 'Avaliação Física', 1, 'Bia');"
        // Exam 1 had perimeters; exam 3 had none and was converted by another tool.
        "CREATE TABLE Perimetros (NumeroExame INTEGER, Braco DOUBLE);"
        "INSERT INTO Perimetros VALUES (1, 30.0);"));
    db.Open();
    abreSemMensagens();
    QStringList tipos;
    for (const QVariantMap& l : linhas(QStringLiteral("Avaliacoes.db")))
        tipos << l.value(QStringLiteral("NumeroExame")).toString() + QLatin1Char(' ') + l.value(QStringLiteral("TipoExame")).toString();
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{"1 Avaliação Física", "1 Composição Corporal", "2 Avaliação Física", "3 Avaliação Física",
                                  "3 Composição Corporal"}));
}

// The old type written as bytes by another tool reads as that text: the conversion runs.
TEST_F(EstruturaTest, AnOldExamStoredAsBytesStartsTheConversion)
{
    db.Close();
    sql(QStringLiteral(
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-02');"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (1, X'436F6D706F7369C3A7C3A36F20436F72706F72616C', 1);"
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (2, 'Avaliação Física', 1);"));
    db.Open();
    abreSemMensagens();
    EXPECT_EQ(linhas(QStringLiteral("AvaliacoesANTESCONVERSAO.db")).size(), 2);
}

// The persons' table another tool made is brought up to date, a write, before the old exams are
// looked for beside the reading of the persons: the write never waits for that look's read lock,
// even on a connection that hardly waits at all.
TEST_F(EstruturaTest, UpgradesOfTheTablesReadBesideTheExamCheckDoNotWaitForIt)
{
    db.Close();
    sql(QStringLiteral(
        "DROP TABLE Avaliados;"
        "CREATE TABLE Avaliados (ID INTEGER, Nome VARCHAR(60), DataNascimento DATE, Matricula VARCHAR(15), Sexo VARCHAR(10),"
        " Endereco VARCHAR(80), Cidade VARCHAR(30), Estado VARCHAR(2), CEP VARCHAR(10), FoneTrab VARCHAR(20), FoneResi VARCHAR(20));"
        "INSERT INTO Avaliados (ID, Nome, DataNascimento) VALUES (1, 'Ana', '1990-01-02');"
        // Enough exams for their check to take a while.
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000)"
        " INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) SELECT i, 'Avaliação Física', 1 FROM n;"));
    db.Open();
    MessageRecorder messages;
    dm = pDataModule = new TpDataModule();
    dm->pDatabaseKelvano->SetBusyTimeout(1);
    dm->AbreTabelas();
    for (const MessageRecord& m : messages.records()) {
        const auto* relato = qobject_cast<const TpFrmMensagemErro*>(m.dialog);
        ADD_FAILURE() << (relato ? relato->Linhas().join(QLatin1Char('\n')) : m.text).toStdString();
    }
    EXPECT_EQ(dm->pTableAvaliados->RecordCount(), 1);
    EXPECT_EQ(dm->pTableExames->RecordCount(), 300000);
    fecha();
}

TEST_F(EstruturaTest, WithoutOldExamsThereIsNoSafetyCopy)
{
    abreSemMensagens();
    EXPECT_FALSE(db.TableExists(QStringLiteral("AvaliacoesANTESCONVERSAO.db")));
}

// A conversion that fails changes nothing, makes no copy, and is reported.
TEST_F(EstruturaTest, AFailedConversionChangesNothingAndIsReported)
{
    db.Close();
    sql(QStringLiteral(
        "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (1, 'Composição Corporal', 1);"
        // Something else has the name of the safety copy.
        "CREATE VIEW AvaliacoesANTESCONVERSAO AS SELECT 1 AS x;"));
    db.Open();
    MessageRecorder messages;
    dm = pDataModule = new TpDataModule();
    EXPECT_THROW(dm->AbreTabelas(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().dialogName, QStringLiteral("pFrmMensagemErro"));
    EXPECT_EQ(dm->pTableExames->Filter(), QStringLiteral("TipoExame = 'Avaliação Física'"));
    fecha();
    const Linhas exames = linhas(QStringLiteral("Avaliacoes.db"));
    ASSERT_EQ(exames.size(), 1);
    EXPECT_EQ(exames[0].value(QStringLiteral("TipoExame")).toString(), QStringLiteral("Composição Corporal"));
    EXPECT_FALSE(db.TableExists(QStringLiteral("AvaliacoesANTESCONVERSAO.db")));
}

} // namespace
