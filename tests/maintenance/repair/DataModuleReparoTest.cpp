// The repair program's stored definitions against the one schema declaration, the layout it
// writes, and the memo lines of an error.
#include "DataModuleReparo.h"
#include "Schema.h"

#include <QSet>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using reparo::TabelasDoReparo;

// The program's list and order, then the tables it has always missed.
TEST(TabelasDoReparo, TheListInItsOrderThenTheTablesItMissed)
{
    const QStringList esperadas = {
        "AlimentacaoAnamnese.db", "AnamneseEx.db",        "AtividadesAnamnese.db", "Avaliacoes.db",
        "Avaliados.db",           "Composicoes.DB",       "ConfiguraPerimetros.DB", "Dados.db",
        "EstagiosTE.DB",          "EstagiosTEDef.DB",     "ExameFlexibilidade.db", "FlexibilidadeSA.DB",
        "FormulasG.DB",           "frases.DB",            "HistMedicoCadast.db",   "NiveisClass.db",
        "NomePerimetros.db",      "NotasAnamnese.db",     "NumProximoExame.db",    "ObjetivosAnamnese.db",
        "perimetrosG.DB",         "PostKelvanu.DB",       "PrescricaoComposicao.db", "ProtocolosTE.DB",
        "ProtocolosTEDef.DB",     "ProtocoloVisual.db",   "Resistencia.db",        "Responsaveis.DB",
        "Somatotipo.db",          "Usuario.DB",           "VO2ResEstagios.db",     "VO2Resultados.db",
        "ZonasTrein.db",          "FitnesScore.DB",       "VariaveisG.DB",         "Articulacoes.DB",
        "Sensores.DB",            "CaloriasGal.DB",       "ZonasPadrao.db",
    };
    QStringList nomes;
    for (const TTableDef& t : TabelasDoReparo())
        nomes << t.TableName;
    EXPECT_EQ(nomes, esperadas);
    // Every table of the installation database can be verified and repaired.
    QSet<QString> conhecidas;
    for (const TTableDef& t : TabelasDoReparo())
        conhecidas.insert(t.SqlName().toLower());
    for (const TTableDef& t : KelvanoTables())
        EXPECT_TRUE(conhecidas.contains(t.SqlName().toLower())) << t.TableName.toStdString();
}

// The definitions are the main schema's, with the program's own differences and no other.
TEST(TabelasDoReparo, TheMainSchemaWithTheProgramsDifferences)
{
    for (const TTableDef& t : TabelasDoReparo()) {
        SCOPED_TRACE(t.TableName.toStdString());
        const TTableDef* principal = KelvanoTable(t.TableName);
        ASSERT_NE(principal, nullptr);
        QList<TFieldDef> campos = principal->Fields;
        if (t.SqlName() == QLatin1String("VO2ResEstagios")) {
            ASSERT_EQ(campos.last().Name, QStringLiteral("SuporteDasMaos"));
            campos.removeLast();
        }
        ASSERT_EQ(t.Fields.size(), campos.size());
        for (int i = 0; i < campos.size(); ++i) {
            EXPECT_TRUE(t.Fields[i].sameStorage(campos[i])) << campos[i].Name.toStdString();
            EXPECT_FALSE(t.Fields[i].Required) << campos[i].Name.toStdString();
        }
        ASSERT_EQ(t.Indexes.size(), principal->Indexes.size());
        for (int i = 0; i < t.Indexes.size(); ++i) {
            TIndexDef esperado = principal->Indexes[i];
            if (t.SqlName() == QLatin1String("Avaliados") && esperado.Name == QLatin1String("NomeDataNasc"))
                esperado.CaseInsensitive = false;
            EXPECT_TRUE(t.Indexes[i].sameAs(esperado)) << esperado.Name.toStdString();
        }
    }
    const TTableDef* avaliados = nullptr;
    for (const TTableDef& t : TabelasDoReparo())
        if (t.SqlName() == QLatin1String("Avaliados"))
            avaliados = &t;
    ASSERT_NE(avaliados, nullptr);
    const TIndexDef* nome = avaliados->Index(QStringLiteral("NomeDataNasc"));
    ASSERT_NE(nome, nullptr);
    EXPECT_TRUE(nome->Unique);
    EXPECT_FALSE(nome->CaseInsensitive);
}

// What a repair writes is what the main program opens: its declaration, the fields the stored
// table has beyond it kept at the end.
TEST(DefinicaoDeEscrita, TheMainDeclarationWithTheStoredTablesOwnFieldsKept)
{
    const TTableDef* estagios = nullptr;
    for (const TTableDef& t : TabelasDoReparo())
        if (t.SqlName() == QLatin1String("VO2ResEstagios"))
            estagios = &t;
    ASSERT_NE(estagios, nullptr);
    TTableDef guardada = *KelvanoTable(QStringLiteral("VO2ResEstagios.db"));
    guardada.Fields.append(TFieldDef::Make(QStringLiteral("Acrescentado"), QStringLiteral("A12")));
    const TTableDef escrita = reparo::DefinicaoDeEscrita(*estagios, &guardada);
    EXPECT_EQ(escrita.TableName, estagios->TableName);
    ASSERT_TRUE(escrita.Field(QStringLiteral("SuporteDasMaos")));
    ASSERT_EQ(escrita.Fields.last().Name, QStringLiteral("Acrescentado"));
    EXPECT_EQ(escrita.Fields.last().Size, 12);
    EXPECT_EQ(escrita.Fields.size(), KelvanoTable(QStringLiteral("VO2ResEstagios.db"))->Fields.size() + 1);
}

// An engine error of two entries for a table gives five lines; any other error its message.
TEST(LinhasDoErro, EachEntryWithItsCodeThenTheTable)
{
    EDBEngineError e(DbiErr::Corrupt, QStringLiteral("primeiro"));
    e.AddError({DbiErr::FieldMismatch, QStringLiteral("segundo"), 0});
    EXPECT_EQ(reparo::TpDataModule::LinhasDoErro(e, QStringLiteral("Dados.db")),
              (QStringList{QStringLiteral("primeiro"), QStringLiteral("Codigo : 2102"), QStringLiteral("segundo"),
                           QStringLiteral("Codigo : 2c05"), QStringLiteral("Tabela : Dados.db")}));
    EXPECT_EQ(reparo::TpDataModule::LinhasDoErro(e, QString()).size(), 4);
    EXPECT_EQ(reparo::TpDataModule::LinhasDoErro(Exception(QStringLiteral("outro")), QStringLiteral("Dados.db")),
              QStringList{QStringLiteral("outro")});
}

} // namespace
