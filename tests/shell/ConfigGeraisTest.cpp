// The settings dialog's frame, the page "Geral", the body composition pages and the colours and
// looks, driven headless by their components' names over a real database and settings store.
#include "ArquivosHostis.h"
#include "ConfigGeraisFixture.h"

#include "FrmInfoFormulasVO2.h"
#include "Formats.h"
#include "RadioGroupBox.h"
#include "Shape.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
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

// The language chosen in the list turns every open window at once; Cancel turns them back, OK
// keeps it for the next start.
TEST_F(ConfigGeraisTest, EveryOpenWindowFollowsTheLanguageAndCancelTurnsItBack)
{
    MessageRecorder m;
    TpFrmInfoFormulasVO2 outra;
    outra.show();
    abre();
    const auto textos = [&] {
        QCoreApplication::processEvents();
        return QStringList{form->windowTitle(), achar<QTabWidget>("pPageControlConfig")->tabText(0), outra.windowTitle()};
    };
    const QStringList portugues{QStringLiteral("Ambiente"), QStringLiteral("Geral"), QStringLiteral("Formulas de VO2")};
    const QStringList ingles{QStringLiteral("Environment"), QStringLiteral("General"), QStringLiteral("VO2 Formulas")};
    ASSERT_EQ(textos(), portugues);
    auto* idioma = achar<QComboBox>("pComboBoxIdioma");
    idioma->setCurrentIndex(1);
    EXPECT_EQ(textos(), ingles);
    EXPECT_EQ(pDataModule->pIvDictionary->ActiveLanguage(), 1);
    idioma->setCurrentIndex(0);
    EXPECT_EQ(textos(), portugues);
    idioma->setCurrentIndex(1);
    cancela();
    EXPECT_EQ(textos(), portugues);
    EXPECT_EQ(pDataModule->pIvDictionary->ActiveLanguage(), 0);
    EXPECT_EQ(pConfiguracao->Idioma, 0);

    abre();
    EXPECT_EQ(achar<QComboBox>("pComboBoxIdioma")->currentIndex(), 0);
    achar<QComboBox>("pComboBoxIdioma")->setCurrentIndex(1);
    ok();
    EXPECT_EQ(textos(), ingles);
    reinicia();
    EXPECT_EQ(pConfiguracao->Idioma, 1);
    EXPECT_TRUE(m.records().isEmpty());
}

