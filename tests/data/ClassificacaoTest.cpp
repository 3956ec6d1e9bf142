// Classification by age band and by level: the column and row a value falls in, values that fit
// no level, the filling of the classification grid from the level table and a joint's stored
// intervals, the names of stored levels and the codes of new joints.
#include "DataModuleFixture.h"
#include "GridClassificacao.h"
#include "MessageRecorder.h"

#include <QTableWidget>

namespace {

// An age-band norm: header row of bands, level names in column 0.
void norma(QTableWidget& g, const QStringList& faixas, const QList<QStringList>& niveis)
{
    // Column 0 holds the level names and row 0 the band headers, so the grid is one larger each
    // way than the lists. For example, three bands and three levels give a 4 x 4 grid.
    g.setColumnCount(int(faixas.size()) + 1);
    g.setRowCount(int(niveis.size()) + 1);
    for (int c = 0; c < faixas.size(); ++c)
        g.setItem(0, c + 1, new QTableWidgetItem(faixas[c]));
    for (int r = 0; r < niveis.size(); ++r)
        for (int c = 0; c < niveis[r].size(); ++c)
            g.setItem(r + 1, c, new QTableWidgetItem(niveis[r][c]));
}

class ClassificacaoTest : public DataModuleFixture
{
};

TEST_F(ClassificacaoTest, AValueIsClassifiedInTheColumnOfTheAge)
{
    QTableWidget g;
    norma(g, {"20 - 29", "30 - 39", "40 - 49"},
          {{"Fraco", "< 20", "< 10", "< 5"},
           {"Médio", "20 - 30", "10 - 20", "5 - 9"},
           {"Bom", "> 30", "> 20", "> 15"}});
    // One classification case. The last three fields are the expected level name and the cell it
    // selects; an empty name means the value fits no level.
    struct Caso
    {
        const char* nome;
        int idade;
        int valor;
        const char* nivel; // "" none
        int linha, coluna;
    };
    // Ages outside the bands use the nearest band: 18 uses column 1 and 60 uses column 3. The
    // value 30 matches both "20 - 30" and "> 30", and the upper row wins. At age 60, 12 lies
    // between "5 - 9" and "> 15", so it fits nothing. A value of -1 counts as no value.
    const Caso casos[] = {
        {"below the first band", 18, 25, "Médio", 2, 1},
        {"end of the first band", 29, 20, "Fraco", 1, 1},
        {"a band in between", 35, 15, "Médio", 2, 2},
        {"start of the last band", 40, 9, "Médio", 2, 3},
        {"above the last band", 60, 16, "Bom", 3, 3},
        {"'< n' holds n", 25, 20, "Fraco", 1, 1},
        {"'< n' starts at 0", 25, 0, "Fraco", 1, 1},
        {"'> n' holds n", 25, 30, "Médio", 2, 1}, // the row above comes first
        {"'> n' holds up to 1000", 25, 1000, "Bom", 3, 1},
        {"above 1000 fits no level", 25, 1001, "", -1, -1},
        {"below 0 fits no level", 25, -5, "", -1, -1},
        {"a gap between levels", 60, 12, "", -1, -1},
        {"no value", 25, -1, "", -1, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a selected cell, so the unclassified branch proves the selection
        // is cleared rather than merely left empty.
        g.setCurrentCell(1, 1);
        const QString nivel = dm->ClassificaPorIdade(&g, c.idade, c.valor);
        // Checks the first character to tell an expected level from the empty "none" marker.
        if (*c.nivel) {
            EXPECT_EQ(nivel, QString::fromUtf8(c.nivel));
            EXPECT_EQ(g.currentRow(), c.linha);
            EXPECT_EQ(g.currentColumn(), c.coluna);
            ASSERT_EQ(g.selectedItems().size(), 1);
            EXPECT_EQ(g.selectedItems().first(), g.item(c.linha, c.coluna));
        } else {
            EXPECT_EQ(nivel, QStringLiteral("Não classificado"));
            EXPECT_TRUE(g.selectedItems().isEmpty()) << "nothing is selected";
            EXPECT_EQ(g.currentRow(), -1);
        }
    }
}

TEST_F(ClassificacaoTest, MalformedNormsClassifyNothingAndCrashNothing)
{
    QTableWidget g;
    // None of the band headers or level cells parse as ranges. The ages 10, 35 and 99 probe below,
    // inside and above the bands.
    norma(g, {"vinte", "30 -", ""}, {{"A", "x", "<", "> y"}, {"B", "", "- 5", "10-"}});
    for (int idade : {10, 35, 99})
        EXPECT_EQ(dm->ClassificaPorIdade(&g, idade, 5), QStringLiteral("Não classificado"));
    // A grid with no rows or columns must also give the unclassified text.
    QTableWidget vazia;
    EXPECT_EQ(dm->ClassificaPorIdade(&vazia, 30, 5), QStringLiteral("Não classificado"));
}

TEST_F(ClassificacaoTest, TheGridIsFilledWithTheLevelsAndAJointsIntervals)
{
    sql(QStringLiteral("DELETE FROM NiveisClass;"
                       "INSERT INTO NiveisClass (Numero, Nome) VALUES (1, 'Muito fraco'), (2, 'Fraco'), (3, 'Regular');"));
    abre();
    TTable* niveis = dm->pTableNiveisClass;
    niveis->Open();
    TGridClassificacao g;
    // Plants a leftover cell below the three levels to show that the column is cleared before
    // filling.
    g.AjustarCells(0, 5, QStringLiteral("sobra"));
    dm->PreencheNiveis(&g, niveis);
    EXPECT_EQ(g.PegarCells(0, 1), QStringLiteral("Muito fraco"));
    EXPECT_EQ(g.PegarCells(0, 3), QStringLiteral("Regular"));
    EXPECT_EQ(g.PegarCells(0, 4), QString());
    EXPECT_EQ(g.PegarCells(0, 5), QString()) << "the column is emptied first";

    struct Caso
    {
        const char* nome;
        QByteArray intervalos; // stored; empty stays null
        bool aceito;
        QStringList celulas;
    };
    // Packs each interval into a 10-byte Latin-1 slot padded with spaces, so six intervals make 60
    // bytes.
    const auto vagas = [](const QStringList& s) {
        QByteArray b;
        for (const QString& x : s)
            b += x.toLatin1().leftJustified(10, ' ');
        return b;
    };
    // In the refused case, "70 - 90" starts inside "51 - 80". Only the two intervals before it
    // stay, and the rest are blanked.
    const Caso casos[] = {
        {"six levels", vagas({"<= 50", "51 - 80", "81 - 120", "121 - 150", "151 - 170", "> 170"}), true,
         {"<= 50", "51 - 80", "81 - 120", "121 - 150", "151 - 170", "> 170"}},
        {"an empty field", QByteArray(), true, {"", "", "", "", "", ""}},
        {"the third refused", vagas({"<= 50", "51 - 80", "70 - 90", "121 - 150", "151 - 170", "> 170"}), false,
         {"<= 50", "51 - 80", "", "", "", ""}},
    };
    TTable* a = dm->pTableArticulacoes;
    a->Open();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        a->Append();
        a->FieldByName(QStringLiteral("Nome"))->SetAsString(QString::fromLatin1(c.nome));
        // Leaves IntervaloFem null instead of storing an empty blob.
        if (!c.intervalos.isEmpty())
            a->FieldByName(QStringLiteral("IntervaloFem"))->SetAsBytes(c.intervalos);
        a->Post();
        // Column 1 is blanked and then given a stale "5" in row 1. This lets the empty-field case
        // show that old values are overwritten.
        for (int i = 1; i <= 6; ++i)
            g.AjustarCells(1, i, QString());
        g.AjustarCells(1, 1, QStringLiteral("5"));
        // Passing true reads IntervaloFem; passing false reads the male intervals.
        EXPECT_EQ(dm->PreencheClassificacao(&g, a, true), c.aceito);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(g.PegarCells(1, i), c.celulas[i - 1]) << "row " << i;
        // The male intervals of the joint are empty.
        EXPECT_TRUE(dm->PreencheClassificacao(&g, a, false));
        // With every male interval empty, no row matches 60, so the result is -1.
        EXPECT_EQ(g.ClassificarValor(60), -1);
    }
}

TEST_F(ClassificacaoTest, StoredLevelsShowTheirNames)
{
    // Level 2 exists and level 9 does not. The second exam row leaves both level fields null.
    sql(QStringLiteral("DELETE FROM NiveisClass;"
                       "INSERT INTO NiveisClass (Numero, Nome) VALUES (2, 'Fraco');"
                       "INSERT INTO ExameFlexibilidade (NumExame, Codigo, NivelClass1, NivelClass2) VALUES (1, 'lFLEX1l', 2, 9);"
                       "INSERT INTO ExameFlexibilidade (NumExame, Codigo) VALUES (1, 'lFLEX2l');"));
    abre();
    TTable flex;
    flex.SetDatabase(dm->pDatabaseKelvano);
    flex.SetTableName(QStringLiteral("ExameFlexibilidade.db"));
    // Ordering by Codigo makes First land on lFLEX1l and Next on lFLEX2l.
    flex.SetIndexFieldNames(QStringLiteral("Codigo"));
    flex.Open();
    // The level name must be found whether or not the level table is open.
    for (bool niveisAbertos : {false, true}) {
        SCOPED_TRACE(niveisAbertos ? "level table open" : "level table closed");
        dm->pTableNiveisClass->SetActive(niveisAbertos);
        QString texto;
        flex.First();
        dm->pQueryFlexNivelClassGetText(flex.FieldByName(QStringLiteral("NivelClass1")), texto, true);
        EXPECT_EQ(texto, QStringLiteral("Fraco"));
        dm->pQueryFlexNivelClassGetText(flex.FieldByName(QStringLiteral("NivelClass2")), texto, true);
        // An unknown level number shows "-", the same as a null field.
        EXPECT_EQ(texto, QStringLiteral("-"));
        flex.Next();
        dm->pQueryFlexNivelClassGetText(flex.FieldByName(QStringLiteral("NivelClass1")), texto, true);
        EXPECT_EQ(texto, QStringLiteral("-"));
    }
}

TEST_F(ClassificacaoTest, ANewJointGetsItsCodeAndType)
{
    abre();
    TTable* a = dm->pTableArticulacoes;
    a->Open();
    MessageRecorder messages;
    a->Append();
    a->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Dedo - flexão"));
    // Tipo is set to 2, yet the stored row reads type 1 with code lFLEX<Sequencia>l.
    a->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(2);
    a->Post();
    // Posting the new joint must raise no message.
    EXPECT_EQ(messages.count(), 0);
    const int sequencia = a->FieldByName(QStringLiteral("Sequencia"))->AsInteger();
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo || '/' || Tipo FROM Articulacoes WHERE Nome = 'Dedo - flexão'")).toString(),
              QStringLiteral("lFLEX%1l/1").arg(sequencia));
    // A coded joint keeps its code and type.
    a->Edit();
    // Once coded, the joint keeps both its code and the type set here.
    a->FieldByName(QStringLiteral("Tipo"))->SetAsInteger(2);
    a->Post();
    EXPECT_EQ(valor(QStringLiteral("SELECT Codigo || '/' || Tipo FROM Articulacoes WHERE Nome = 'Dedo - flexão'")).toString(),
              QStringLiteral("lFLEX%1l/2").arg(sequencia));
}

} // namespace
