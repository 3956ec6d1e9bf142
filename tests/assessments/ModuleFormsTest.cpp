// The assessment module forms as the main window and the data module use them: their names,
// the members other units reach, the modal result of every way out, the globals that must
// never dangle, and the ideal-weight factor of the composition form.
#include "DataModuleKelvanu.h"
#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBLookupComboBox.h"
#include "DataSource.h"
#include "Database.h"
#include "FrmFlexibilidade.h"
#include "FrmFlexibilidadeSA.h"
#include "FrmIntegrado.h"
#include "FrmPerimetria.h"
#include "FrmResistencia.h"
#include "FrmSomatotipo.h"
#include "FormularioModal.h"
#include "MessageService.h"
#include "RadioGroupBox.h"
#include "Schema.h"
#include "Somatotipo.h"
#include "Table.h"
#include "frmComposicao.h"
#include "frmEditorDeFormulas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// The exit buttons that most of these forms share, each object name paired with the modal result a
// click on it must give; the cases below add each form's own comments button, with mrComentarios,
// through QList's operator+.
const QList<std::pair<QString, int>> kOkCancel = {{"pBotaoOk", mrOk}, {"pBotaoCancelar", mrCancel}};

// One case per module form, giving its object name, its window title, the Creates and Reads
// helpers over the form's global pointer, the members other units reach, and every exit button
// with its modal result. Two forms share the title "Flexibilidade" and differ only by object name.
// pFrmIntegrado has no Ok/Cancel pair and leaves only by pBotaoComentarios or pBotaoSair, and the
// formula editor leaves only by pBotaoOk.
std::vector<FormCase> Cases()
{
    return {
        {"pFrmComposicao", QString::fromUtf8("Composição Corporal"), Creates(pFrmComposicao), Reads(pFrmComposicao),
         {"pCheckBoxFiltraFormulas", "pRadioGroupTipoGrafico", "pDBEditPesoIdeal", "pDBLookupComboBoxFormula"},
         kOkCancel + QList<std::pair<QString, int>>{{"pBotaoLaudo", mrComentarios}}},
        {"pFrmPerimetria", QString::fromUtf8("Perímetros"), Creates(pFrmPerimetria), Reads(pFrmPerimetria),
         {"pChartEvolucaoPerimetria"},
         kOkCancel + QList<std::pair<QString, int>>{{"Button1", mrComentarios}}},
        {"pFrmResistencia", QString::fromUtf8("Resistência Muscular"), Creates(pFrmResistencia), Reads(pFrmResistencia),
         {},
         kOkCancel + QList<std::pair<QString, int>>{{"Button3", mrComentarios}}},
        {"pFrmFlexSA", "Flexibilidade", Creates(pFrmFlexSA), Reads(pFrmFlexSA), {},
         kOkCancel + QList<std::pair<QString, int>>{{"Button3", mrComentarios}}},
        {"pFrmIntegrado", QString::fromUtf8("Avaliação Postural"), Creates(pFrmIntegrado), Reads(pFrmIntegrado),
         {"pImage1", "pImage2", "pImage3", "pImage4", "pPageControlDefeitos", "pTabSheet1", "pTabSheet2", "pTabSheet3",
          "pTabSheet4", "pPanelMostraImagem"},
         {{"pBotaoComentarios", mrComentarios}, {"pBotaoSair", mrCancel}}},
        {"pFrmSomatotipo", "Somatotipo", Creates(pFrmSomatotipo), Reads(pFrmSomatotipo), {"pSomatotipo"},
         kOkCancel + QList<std::pair<QString, int>>{{"pBotaoComentarios", mrComentarios}}},
        {"pFrmFlexAngulos", "Flexibilidade", Creates(pFrmFlexAngulos), Reads(pFrmFlexAngulos), {},
         kOkCancel + QList<std::pair<QString, int>>{{"pBotaoComentarios", mrComentarios}}},
        {"pFrmEditorDeFormulas", "Editor de Protocolos", Creates(pFrmEditorDeFormulas), Reads(pFrmEditorDeFormulas), {},
         {{"pBotaoOk", mrOk}}},
    };
}

// Runs every parameterized FormularioModal test once for each case above, and NomeDoCaso gives
// each instance its name in the test output.
INSTANTIATE_TEST_SUITE_P(Assessments, FormularioModal, ::testing::ValuesIn(Cases()), NomeDoCaso);