// The clinic's logo: a picture up to 1024000 bytes replaces the old one, a larger file is refused
// with a message, and a file that is no picture, or a bitmap cut short, leaves the old logo as it
// was.
TEST_F(ConfigGeraisTest, ALogoThatDoesNotLoadLeavesTheOldOne)
{
    const auto bmp = [this](const QString& nome, const QColor& cor, qint64 tamanho = 0) {
        QImage i(40, 16, QImage::Format_RGB32);
        i.fill(cor);
        const QString caminho = dir.file(nome);
        EXPECT_TRUE(i.save(caminho, "BMP"));
        if (tamanho > 0) {
            // Filler after the picture's own bytes: still read as the same picture.
            QFile f(caminho);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            f.resize(tamanho);
        }
        return caminho;
    };
    const QString vermelho = bmp(QStringLiteral("vermelho.bmp"), Qt::red);
    const QString azulNoLimite = bmp(QStringLiteral("azul.bmp"), Qt::blue, 1024000);
    const QString grande = bmp(QStringLiteral("grande.bmp"), Qt::green, 1024001);
    const QString quebrado = dir.file(QStringLiteral("quebrado.bmp"));
    {
        QFile f(quebrado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("BM this is not a picture"));
    }
    // Qt reads it with its missing rows blank.
    const QString cortado = dir.file(QStringLiteral("cortado.bmp"));
    EscreveArquivo(cortado, LeArquivo(vermelho).chopped(40 * 4));
    // A pipe and a device, which would never end a read.
    CanalDeTeste canal(dir.file(QStringLiteral("canal.bmp")));
    const QString zero = dir.file(QStringLiteral("zero.bmp"));
    ASSERT_TRUE(CriaLink(QStringLiteral("/dev/zero"), zero));
    const QString naoComum = QStringLiteral("\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo.");
    const auto logo = [this] {
        return SqlConsulta(folder, QStringLiteral("SELECT length(Logotipo) FROM Usuario")).value(0).toLongLong();
    };
    const auto escolhe = [](MessageRecorder& m, const QString& arquivo) {
        m.answer([arquivo](const MessageRecord& r) {
            auto* d = qobject_cast<QFileDialog*>(r.dialog);
            EXPECT_NE(d, nullptr);
            if (d)
                d->selectFile(arquivo);
            return int(mrOk);
        });
    };

    abre();
    const struct
    {
        const char* caso;
        QString arquivo;
        qint64 tamanho; // of the logo afterwards
        QString mensagem;
    } casos[] = {
        {"a picture", vermelho, QFileInfo(vermelho).size(), {}},
        {"exactly the limit", azulNoLimite, 1024000, {}},
        {"one byte over", grande, 1024000,
         QStringLiteral("Imagem muito grande ! \nO tamanho da imagem não pode ser superior a 1 MegaByte. \nRedimencione a sua imagem e tente novamente")},
        {"not a picture", quebrado, 1024000, {}},
        {"a bitmap cut short", cortado, 1024000, {}},
        {"a pipe", canal.Caminho(), 1024000, naoComum.arg(canal.Caminho())},
        {"a link to a device", zero, 1024000, naoComum.arg(zero)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder m;
        escolhe(m, c.arquivo);
        clica("pBotaoAlterarLogotipoClinica");
        ASSERT_GE(m.count(), 1);
        EXPECT_EQ(m.records().value(1).text, c.mensagem);
        EXPECT_TRUE(achar<QAbstractButton>("pBotaoExcluirLogo")->isEnabled());
        // The logo is written with OK: read it from the row being edited.
        EXPECT_EQ(pDataModule->pTableUsuario->FieldByName(QStringLiteral("Logotipo"))->AsBytes().size(), c.tamanho);
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
    ok();
    EXPECT_EQ(logo(), 1024000);
}

// The target-weight multipliers take digits and one decimal separator; a pasted text that is no
// number gives the old text back; an empty box stores 0.
TEST_F(ConfigGeraisTest, MultipliersTakeNumbersOnly)
{
    MessageRecorder m;
    abre();
    achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar("TabSheet2"));
    achar<QTabWidget>("pPageControlComposicao")->setCurrentWidget(achar("pTabSheetPesoIdeal"));
    auto* e = achar<QLineEdit>("pEditMultiplicadorSedentarioMasc");
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, QStringLiteral("1a.5.,9"));
    EXPECT_EQ(e->text(), QStringLiteral("1") + sep + QStringLiteral("59"));
    // A paste of a text with a letter.
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    e->insert(QStringLiteral("x2"));
    EXPECT_EQ(e->text(), QStringLiteral("1") + sep + QStringLiteral("59"));
    sai(e);
    EXPECT_FLOAT_EQ(pConfiguracao->MultiplicadorSedentarioMasc, 1.59f);
    e->clear();
    sai(e);
    EXPECT_FLOAT_EQ(pConfiguracao->MultiplicadorSedentarioMasc, 0.0f);
    EXPECT_TRUE(m.records().isEmpty());
    cancela();
}

// OK with "Outros" and no method name keeps the dialog open and working; a name lets it close.
TEST_F(ConfigGeraisTest, AnotherMethodNeedsItsName)
{
    abre();
    achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar("TabSheet2"));
    achar<QComboBox>("pComboBoxMetodo")->setCurrentIndex(2);
    auto* nome = achar<QLineEdit>("pEditNomeOutroMetodoComposicaoCorporal");
    EXPECT_TRUE(nome->isEnabled());
    {
        MessageRecorder m;
        ok();
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text, QStringLiteral("O nome do método de cálculo da composição corporal não foi informado."));
        EXPECT_TRUE(aberto());
    }
    {
        // A name the system uses for its own rows is refused on leaving the box.
        MessageRecorder m;
        nome->setText(QStringLiteral("Dobras_Cutaneas_Tipo_Padrao"));
        sai(nome);
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text, QStringLiteral("Este nome é utilizado pelo sistema! Escolha outro nome."));
    }
    MessageRecorder m;
    nome->setText(QStringLiteral("Pesagem hidrostática"));
    ok();
    EXPECT_FALSE(aberto());
    EXPECT_EQ(m.count(), 0);
    reinicia();
    EXPECT_EQ(pConfiguracao->MetodoComposicao, 2);
    EXPECT_EQ(pConfiguracao->OutroMetodo, QStringLiteral("Pesagem hidrostática"));
}

