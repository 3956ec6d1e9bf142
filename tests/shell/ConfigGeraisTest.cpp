// The settings dialog's frame, the page "Geral", the body composition pages and the colours and
// looks, driven headless by their components' names over a real database and settings store.
#include "ConfigGeraisFixture.h"

#include "FrmInfoFormulasVO2.h"
#include "Formats.h"
#include "RadioGroupBox.h"
#include "Shape.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ConfigGeraisTest : public ConfigGeraisFixture
{
protected:
    // The store as after a first run that saved the whole configuration once, with formulas
    // that the installed lists hold.
    void SetUp() override
    {
        ConfigGeraisFixture::SetUp();
        pConfiguracao->FormulaComposicao = 1;
        pConfiguracao->FormulaPesoOsseo = 0;
        pConfiguracao->FormulaPesoResidual = 0;
        pConfiguracao->Salvar();
    }
};

TEST_F(ConfigGeraisTest, OpensAndClosesWithCancel)
{
    MessageRecorder m;
    abre();
    EXPECT_TRUE(aberto());
    cancela();
    EXPECT_FALSE(aberto());
    for (const auto& r : m.records())
        ADD_FAILURE() << r.text.toStdString();
}

// What the controls show is what is stored, whatever the configuration held in memory before
// the dialog opened; OK then writes back exactly that.
TEST_F(ConfigGeraisTest, TheControlsShowTheStoredValuesAndOkWritesNothingElse)
{
    MessageRecorder m;
    const QStringList antes = registro();
    const TConfiguracao guardada = *pConfiguracao;
    // Changes in memory that never reached the store.
    pConfiguracao->UnidadeDeMedida = 1 - guardada.UnidadeDeMedida;
    pConfiguracao->TipoGraficoPadrao = 1 - guardada.TipoGraficoPadrao;
    pConfiguracao->Hachurado = 1 - guardada.Hachurado;
    pConfiguracao->SomatMostrarCoord[0] = !guardada.SomatMostrarCoord[0];
    pConfiguracao->SedentaryLeft = guardada.SedentaryLeft + 7;
    pConfiguracao->MultiplicadorAtivoFem = 3.5f;
    pConfiguracao->TipoClassAptCardio = 0;
    pConfiguracao->FormulaComposicao = 0;

    abre();
    EXPECT_EQ(achar<TRadioGroupBox>("pRgMedidas")->ItemIndex(), guardada.UnidadeDeMedida);
    EXPECT_EQ(achar<TRadioGroupBox>("pRadioGroupTipoDeGrafico")->ItemIndex(), guardada.TipoGraficoPadrao);
    EXPECT_EQ(achar<TRadioGroupBox>("pRadioGroupTipoImpressao")->ItemIndex(), guardada.Hachurado);
    EXPECT_EQ(achar<QCheckBox>("pCheckBoxSomaMostrarCoord")->isChecked(), guardada.SomatMostrarCoord[0]);
    EXPECT_EQ(achar<QLineEdit>("pEdSedentaryLeft")->text(), QString::number(guardada.SedentaryLeft));
    EXPECT_EQ(achar<QLineEdit>("pEditMultiplicadorAtivoFem")->text(), FormatFloat(QStringLiteral("0.00"), guardada.MultiplicadorAtivoFem));
    EXPECT_TRUE(achar<QAbstractButton>("pRadioScore")->isChecked());
    EXPECT_EQ(achar<QComboBox>("pComboBoxFormulaPadrao")->currentIndex(), 1);
    ok();
    EXPECT_FALSE(aberto());
    EXPECT_EQ(registro(), antes);
    EXPECT_TRUE(m.records().isEmpty());
}

// A formula position past the end of its list shows the first formula; the store is not touched
// until OK, and Cancel leaves it as it was.
TEST_F(ConfigGeraisTest, OpeningTheDialogStoresNothing)
{
    MessageRecorder m;
    pConfiguracao->FormulaComposicao = 999;
    pConfiguracao->FormulaPesoOsseo = 998;
    pConfiguracao->Salvar();
    const QStringList antes = registro();

    abre();
    EXPECT_EQ(achar<QComboBox>("pComboBoxFormulaPadrao")->currentIndex(), 0);
    EXPECT_EQ(achar<QComboBox>("pComboBoxPesoOsseoPadrao")->currentIndex(), 0);
    EXPECT_EQ(registro(), antes) << "nothing is written while the dialog opens";
    cancela();
    EXPECT_EQ(registro(), antes);
    EXPECT_EQ(pConfiguracao->FormulaComposicao, 999) << "Cancel reloads what is stored";

    abre();
    ok();
    reinicia();
    EXPECT_EQ(pConfiguracao->FormulaComposicao, 0);
    EXPECT_EQ(pConfiguracao->FormulaPesoOsseo, 0);
}