// --- body composition -------------------------------------------------------------------

TEST(FrmComposicao, ChartChoiceIsAnIndexedRadioGroup)
{
    TpFrmComposicao form;
    TRadioGroupBox* group = form.pRadioGroupTipoGrafico;
    // There are exactly two chart kinds, with bars first; index 0 is the choice a new form starts
    // with.
    ASSERT_EQ(group->ItemCount(), 2);
    EXPECT_EQ(group->Buttons()[0]->text(), "Barras");
    EXPECT_EQ(group->Buttons()[1]->text(), "Pizza");
    EXPECT_EQ(group->ItemIndex(), 0);

    // Each pair is the index passed to SetItemIndex and the index read back. Values past the last
    // item stop at 1, so 2 and 1000 both give 1, and any negative value gives -1, which means no
    // choice. The sequence runs in order, so moving from -1 back to 1 and from -5 back to 0 is
    // checked as well as each value on its own.
    const struct
    {
        int set, expected;
    } cases[] = {{1, 1}, {0, 0}, {-1, -1}, {1, 1}, {2, 1}, {1000, 1}, {-5, -1}, {0, 0}};
    for (const auto& c : cases) {
        group->SetItemIndex(c.set);
        EXPECT_EQ(group->ItemIndex(), c.expected) << "set " << c.set;
        // Counts the checked buttons so that the index and the buttons cannot disagree: one is
        // checked for any index from 0 up, and none for -1.
        int checked = 0;
        for (QRadioButton* b : group->Buttons())
            checked += b->isChecked();
        EXPECT_EQ(checked, c.expected < 0 ? 0 : 1) << "set " << c.set;
    }
}

TEST(FrmComposicao, ClickingARadioButtonMovesTheIndex)
{
    TpFrmComposicao form;
    form.show();
    // Clicking the second button ("Pizza") must move ItemIndex too, so code that reads the index
    // sees choices made with the mouse and not only those made through SetItemIndex.
    form.pRadioGroupTipoGrafico->Buttons()[1]->click();
    EXPECT_EQ(form.pRadioGroupTipoGrafico->ItemIndex(), 1);
}

TEST(FrmComposicao, FormulaFilterIsCheckedAtCreation)
{
    TpFrmComposicao form;
    // Every new form starts with the filter box checked and with this caption.
    EXPECT_TRUE(form.pCheckBoxFiltraFormulas->isChecked());
    EXPECT_EQ(form.pCheckBoxFiltraFormulas->text(), "Selecionar de acordo com o avaliado");
}

TEST(FrmComposicao, ShowingClearsTheChangeFlags)
{
    TpFrmComposicao form;
    // Two rounds show that every show clears both flags, not only the first. Clicking Ok between
    // rounds closes the form so that it can be shown again.
    for (int round = 0; round < 2; ++round) {
        form.MedidasAlteradas = true;
        form.FormulasAlteradas = true;
        form.show();
        EXPECT_FALSE(form.MedidasAlteradas);
        EXPECT_FALSE(form.FormulasAlteradas);
        // Flags set while the form is up are kept for its closing.
        form.MedidasAlteradas = true;
        form.FormulasAlteradas = true;
        form.pBotaoOk->click();
        EXPECT_TRUE(form.MedidasAlteradas);
        EXPECT_TRUE(form.FormulasAlteradas);
    }
}

TEST(FrmComposicao, AtualizaGraficosIsHarmlessWithoutData)
{
    TpFrmComposicao form;
    TpDataModule* saved = pDataModule;
    pDataModule = nullptr;
    // With no data module the chart update must return without using one. The global is put back
    // right afterwards so later tests still see the real module, and SUCCEED marks that getting
    // here is the pass.
    form.AtualizaGraficos();
    pDataModule = saved;
    SUCCEED();
}