// The posture guide lines: the preview panels take a background that shows the lines, and the
// colours are marked for saving.
TEST_F(ConfigGeraisTest, GuideLinePanelsContrastWithTheirLines)
{
    constexpr int clSilver = 0xC0C0C0, clGray = 0x808080, clWhite = 0xFFFFFF, clRed = 0x0000FF;
    const struct
    {
        const char* caso;
        const char* botao;
        int horz, vert; // the markers before
        int escolhida;
        const char* painel;
        int fundo;
    } casos[] = {
        {"silver horizontal with a grey vertical", "pBotaoCorMarcadorHorz", clRed, clGray, clSilver, "pPanelMarcadores", clWhite},
        {"red horizontal with a silver vertical", "pBotaoCorMarcadorHorz", clGray, clSilver, clRed, "pPanelMarcadores", clGray},
        {"red vertical with a red horizontal", "pBotaoCorMarcadorVert", clRed, clGray, clRed, "pPanelMarcadores", clSilver},
        {"silver symmetrograph", "pBotaoCorSim", clRed, clRed, clSilver, "pPanelSim", clGray},
        {"red symmetrograph", "pBotaoCorSim", clRed, clRed, clRed, "pPanelSim", clSilver},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pConfiguracao->CorMarcadorHorz = c.horz;
        pConfiguracao->CorMarcadorVert = c.vert;
        pConfiguracao->CoresMarcadoresAlteradas = true; // the section is written only when marked
        pConfiguracao->Salvar();
        abre();
        MessageRecorder m;
        m.answer([&c](const MessageRecord& r) {
            if (auto* d = qobject_cast<QColorDialog*>(r.dialog))
                d->setCurrentColor(TShape::ParaQColor(c.escolhida));
            return int(mrOk);
        });
        clica(c.botao);
        EXPECT_EQ(TShape::DeQColor(achar(c.painel)->palette().color(QPalette::Window)), c.fundo);
        EXPECT_TRUE(pConfiguracao->CoresMarcadoresAlteradas);
        cancela();
        form.reset();
    }
}

// The report band colours: right on a shape offers the default colour back, for that shape only;
// the check box's menu restores the colour of the shape last right-clicked. Hatched print turns
// the bar form off without changing it.
TEST_F(ConfigGeraisTest, BandColoursComeBackToTheirDefaults)
{
    pConfiguracao->CorTarjasPrincipais = 0x123456;
    pConfiguracao->CorFonteTarjasPrincipais = 0x654321;
    pConfiguracao->Hachurado = 0;
    pConfiguracao->Gradiente = 1;
    pConfiguracao->Salvar();
    MessageRecorder m;
    abre();
    auto* menu = form->findChild<QMenu*>(QStringLiteral("pPopupCorPadraoTarjas"));
    ASSERT_TRUE(menu);
    auto* recupera = menu->findChild<QAction*>(QStringLiteral("RecuperarCorPadrao1"));
    ASSERT_TRUE(recupera);
    // The check box's menu before any shape was right-clicked: the text colour.
    recupera->trigger();
    EXPECT_EQ(pConfiguracao->CorFonteTarjasPrincipais, 0xFFFFFF);
    EXPECT_EQ(pConfiguracao->CorTarjasPrincipais, 0x123456);
    pConfiguracao->CorFonteTarjasPrincipais = 0x654321;
    QTest::mouseClick(achar<TShape>("pShapeCorTarjas"), Qt::RightButton);
    menu->hide();
    recupera->trigger();
    EXPECT_EQ(pConfiguracao->CorTarjasPrincipais, 0xD1D1D1);
    EXPECT_EQ(achar<TShape>("pShapeCorTarjas")->Cor(), 0xD1D1D1);
    EXPECT_EQ(pConfiguracao->CorFonteTarjasPrincipais, 0x654321);

    auto* tipo = achar<TRadioGroupBox>("pRadioGroupTipoImpressao");
    auto* forma = achar<TRadioGroupBox>("pRadioGroupFormaDaBarra");
    EXPECT_TRUE(forma->isEnabled());
    tipo->Buttons()[1]->click();
    EXPECT_FALSE(forma->isEnabled());
    EXPECT_EQ(pConfiguracao->Gradiente, 1);
    tipo->Buttons()[0]->click();
    EXPECT_TRUE(forma->isEnabled());
    EXPECT_TRUE(m.records().isEmpty());
    cancela();
}