// A user's walk: one change on every page, OK, the program restarted: each change is there.
// The same changes again, Cancel, restarted: none of them is there.
TEST_F(ConfigGeraisTest, EveryPageKeepsItsChangeOnOkAndLosesItOnCancel)
{
    const auto radio = [this](const char* grupo) {
        auto* g = achar<TRadioGroupBox>(grupo);
        g->Buttons()[(g->ItemIndex() + 1) % g->ItemCount()]->click();
    };
    const auto cor = [this](MessageRecorder& m, const std::function<void()>& abreCor) {
        m.answer([](const MessageRecord& r) {
            auto* d = qobject_cast<QColorDialog*>(r.dialog);
            EXPECT_NE(d, nullptr) << r.dialogName.toStdString();
            if (d)
                d->setCurrentColor(QColor(QRgb(~d->currentColor().rgb() & 0xFFFFFF)));
            return int(mrOk);
        });
        abreCor();
    };
    const auto pagina = [this](const char* nome) {
        auto* p = achar<QWidget>(nome);
        for (QWidget* w = p; w && w != form.get(); w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                abas->setCurrentWidget(w);
    };
    const auto texto = [this](const char* edit, const QString& acrescimo) {
        auto* e = achar<QLineEdit>(edit);
        e->setFocus();
        e->end(false);
        QTest::keyClicks(e, acrescimo);
        sai(e);
    };
    using Leitura = std::function<QString()>;
    const auto cfg = [](auto campo) -> Leitura { return [campo] { return QVariant(campo(*pConfiguracao)).toString(); }; };
    const struct
    {
        const char* caso;
        const char* pagina;
        std::function<void(MessageRecorder&)> muda;
        Leitura guardado;
    } casos[] = {
        {"clinic name", "pTabSheetUsuario", [&](MessageRecorder&) { texto("pDBEditNome", QStringLiteral("X")); },
         [this] { return linhas(QStringLiteral("SELECT Nome FROM Usuario")).join(QLatin1Char(';')); }},
        {"units", "pTabSheetUsuario", [&](MessageRecorder&) { radio("pRgMedidas"); }, cfg([](const TConfiguracao& c) { return c.UnidadeDeMedida; })},
        {"power units", "pTabSheetUsuario", [&](MessageRecorder&) { radio("pRgPotencia"); },
         cfg([](const TConfiguracao& c) { return c.UnidadeDePotencia; })},
        {"band colour", "pTabSheetUsuario",
         [&](MessageRecorder& m) { cor(m, [&] { QTest::mouseClick(achar<TShape>("pShapeCorTarjas"), Qt::LeftButton); }); },
         cfg([](const TConfiguracao& c) { return c.CorTarjasPrincipais; })},
        {"chart kind", "pTabSheetConfiguracoesGerais", [&](MessageRecorder&) { radio("pRadioGroupTipoDeGrafico"); },
         cfg([](const TConfiguracao& c) { return c.TipoGraficoPadrao; })},
        {"fractioning", "pTabSheetConfiguracoesGerais", [&](MessageRecorder&) { radio("pRadioGroupFracionamento"); },
         cfg([](const TConfiguracao& c) { return c.MetodoFracionamento; })},
        {"formula chosen by the system", "pTabSheetConfiguracoesGerais",
         [&](MessageRecorder&) { achar<QCheckBox>("pCheckBoxSelecionaFormula")->click(); },
         cfg([](const TConfiguracao& c) { return c.SelecionaFormula; })},
        {"multiplier", "pTabSheetPesoIdeal", [&](MessageRecorder&) { texto("pEditMultiplicadorAtivoFem", QStringLiteral("5")); },
         cfg([](const TConfiguracao& c) { return c.MultiplicadorAtivoFem; })},
        {"print kind", "TabSheet1", [&](MessageRecorder&) { radio("pRadioGroupTipoImpressao"); },
         cfg([](const TConfiguracao& c) { return c.Hachurado; })},
        {"fat bar colour", "TabSheet1",
         [&](MessageRecorder& m) { cor(m, [&] { QTest::mouseClick(achar<TShape>("pShapeCorBarraPesoGordo"), Qt::LeftButton); }); },
         cfg([](const TConfiguracao& c) { return c.CorPesoGordo; })},
        {"perimeters", "TabSheet7",
         [&](MessageRecorder&) {
             auto* g = achar<QAbstractItemView>("pDBGridVariaveis");
             g->selectionModel()->select(g->model()->index(g->model()->rowCount() - 1, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
             clica("pBotaoAdicionarPerimetros");
         },
         [this] { return linhas(QStringLiteral("SELECT Nome, Ordem FROM ConfiguraPerimetros ORDER BY Ordem")).join(QLatin1Char(';')); }},
        {"posture group name", "pTabSheetProtocoloPostural", [&](MessageRecorder&) { texto("pDBEditNomeGrupo1", QStringLiteral("Z")); },
         [this] { return linhas(QStringLiteral("SELECT NomeG1 FROM ProtocoloVisual")).join(QLatin1Char(';')); }},
        {"symmetrograph colour", "TabSheet8", [&](MessageRecorder& m) { cor(m, [&] { clica("pBotaoCorSim"); }); },
         cfg([](const TConfiguracao& c) { return c.CorSim; })},
        {"fitness classification", "TabSheet5",
         [&](MessageRecorder&) { clica(achar<QAbstractButton>("pRadioAHA")->isChecked() ? "pRadioLA" : "pRadioAHA"); },
         cfg([](const TConfiguracao& c) { return c.TipoClassAptCardio; })},
        {"stages printed", "TabSheet5",
         [&](MessageRecorder&) {
             clica(achar<QAbstractButton>("pRadioEstagiosTodos")->isChecked() ? "pRadioEstagiosRegistrados" : "pRadioEstagiosTodos");
         },
         cfg([](const TConfiguracao& c) { return c.VerEstagios; })},
        {"somatochart coordinates", "TabSheet9", [&](MessageRecorder&) { achar<QCheckBox>("pCheckBoxSomaMostrarCoord")->click(); },
         cfg([](const TConfiguracao& c) { return c.SomatMostrarCoord[0]; })},
        {"somatochart border", "TabSheet9",
         [&](MessageRecorder& m) { cor(m, [&] { QTest::mouseClick(achar<TShape>("pShapeSomaCorBorda"), Qt::LeftButton); }); },
         cfg([](const TConfiguracao& c) { return c.SomaCorBorda[0]; })},
        {"joint reference", "TabSheet10",
         [&](MessageRecorder&) {
             achar<QAbstractButton>("pSpeedButtonRef")->click();
             texto("pDBEditRef", QStringLiteral("R"));
         },
         [this] { return linhas(QStringLiteral("SELECT Referencia FROM Articulacoes ORDER BY Ordem LIMIT 1")).join(QLatin1Char(';')); }},
        {"search zone", "TabSheet11", [&](MessageRecorder&) { texto("pEdSedentaryLeft", QStringLiteral("1")); },
         cfg([](const TConfiguracao& c) { return c.SedentaryLeft; })},
    };

    QStringList inicio;
    for (const auto& c : casos)
        inicio << c.guardado();
    // Changed and kept.
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pagina(c.pagina);
        MessageRecorder m;
        c.muda(m);
        for (const auto& r : m.records())
            if (!r.dialog)
                ADD_FAILURE() << "message: " << r.text.toStdString();
    }
    {
        MessageRecorder m;
        ok();
        EXPECT_EQ(m.count(), 0);
    }
    ASSERT_FALSE(aberto());
    reinicia();
    QStringList depois;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].caso);
        depois << casos[i].guardado();
        EXPECT_NE(depois[i], inicio[i]);
    }
    // Changed again and dropped.
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pagina(c.pagina);
        MessageRecorder m;
        c.muda(m);
    }
    {
        MessageRecorder m;
        cancela();
        EXPECT_EQ(m.count(), 0);
    }
    ASSERT_FALSE(aberto());
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(casos[i].guardado(), depois[i]) << casos[i].caso << " (before the restart)";
    reinicia();
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(casos[i].guardado(), depois[i]) << casos[i].caso;
}

} // namespace