TEST(FrmComposicao, IdealWeightFactor)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case is ideal weight, lean weight and the factor ideal / lean, e.g. 70 / 56 = 1.25 and
    // 56 / 56 = 1. A zero or negative-zero lean weight, an overflow such as 1e308 / 1e-308, a NaN
    // ideal weight and an infinite lean weight all give 0. A negative ideal weight is passed
    // through: -10 / 50 = -0.2.
    const struct
    {
        double pesoIdeal, pesoMagro, fator;
    } cases[] = {
        {70.0, 56.0, 1.25},
        {56.0, 56.0, 1.0},
        {0.0, 56.0, 0.0},
        {70.0, 0.0, 0.0},  // no lean weight: no factor instead of a division by zero
        {0.0, 0.0, 0.0},
        {70.0, -0.0, 0.0},
        {1e308, 1e-308, 0.0}, // overflow is not a factor
        {nan, 50.0, 0.0},
        {70.0, inf, 0.0},
        {-10.0, 50.0, -0.2},
    };
    // CalculaFatorPesoIdeal is static, so no form is needed. The failure message prints the two
    // inputs of the failing case.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TpFrmComposicao::CalculaFatorPesoIdeal(c.pesoIdeal, c.pesoMagro), c.fator)
            << c.pesoIdeal << " / " << c.pesoMagro;
}

// A composition table with the real schema in a fresh database.
class ComposicaoDb : public ::testing::Test
{
protected:
    // Builds a new database file in a temporary directory, opens it, and creates Composicoes.DB
    // from the program's own table definition, so the columns match what the form reads. A fatal
    // failure here skips the test body. The table is left closed, and addRow opens it on first
    // use.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TDatabase::CreateDatabaseFile(m_dir.path());
        m_db.SetDirectory(m_dir.path());
        m_db.Open();
        const TTableDef* def = KelvanoTable(QStringLiteral("Composicoes.DB"));
        ASSERT_NE(def, nullptr);
        m_db.CreateTable(*def);
        m_table = new TTable(&m_owner);
        m_table->SetDatabase(&m_db);
        m_table->SetTableName(QStringLiteral("Composicoes.DB"));
    }
    void TearDown() override
    {
        // The table is deleted before the database it was set on is closed. Deleting it also
        // removes it from m_owner's children, so m_owner does not delete it a second time.
        delete m_table;
        m_db.Close();
    }

    // Appends and posts one row keyed by exam number. A null QVariant leaves that weight without a
    // value, which is how these tests stand for a measure not yet taken.
    void addRow(int exame, const QVariant& pesoIdeal, const QVariant& pesoMagro)
    {
        if (!m_table->Active())
            m_table->Open();
        m_table->Append();
        m_table->FieldByName(QStringLiteral("NumeroExame"))->SetValue(exame);
        m_table->FieldByName(QStringLiteral("PesoIdeal"))->SetValue(pesoIdeal);
        m_table->FieldByName(QStringLiteral("PesoMagro"))->SetValue(pesoMagro);
        m_table->Post();
    }

    // Declared first, so the directory is destroyed last, after the database and the owner are
    // gone.
    QTemporaryDir m_dir;
    QObject m_owner;
    TDatabase m_db;
    TTable* m_table = nullptr;
};

TEST_F(ComposicaoDb, FactorFollowsTheCurrentRow)
{
    // The form is made before the rows exist, so the factor must come from the row that is current
    // at each call and not from anything read at construction.
    TpFrmComposicao form;
    addRow(1, 70.0, 56.0);
    addRow(2, 60.0, QVariant()); // no lean weight yet
    addRow(3, QVariant(), 50.0);

    const struct
    {
        int exame;
        float fator;
    } cases[] = {{1, 1.25f}, {2, 0.0f}, {3, 0.0f}};
    for (const auto& c : cases) {
        // Resetting to 9.0 before each call keeps a value left from the previous case from
        // passing. FindKey puts the cursor on the exam, and the expected factors are 70 / 56 =
        // 1.25 for exam 1, and 0 for exam 2 (no lean weight) and exam 3 (no ideal weight).
        form.FatorPesoIdeal = 9.0f;
        ASSERT_TRUE(m_table->FindKey({c.exame}));
        form.AtualizaFatorPesoIdeal(m_table);
        EXPECT_FLOAT_EQ(form.FatorPesoIdeal, c.fator) << "exam " << c.exame;
    }
}

TEST_F(ComposicaoDb, FactorIsKeptWhenThereIsNoRowToReadFrom)
{
    TpFrmComposicao form;
    // A null table, a closed table and an open table with no rows all leave the factor as it was,
    // unlike a row with a missing weight, which sets it to 0.
    form.FatorPesoIdeal = 1.5f;
    form.AtualizaFatorPesoIdeal(nullptr);
    form.AtualizaFatorPesoIdeal(m_table); // closed
    m_table->Open();
    form.AtualizaFatorPesoIdeal(m_table); // empty
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 1.5f);
}