// The two somatochart looks are edited apart; a look whose figure file is missing says so each
// time it is shown and draws the built-in figure, keeping the stored path.
TEST_F(ConfigGeraisTest, SomatochartLooksAreEditedApart)
{
    const QString falta = dir.file(QStringLiteral("nao-existe.bmp"));
    pConfiguracao->SomaLocalEndo[1] = falta;
    pConfiguracao->SomatMostrarCoord[0] = false;
    pConfiguracao->SomatMostrarCoord[1] = false;
    pConfiguracao->Salvar();
    MessageRecorder m;
    abre();
    EXPECT_TRUE(m.records().isEmpty()) << "the screen look has no figure files";
    auto* look = achar<TRadioGroupBox>("pRadioGroupCartaEmEdicao");
    auto* coord = achar<QCheckBox>("pCheckBoxSomaMostrarCoord");
    for (int vez = 0; vez < 2; ++vez) {
        look->Buttons()[1]->click();
        ASSERT_EQ(m.count(), vez + 1);
        EXPECT_EQ(m.last().text, QStringLiteral("Erro ao carregar a figura:\n%1\nO kelvano irá carregar a figura padrão.").arg(falta));
        EXPECT_EQ(m.last().caption, QStringLiteral("Atenção!"));
        look->Buttons()[0]->click();
    }
    look->Buttons()[1]->click();
    coord->click();
    EXPECT_TRUE(pConfiguracao->SomatMostrarCoord[1]);
    look->Buttons()[0]->click();
    EXPECT_FALSE(coord->isChecked());
    EXPECT_FALSE(pConfiguracao->SomatMostrarCoord[0]);
    ok();
    reinicia();
    EXPECT_EQ(pConfiguracao->SomaLocalEndo[1], falta);
    EXPECT_TRUE(pConfiguracao->SomatMostrarCoord[1]);
    EXPECT_FALSE(pConfiguracao->SomatMostrarCoord[0]);
}

// A somatochart figure that is a pipe or a bitmap cut short, picked or stored from before, is
// refused as a figure that does not load; a pipe at once, never opened.
TEST_F(ConfigGeraisTest, AFigureThatIsAPipeOrCutShortIsRefused)
{
    CanalDeTeste canal(dir.file(QStringLiteral("canal.bmp")));
    QImage figura(12, 9, QImage::Format_RGB32);
    figura.fill(Qt::magenta);
    const QString inteira = dir.file(QStringLiteral("inteira.bmp"));
    ASSERT_TRUE(figura.save(inteira, "BMP"));
    const QString cortada = dir.file(QStringLiteral("cortada.bmp"));
    EscreveArquivo(cortada, LeArquivo(inteira).chopped(12 * 4));
    for (const QString& arquivo : {canal.Caminho(), cortada}) {
        SCOPED_TRACE(arquivo.toStdString());
        pConfiguracao->SomaLocalEndo[1] = arquivo;
        pConfiguracao->Salvar();
        MessageRecorder m;
        abre();
        achar<TRadioGroupBox>("pRadioGroupCartaEmEdicao")->Buttons()[1]->click();
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text,
                  QStringLiteral("Erro ao carregar a figura:\n%1\nO kelvano irá carregar a figura padrão.").arg(arquivo));
        m.clear();
        m.answer([arquivo](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(arquivo);
            return int(mrOk);
        });
        clica("SpeedButton3");
        ASSERT_EQ(m.count(), 2); // the dialog, the message
        EXPECT_EQ(m.last().text, QStringLiteral("Erro ao carregar a figura:\n%1").arg(arquivo));
        cancela();
    }
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
}

