// The joint-angle form on an open evaluation: the rows of the active joints made on the first
// opening, each measure classified on the joint's intervals for the person's sex, a joint of one
// measure, values outside every interval and cleared measures, the Tab walk, the undo copy kept in
// memory, and the query's cache against another workstation's save and inside a caller's transaction.
#include "AvaliacaoFixture.h"
#include "DBGridZAV.h"
#include "FrmFlexibilidade.h"
#include "GridClassificacao.h"

#include <QApplication>
#include <QScrollBar>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

namespace {

// Six intervals in their 10-character slots.
QString vagas(const QStringList& intervalos)
{
    QString s;
    for (const QString& i : intervalos)
        s += i.leftJustified(10, QLatin1Char(' '));
    return s;
}

class FrmFlexibilidadeTest : public AvaliacaoFixture
{
protected:
    void SetUp() override
    {
        AvaliacaoFixture::SetUp();
        pessoa(1, QStringLiteral("1990-01-01"), QStringLiteral("Masculino"));
        pessoa(2, QStringLiteral("1990-01-01"), QStringLiteral("Feminino"));
        exame(1, 1, QStringLiteral("2025-01-10"));
        exame(2, 2, QStringLiteral("2025-01-10"));
        const QString ombroM = vagas({"< 100", "100 - 119", "120 - 139", "140 - 159", "160 - 179", ">= 180"});
        const QString ombroF = vagas({"< 110", "110 - 129", "130 - 149", "150 - 169", "170 - 189", "190 - 200"});
        const QString joelho = vagas({"< 60", "60 - 79", "80 - 99", "100 - 119", "120 - 139", ">= 140"});
        sql(QStringLiteral("DELETE FROM Articulacoes;"
                           "INSERT INTO Articulacoes (Codigo, Sequencia, Nome, Ordem, Tipo, Referencia, Ativa, IntervaloMasc, IntervaloFem) VALUES "
                           "('J1', 1, 'Ombro', 1, 2, 'AAOS', 1, CAST('%1' AS BLOB), CAST('%2' AS BLOB)),"
                           "('J2', 2, 'Joelho', 2, 1, 'AAOS', 1, CAST('%3' AS BLOB), CAST('%3' AS BLOB)),"
                           "('J3', 3, 'Punho', 3, 2, 'AAOS', 0, CAST('%3' AS BLOB), CAST('%3' AS BLOB));")
                .arg(ombroM, ombroF, joelho));
    }
    // The evaluation open as the main window leaves it, with its joint query.
    void abreComConsulta(int pessoa, int exame)
    {
        abre(pessoa, exame);
        dm->AbreConsultaFlex();
    }
    QStringList gravadas(int exame)
    {
        return SqlConsulta(folder, QStringLiteral("SELECT Codigo, Medida1, NivelClass1, Medida2, NivelClass2 FROM ExameFlexibilidade "
                                                  "WHERE NumExame = %1 ORDER BY Codigo").arg(exame));
    }
    // The first evaluation open, 150 typed as the first joint's first measure and the form closed
    // with OK: the measure waits in the query's cache for the evaluation's save.
    std::unique_ptr<TpFrmFlexAngulos> medidaNoCache()
    {
        abreComConsulta(1, 1);
        auto form = std::make_unique<TpFrmFlexAngulos>();
        form->show();
        QApplication::setActiveWindow(form.get());
        DigitaNaCelula(form->pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("150"));
        form->pBotaoOk->click();
        return form;
    }
    TDataSet* q() const { return dm->pQueryFlex; }
    QString texto(const char* campo) const { return q()->FieldByName(QString::fromLatin1(campo))->DisplayText(); }
};

TEST_F(FrmFlexibilidadeTest, TheFirstOpeningMakesARowPerActiveJointAndMeasuresAreClassifiedForAMan)
{
    abreComConsulta(1, 1);
    ASSERT_TRUE(q()->IsEmpty());
    TpFrmFlexAngulos form;
    pFrmFlexAngulos = &form;
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(gravadas(1), (QStringList{"J1||||", "J2||||"})) << "the inactive joint has no row";
    ASSERT_EQ(q()->RecordCount(), 2);
    EXPECT_EQ(form.pGridClassFlex->PegarCells(0, 1), QStringLiteral("Muito Fraco"));
    EXPECT_EQ(form.pGridClassFlex->PegarCells(1, 4), QStringLiteral("140 - 159"));
    EXPECT_EQ(form.Feminino, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.pDBGridZAVFlex->horizontalScrollBar()->maximum(), 0) << "every column in sight";

    dm->AvaliacaoAlterada = false;
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("150"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass1"))->AsInteger(), 4);
    EXPECT_EQ(texto("NivelClass1"), QStringLiteral("Bom"));
    EXPECT_EQ(form.pGridClassFlex->currentRow(), 4);
    EXPECT_TRUE(form.MedidasAlteradas);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    // Above every interval: no level, shown "-"; the grid marks none.
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida2, QStringLiteral("99999"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass2"))->AsInteger(), 6) << "'>= 180' has no end";
    // A cleared measure has no level.
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QString());
    EXPECT_TRUE(q()->FieldByName(QStringLiteral("Medida1"))->IsNull());
    EXPECT_TRUE(q()->FieldByName(QStringLiteral("NivelClass1"))->IsNull());
    EXPECT_EQ(texto("NivelClass1"), QStringLiteral("-"));
    EXPECT_TRUE(form.pGridClassFlex->selectedItems().isEmpty());
    form.pBotaoOk->click();
    pFrmFlexAngulos = nullptr;
}

TEST_F(FrmFlexibilidadeTest, AWomanIsClassifiedOnTheWomensIntervalsAndAValueOutsideThemHasNoLevel)
{
    abreComConsulta(2, 2);
    TpFrmFlexAngulos form;
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.Feminino, 1);
    EXPECT_EQ(form.pGridClassFlex->PegarCells(1, 4), QStringLiteral("150 - 169"));
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("150"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass1"))->AsInteger(), 4);
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("149"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass1"))->AsInteger(), 3);
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida2, QStringLiteral("250"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass2"))->AsInteger(), -1);
    EXPECT_EQ(texto("NivelClass2"), QStringLiteral("-"));
    EXPECT_TRUE(form.pGridClassFlex->selectedItems().isEmpty());
    // "-" cannot be typed: a measure is never negative.
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida2, QStringLiteral("-45"));
    EXPECT_EQ(q()->FieldByName(QStringLiteral("Medida2"))->AsInteger(), 45);
    form.pBotaoCancelar->click();
}

TEST_F(FrmFlexibilidadeTest, AJointOfOneMeasureIsGreyReadOnlyAndTabSkipsIt)
{
    abreComConsulta(1, 1);
    TpFrmFlexAngulos form;
    form.show();
    QApplication::setActiveWindow(&form);
    TDBGridZAV* g = form.pDBGridZAVFlex;
    EXPECT_EQ(g->currentIndex().column(), TpFrmFlexAngulos::ColMedida1);
    EXPECT_FALSE(g->ColunaSomenteLeitura(TpFrmFlexAngulos::ColMedida2)) << "the shoulder has two measures";
    // Tab: first measure, second measure, next row's first measure (the knee has one).
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().column(), TpFrmFlexAngulos::ColMedida2);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(g->currentIndex().column(), TpFrmFlexAngulos::ColMedida1);
    EXPECT_TRUE(g->ColunaSomenteLeitura(TpFrmFlexAngulos::ColMedida2));
    EXPECT_FALSE(g->model()->flags(g->model()->index(1, TpFrmFlexAngulos::ColMedida2)) & Qt::ItemIsEditable);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().row(), 1) << "past the last row the walk stops";
    EXPECT_EQ(g->currentIndex().column(), TpFrmFlexAngulos::ColMedida1);
    // Shift+Tab goes back to the shoulder's second measure.
    QTest::keyClick(g, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(g->currentIndex().column(), TpFrmFlexAngulos::ColMedida2);
    // The knee's second cells are drawn as empty grey, the shoulder's are not.
    QStyleOptionViewItem opcao;
    form.pDBGridZAVFlexDrawColumnCell(g, 1, TpFrmFlexAngulos::ColClass2, opcao);
    EXPECT_EQ(opcao.backgroundBrush.color(), QColor(230, 230, 230));
    EXPECT_EQ(opcao.palette.color(QPalette::Text), QColor(230, 230, 230));
    QStyleOptionViewItem ombro;
    form.pDBGridZAVFlexDrawColumnCell(g, 0, TpFrmFlexAngulos::ColClass2, ombro);
    EXPECT_NE(ombro.backgroundBrush.color(), QColor(230, 230, 230));
    // No row is added or removed from the grid.
    EXPECT_THROW(q()->Append(), EAbort);
    EXPECT_THROW(q()->Delete(), EAbort);
    EXPECT_EQ(q()->RecordCount(), 2);
    form.pBotaoCancelar->click();
}

TEST_F(FrmFlexibilidadeTest, CancelPutsMeasuresAndLevelsBackFromMemoryOkKeepsThemForTheSave)
{
    abreComConsulta(1, 1);
    {
        TpFrmFlexAngulos primeira; // makes the rows
        primeira.show();
        primeira.pBotaoOk->click();
    }
    sql(QStringLiteral("UPDATE ExameFlexibilidade SET Medida1 = 130, NivelClass1 = 3 WHERE Codigo = 'J1';"));
    dm->FechaConsultaFlex();
    dm->AbreConsultaFlex();
    const QStringList antes = gravadas(1);
    TpFrmFlexAngulos form;
    for (bool alterada : {false, true}) {
        SCOPED_TRACE(alterada);
        dm->AvaliacaoAlterada = alterada;
        form.show();
        QApplication::setActiveWindow(&form);
        DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("170"));
        DigitaNaCelula(form.pDBGridZAVFlex, 1, TpFrmFlexAngulos::ColMedida1, QStringLiteral("90"));
        form.pBotaoCancelar->click();
        q()->First();
        EXPECT_EQ(q()->FieldByName(QStringLiteral("Medida1"))->AsInteger(), 130);
        EXPECT_EQ(q()->FieldByName(QStringLiteral("NivelClass1"))->AsInteger(), 3);
        q()->Next();
        EXPECT_TRUE(q()->FieldByName(QStringLiteral("Medida1"))->IsNull());
        EXPECT_TRUE(q()->FieldByName(QStringLiteral("NivelClass1"))->IsNull());
        EXPECT_EQ(dm->AvaliacaoAlterada, alterada);
        EXPECT_EQ(gravadas(1), antes);
    }
    // The undo copy is the form's own: nothing of it goes into the database.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%FlexTmp%'")), QStringLiteral("0"));
    // OK keeps the measures in the query's cache until the evaluation is saved.
    form.show();
    QApplication::setActiveWindow(&form);
    DigitaNaCelula(form.pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QStringLiteral("170"));
    form.pBotaoOk->click();
    EXPECT_EQ(gravadas(1), antes);
    EXPECT_TRUE(dm->pQueryFlex->UpdatesPending());
    dm->GravaConsultaFlex();
    EXPECT_EQ(gravadas(1).first(), QStringLiteral("J1|170|5||"));
    // The level names show only while the form is up: it puts the query's handlers back.
    q()->First();
    EXPECT_EQ(texto("NivelClass1"), QStringLiteral("5"));
}

TEST_F(FrmFlexibilidadeTest, ASaveOverAnotherWorkstationsRowIsRefusedAndTheCacheKept)
{
    const auto form = medidaNoCache();
    // Another workstation saves the same joint of the same evaluation meanwhile.
    sql(QStringLiteral("UPDATE ExameFlexibilidade SET Medida1 = 120, NivelClass1 = 3 WHERE NumExame = 1 AND Codigo = 'J1';"));
    mensagens.clear();
    EXPECT_ANY_THROW(dm->GravaConsultaFlex());
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(gravadas(1).first(), QStringLiteral("J1|120|3||"));
    EXPECT_TRUE(dm->pQueryFlex->UpdatesPending());
}

// The joint-angle save keeps a transaction of its own: inside a caller's, whose commit is still to
// come, it is refused and writes nothing, so the cache keeps the changes whatever the caller
// decides; once that transaction has ended they are saved.
TEST_F(FrmFlexibilidadeTest, ASaveInsideAnOpenTransactionIsRefusedAndTheCacheKept)
{
    const auto form = medidaNoCache();
    const QStringList antes = gravadas(1);
    TDatabase* db = dm->pDatabaseKelvano;
    db->StartTransaction();
    EXPECT_THROW(dm->GravaConsultaFlex(), EDatabaseError);
    EXPECT_TRUE(db->InTransaction()) << "the caller's transaction is the caller's to end";
    EXPECT_TRUE(dm->pQueryFlex->UpdatesPending());
    db->Rollback();
    EXPECT_EQ(gravadas(1), antes);
    EXPECT_TRUE(dm->pQueryFlex->UpdatesPending());
    dm->GravaConsultaFlex();
    EXPECT_FALSE(dm->pQueryFlex->UpdatesPending());
    EXPECT_EQ(gravadas(1).first(), QStringLiteral("J1|150|4||"));
}

} // namespace