// The data module's composition table replaced, for the length of a test, by the test's own.
class DataModuleWithTable
{
public:
    // Keeps the global pDataModule, swaps the test's table into a module of its own, and points
    // the global at that module.
    explicit DataModuleWithTable(TTable* table) : m_saved(pDataModule)
    {
        m_original = m_module.pTableComposicoes;
        m_module.pTableComposicoes = table;
        pDataModule = &m_module;
    }
    // The destructor body runs before m_module is destroyed, so the module gets its own
    // composition table back first, and the global is pointed back at the saved module, never left
    // on a destroyed member.
    ~DataModuleWithTable()
    {
        m_module.pTableComposicoes = m_original;
        pDataModule = m_saved;
    }

private:
    TpDataModule* m_saved;
    TpDataModule m_module;
    TTable* m_original;
};

TEST_F(ComposicaoDb, ExitHandlerActsOnlyWhenTheEditIsMarkedModified)
{
    addRow(1, 66.0, 55.0);
    // The module is declared before the form, so the form is destroyed first, while the global
    // still points at this module.
    DataModuleWithTable module(m_table);
    TpFrmComposicao form;

    form.FatorPesoIdeal = 3.0f;
    // Without the modified mark, leaving the edit does nothing and 3.0 stays.
    form.pDBEditPesoIdealExit(nullptr);
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 3.0f);

    // What the main window does after it opens a saved evaluation.
    form.pDBEditPesoIdeal->setModified(true);
    form.pDBEditPesoIdealExit(nullptr);
    // With the mark set, the handler reads the current row of the composition table reached
    // through pDataModule, here 66 / 55 = 1.2. It then clears the mark, so a second exit would
    // change nothing.
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 1.2f);
    EXPECT_FALSE(form.pDBEditPesoIdeal->isModified());
}

TEST_F(ComposicaoDb, ExitHandlerWithoutDataModuleOnlyClearsTheMark)
{
    TpDataModule* saved = pDataModule;
    pDataModule = nullptr;
    TpFrmComposicao form;
    form.FatorPesoIdeal = 3.0f;
    form.pDBEditPesoIdeal->setModified(true);
    // With no data module the factor is left alone but the mark is still cleared; the global is
    // restored afterwards for later tests.
    form.pDBEditPesoIdealExit(nullptr);
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 3.0f);
    EXPECT_FALSE(form.pDBEditPesoIdeal->isModified());
    pDataModule = saved;
}

TEST_F(ComposicaoDb, LeavingTheEditAfterTypingUsesTheTypedWeight)
{
    addRow(1, 66.0, 50.0);
    DataModuleWithTable module(m_table);
    // The edit is bound to the PesoIdeal field of the test's table through this data source.
    // Because the source is declared before the form, it outlives the edit that uses it.
    TDataSource source;
    source.SetDataSet(m_table);

    TpFrmComposicao form;
    form.pDBEditPesoIdeal->SetDataSource(&source);
    form.pDBEditPesoIdeal->SetDataField(QStringLiteral("PesoIdeal"));
    form.show();
    // The form is made active and the edit focused, so that moving the focus away below gives a
    // real focus-out, the same path as a user tabbing out.
    QApplication::setActiveWindow(&form);
    form.pDBEditPesoIdeal->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.pDBEditPesoIdeal->hasFocus());

    form.pDBEditPesoIdeal->selectAll();
    // selectAll makes the typed "75" replace 66 instead of adding to it. Moving the focus to the
    // formula combo runs the exit, which writes 75 into the field and sets the factor to 75 / 50 =
    // 1.5.
    QTest::keyClicks(form.pDBEditPesoIdeal, "75");
    form.pDBLookupComboBoxFormula->setFocus(Qt::TabFocusReason);

    EXPECT_DOUBLE_EQ(m_table->FieldByName(QStringLiteral("PesoIdeal"))->AsFloat(), 75.0);
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 1.5f);
    EXPECT_FALSE(form.pDBEditPesoIdeal->isModified());

    // Passing through without typing leaves the factor alone.
    form.FatorPesoIdeal = 7.0f;
    form.pDBEditPesoIdeal->setFocus(Qt::TabFocusReason);
    form.pDBLookupComboBoxFormula->setFocus(Qt::TabFocusReason);
    EXPECT_FLOAT_EQ(form.FatorPesoIdeal, 7.0f);
    // Ends any pending edit of the row before TearDown deletes the table.
    m_table->Cancel();
}