// OK over a clinic row that another workstation changed since the dialog read it: nothing of
// this one is written over it, the user is told, and the dialog stays open with the row as stored.
TEST_F(ConfigGeraisTest, OkOverAnotherWorkstationsChangeWritesNothingAndStaysOpen)
{
    SqlDireto(folder, QStringLiteral("DELETE FROM Usuario; INSERT INTO Usuario (Nome) VALUES ('Clinica');"));
    pDataModule->pTableUsuario->Refresh();
    abre();
    auto* nome = achar<QLineEdit>("pDBEditNome");
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Clinica daqui"));
    SqlDireto(folder, QStringLiteral("UPDATE Usuario SET Nome = 'Clinica de la'"));
    {
        MessageRecorder m;
        ok();
        ASSERT_EQ(m.count(), 1);
        EXPECT_TRUE(m.last().text.startsWith(QStringLiteral("Outra estação de trabalho alterou estes dados")));
        EXPECT_TRUE(aberto());
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT Nome FROM Usuario")), QStringList{QStringLiteral("Clinica de la")});
    EXPECT_EQ(nome->text(), QStringLiteral("Clinica de la"));
    MessageRecorder m;
    cancela();
    EXPECT_FALSE(aberto());
    EXPECT_TRUE(m.records().isEmpty());
}

// The clinic's row: added when the table has none, edited when it has one; never a second.
TEST_F(ConfigGeraisTest, TheClinicNameIsStoredWhetherOrNotItsRowExists)
{
    const struct
    {
        const char* caso;
        const char* antes;
    } casos[] = {
        {"no row", "DELETE FROM Usuario;"},
        {"one row", "DELETE FROM Usuario; INSERT INTO Usuario (Nome) VALUES ('Antiga');"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        SqlDireto(folder, QString::fromLatin1(c.antes));
        pDataModule->pTableUsuario->Refresh();
        abre();
        auto* nome = achar<QLineEdit>("pDBEditNome");
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("Clinica Nova"));
        MessageRecorder m;
        ok();
        EXPECT_EQ(m.count(), 0) << (m.count() ? m.last().text.toStdString() : "");
        EXPECT_FALSE(aberto());
        EXPECT_EQ(linhas(QStringLiteral("SELECT Nome FROM Usuario")), QStringList{QStringLiteral("Clinica Nova")});
    }
}

// The letterhead boxes take only what fits their printed line: the clinic's name in bold 23-pixel
// serif, its address in 9-pixel sans, each on a line of 316 pixels.
TEST_F(ConfigGeraisTest, TheLetterheadBoxesTakeWhatFitsTheirPrintedLine)
{
    const struct
    {
        const char* caixa;
        QStringList familias;
        int pixels;
        bool negrito;
    } casos[] = {
        {"pDBEditNome", {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}, 23, true},
        {"pDBEditEndereco", {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 9, false},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        QFont fonte;
        fonte.setFamilies(c.familias);
        fonte.setPixelSize(c.pixels);
        fonte.setBold(c.negrito);
        const QFontMetrics medida(fonte);
        auto* caixa = achar<QLineEdit>(c.caixa);
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, QString(80, QLatin1Char('m')));
        const QString guardado = caixa->text();
        ASSERT_FALSE(guardado.isEmpty());
        EXPECT_LT(guardado.size(), 80);
        EXPECT_LE(medida.horizontalAdvance(guardado), 316);
        EXPECT_GT(medida.horizontalAdvance(guardado + QLatin1Char('m')), 316);
    }
}

// OK pressed by Enter while a multiplier or a search-zone box still has the focus: what the box
// shows is what is kept.
TEST_F(ConfigGeraisTest, TheBoxBeingEditedCountsOnOk)
{
    const struct
    {
        const char* caixa;
        const char* texto;
        std::function<QString()> guardado;
    } casos[] = {
        {"pEditMultiplicadorAtivoFem", "4", [] { return QString::number(pConfiguracao->MultiplicadorAtivoFem); }},
        {"pEdSedentaryLeft", "33", [] { return QString::number(pConfiguracao->SedentaryLeft); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        ASSERT_NE(c.guardado(), QString::fromLatin1(c.texto));
        abre();
        auto* e = achar<QLineEdit>(c.caixa);
        // Its page shown, as the user has it.
        for (QWidget* w = e; w && w != form.get(); w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                abas->setCurrentWidget(w);
        e->setFocus();
        ASSERT_EQ(form->focusWidget(), e);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(c.texto));
        MessageRecorder m;
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(m.count(), 0) << (m.count() ? m.last().text.toStdString() : "");
        EXPECT_FALSE(aberto());
        reinicia();
        EXPECT_EQ(c.guardado(), QString::fromLatin1(c.texto));
    }
}

} // namespace