// --- the other forms ----------------------------------------------------------------------

TEST(FrmPerimetria, EvolutionChartCanBeEmptiedSeriesBySeries)
{
    TpFrmPerimetria form;
    QChart* chart = form.pChartEvolucaoPerimetria->chart();
    ASSERT_NE(chart, nullptr);
    // The chart starts with its legend hidden.
    EXPECT_FALSE(chart->legend()->isVisible());
    for (int i = 0; i < 3; ++i)
        chart->addSeries(new QBarSeries);
    while (!chart->series().isEmpty()) {
        // A removed series is the caller's again.
        QAbstractSeries* s = chart->series().first();
        chart->removeSeries(s);
        delete s;
    }
    EXPECT_TRUE(chart->series().isEmpty());
}

TEST(FrmPerimetria, ShowingClearsMedidasAlteradas)
{
    TpFrmPerimetria form;
    form.MedidasAlteradas = true;
    // Each show clears the flag, as it does on the composition form.
    form.show();
    EXPECT_FALSE(form.MedidasAlteradas);
}

// The measure grids show their mean column without a horizontal scroll bar.
TEST(ModuleForms, TheMeasureGridsShowEveryColumn)
{
    TpFrmPerimetria perimetria;
    TpFrmSomatotipo somatotipo;
    for (QDialog* form : {static_cast<QDialog*>(&perimetria), static_cast<QDialog*>(&somatotipo)}) {
        // Each form is shown and events are processed so the grid has its final layout and column
        // widths before the scroll bar's range is read. A maximum of 0 means no column is hidden
        // to the side. Each form is hidden before the next one is checked.
        form->show();
        QCoreApplication::processEvents();
        const auto* grade = form->findChild<TDBGridZAV*>();
        ASSERT_NE(grade, nullptr) << form->objectName().toStdString();
        EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0) << form->objectName().toStdString();
        form->hide();
    }
}

TEST(FrmSomatotipo, OwnsACalculatingSomatotype)
{
    // Made on the heap so it can be deleted in mid-test. The QPointer nulls itself when the object
    // it watches is destroyed, which shows that the named child found by findChild goes with the
    // form.
    auto* form = new TpFrmSomatotipo;
    QPointer<TSomatotipo> calc = form->pSomatotipo;
    ASSERT_FALSE(calc.isNull());
    EXPECT_EQ(form->findChild<TSomatotipo*>("pSomatotipo"), calc.data());
    EXPECT_TRUE(calc->CalculoAutomatico());
    form->MedidasAlteradas = true;
    form->show();
    EXPECT_FALSE(form->MedidasAlteradas);
    delete form;
    EXPECT_TRUE(calc.isNull());
}

TEST(FrmIntegrado, DefectPagesPhotoPanelAndThumbnails)
{
    TpFrmIntegrado form;
    // The four defect tabs must appear in this order and with these titles. Once shown, the photo
    // panel must be 320 x 240; a new form has an empty image list and the photo flag false, and
    // every thumbnail scales its picture. AtualizaDefeitos must also run with nothing loaded.
    ASSERT_EQ(form.pPageControlDefeitos->count(), 4);
    const QWidget* pages[] = {form.pTabSheet1, form.pTabSheet2, form.pTabSheet3, form.pTabSheet4};
    const char* titles[] = {"Anterior", "Lateral Esquerda", "Posterior", "Lateral Direita"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.pPageControlDefeitos->widget(i), pages[i]);
        EXPECT_EQ(form.pPageControlDefeitos->tabText(i), titles[i]);
    }
    form.show();
    EXPECT_EQ(form.pPanelMostraImagem->size(), QSize(320, 240));
    EXPECT_TRUE(form.pImageList.isEmpty());
    EXPECT_FALSE(form.FotosAlteradas);
    for (QLabel* thumb : {form.pImage1, form.pImage2, form.pImage3, form.pImage4})
        EXPECT_TRUE(thumb->hasScaledContents());
    form.AtualizaDefeitos();
}

TEST(ModuleForms, PlaceholdersRunWithoutAnEvaluation)
{
    // Both classification routines must run with no evaluation open; getting to the end without a
    // crash is the pass.
    TpFrmResistencia resistencia;
    resistencia.ClassificaResistencia();
    TpFrmFlexSA flexSA;
    flexSA.ClassificaFlexibilidade();
    SUCCEED();
}

} // namespace
