// The print-selection dialog: each box from the remembered choice and the evaluation's data, a
// click kept in the configuration at once and written only after OK, and the job run by OK,
// to a PDF file asked for when there is no printer to print on.
#include "ArquivosHostis.h"
#include "FrmImprimir.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "RelatorioFixture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QSettings>

using namespace relatorio;

namespace {

TSecao secaoDe(const char* valor)
{
    for (const TDefinicaoDeSecao& d : SecoesDoRelatorio())
        if (QLatin1String(d.Valor) == QLatin1String(valor))
            return d.Secao;
    ADD_FAILURE() << "no section " << valor;
    return TSecao::Carteira;
}

class ImprimirTest : public RelatorioTest
{
protected:
    void SetUp() override
    {
        RelatorioTest::SetUp();
        if (IsSkipped())
            return;
        abre();
        dialogo = std::make_unique<TpFrmImprimir>();
    }
    void TearDown() override
    {
        dialogo.reset();
        RelatorioTest::TearDown();
    }
    QCheckBox* caixa(const char* valor) const { return dialogo->CaixaDaSecao(QLatin1String(valor)); }
    // The remembered choice as the settings store holds it.
    static bool gravada(const char* valor)
    {
        QSettings s(QStringLiteral("Dornvell"), QStringLiteral("iNUSKKelvano"));
        return s.value(QStringLiteral("Impressao Geral/") + QLatin1String(valor)).toBool();
    }

    std::unique_ptr<TpFrmImprimir> dialogo;
};

// Every section has its box; with every choice remembered, a box shows ticked exactly when the
// section has no availability flag or its flag is set.
TEST_F(ImprimirTest, BoxesShowTheRememberedChoiceWhereTheEvaluationHasTheData)
{
    const struct
    {
        const char* valor;
        bool TpFrmImprimir::*possui; // nullptr: always the remembered choice
    } caixas[] = {
        {"Laudo", &TpFrmImprimir::bPossuiLaudo},
        {"Anamnese", nullptr},
        {"ParQ", nullptr},
        {"ResultadoComposicao", &TpFrmImprimir::bPossuiComposicao},
        {"Evolucao", nullptr},
        {"Parametros", &TpFrmImprimir::bPossuiParametros},
        {"Carteira", nullptr},
        {"ProjecaoComp", &TpFrmImprimir::bPossuiPrescricao},
        {"ResultadoResistencia", nullptr},
        {"Somatotipo", &TpFrmImprimir::bPossuiSomatotipo},
        {"FlexSA", nullptr},
        {"Perimetria", &TpFrmImprimir::bPossuiPerimetria},
        {"EvolucaoPerimetria", &TpFrmImprimir::bPossuiPerimetria},
        {"Postural", &TpFrmImprimir::bPossuiPostural},
        {"ResultadosVO2", &TpFrmImprimir::bPossuiResultadosVO2},
        {"RegistrosVO2", &TpFrmImprimir::bPossuiRegistrosVO2},
        {"GraficosVO2", &TpFrmImprimir::bPossuiRegistrosVO2},
        {"FlexAngulos", &TpFrmImprimir::bPossuiFlexAngulos},
        {"IntervClass", nullptr},
        {"Periodizacao", &TpFrmImprimir::bPossuiPeriodizacao},
    };
    ASSERT_EQ(std::size(caixas), size_t(kNumeroDeSecoes));
    for (const auto& c : caixas)
        PreferenciasDoRelatorio().Escolher(QLatin1String(c.valor), true);
    for (const bool comDados : {false, true}) {
        SCOPED_TRACE(comDados ? "with data" : "without data");
        TpFrmImprimir d;
        for (const auto& c : caixas)
            if (c.possui)
                d.*c.possui = comDados;
        d.show();
        ASSERT_NE(pFrmCentralDeImpressao, nullptr);
        for (const auto& c : caixas) {
            QCheckBox* b = d.CaixaDaSecao(QLatin1String(c.valor));
            ASSERT_NE(b, nullptr) << c.valor;
            EXPECT_TRUE(b->isEnabled()) << c.valor;
            EXPECT_EQ(b->isChecked(), comDados || !c.possui) << c.valor;
            EXPECT_EQ(pFrmCentralDeImpressao->Secao(secaoDe(c.valor)), b->isChecked()) << c.valor;
            // The remembered value itself is not changed by showing.
            EXPECT_TRUE(PreferenciasDoRelatorio().Escolha(QLatin1String(c.valor))) << c.valor;
        }
        EXPECT_FALSE(d.bConfigAlterada);
        d.reject();
        EXPECT_EQ(pFrmCentralDeImpressao, nullptr);
    }
}

// An evaluation without comments opens with the comments unticked; ticking them anyway is
// allowed, and the choice is kept at once, but written only by OK.
TEST_F(ImprimirTest, ClicksAreKeptAtOnceAndWrittenOnlyAfterOk)
{
    cfg.ImprimirLaudo = true;
    dialogo->bPossuiLaudo = false;
    dialogo->show();
    EXPECT_FALSE(caixa("Laudo")->isChecked());
    EXPECT_TRUE(cfg.ImprimirLaudo);
    caixa("Anamnese")->click();
    EXPECT_TRUE(cfg.ImprimirAnamnese);
    EXPECT_TRUE(pFrmCentralDeImpressao->Secao(TSecao::Anamnese));
    EXPECT_TRUE(dialogo->bConfigAlterada);
    // Cancel keeps the click in memory and writes nothing.
    dialogo->findChild<QPushButton*>(QStringLiteral("pBotaoCancelar"))->click();
    EXPECT_EQ(dialogo->result(), int(mrCancel));
    EXPECT_TRUE(cfg.ImprimirAnamnese);
    EXPECT_FALSE(gravada("Anamnese"));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // The next opening shows it; two clicks back to where it was still count as a change, and
    // OK writes the configuration.
    dialogo = std::make_unique<TpFrmImprimir>();
    dialogo->show();
    EXPECT_TRUE(caixa("Anamnese")->isChecked());
    caixa("ParQ")->click();
    caixa("ParQ")->click();
    EXPECT_TRUE(dialogo->bConfigAlterada);
    MessageRecorder mensagens;
    dialogo->findChild<QPushButton*>(QStringLiteral("pBotaoOk"))->click();
    EXPECT_EQ(dialogo->result(), int(mrOk));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_TRUE(gravada("Anamnese"));
    EXPECT_TRUE(gravada("Laudo"));
    EXPECT_FALSE(gravada("ParQ"));
    EXPECT_EQ(pFrmCentralDeImpressao, nullptr);
    // OK printed the anamnesis.
    EXPECT_TRUE(paginas().value(0).contains(QStringLiteral("Tabagismo")));
}

TEST_F(ImprimirTest, OkWithNothingTickedPrintsNothing)
{
    dialogo->show();
    for (QCheckBox* b : dialogo->findChildren<QCheckBox*>())
        if (b->isChecked())
            b->click();
    MessageRecorder mensagens;
    dialogo->pBotaoOkClick();
    EXPECT_EQ(dialogo->result(), int(mrOk));
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// With no printer to print on, OK asks where the PDF goes; without an answer nothing prints and
// the dialog stays for another try.
TEST_F(ImprimirTest, WithoutAPrinterOkAsksForThePdfFile)
{
    if (Printer().Installed())
        GTEST_SKIP() << "a printer is installed here";
    Printer().SetOutputFileName(QString());
    dialogo->show();
    if (!caixa("Anamnese")->isChecked())
        caixa("Anamnese")->click();
    MessageRecorder mensagens({mrCancel});
    dialogo->pBotaoOkClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pSaveDialogPdf"));
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_NE(pFrmCentralDeImpressao, nullptr);

    const QString escolhido = dir.file(QStringLiteral("escolhido.pdf"));
    mensagens.answer([&](const MessageRecord& r) {
        auto* d = static_cast<QFileDialog*>(r.dialog);
        // The suggestion: the person's name and the evaluation's date.
        EXPECT_TRUE(d->selectedFiles().value(0).endsWith(QStringLiteral("Ana Relatorio 2024-03-10.pdf")))
            << d->selectedFiles().value(0).toStdString();
        d->selectFile(escolhido);
        return int(mrOk);
    });
    {
        UmaskZero umask;
        dialogo->pBotaoOkClick();
    }
    EXPECT_EQ(dialogo->result(), int(mrOk));
    EXPECT_TRUE(QFileInfo::exists(escolhido));
    EXPECT_EQ(ModoDe(escolhido), 0600) << "health data is its owner's only";
    EXPECT_TRUE(Printer().OutputFileName().isEmpty()); // the next report asks again
    pdf = escolhido;
    EXPECT_TRUE(paginas().value(0).contains(QStringLiteral("Tabagismo")));
}

// Every caption shows whole, in Portuguese and in English.
TEST_F(ImprimirTest, EveryCaptionFitsItsBox)
{
    for (const int idioma : {0, 1}) {
        SCOPED_TRACE(idioma ? "English" : "Portuguese");
        dm->pIvDictionary->SetActiveLanguage(idioma);
        EXPECT_EQ(caixa("Laudo")->text(), idioma ? QStringLiteral("Assessment Comments") : QStringLiteral("Comentários da Avaliação"));
        for (const QCheckBox* b : dialogo->findChildren<QCheckBox*>())
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        for (const QGroupBox* g : dialogo->findChildren<QGroupBox*>())
            EXPECT_LE(g->fontMetrics().horizontalAdvance(g->title()) + 16, g->width()) << g->title().toStdString();
    }
    dm->pIvDictionary->SetActiveLanguage(0);
}

// Like every dialog, it opens centred over the window that opened it, away from the screen's centre.
TEST_F(ImprimirTest, OpensCentredOverItsOwner)
{
    QWidget dono;
    dono.setGeometry(90, 60, 560, 460);
    dono.show();
    TpFrmImprimir d(&dono);
    d.show();
    EXPECT_LE((d.frameGeometry().center() - dono.frameGeometry().center()).manhattanLength(), 2);
    d.reject();
}

// The suggested file stays in its folder whatever the person's name holds.
TEST_F(ImprimirTest, SuggestedPdfNameStaysInItsFolder)
{
    const QString pasta = QFileInfo(TpFrmImprimir::ArquivoPdfSugerido()).absolutePath();
    for (const char* nome : {"../../etc/x:y\\z", "..", "/"}) {
        SqlDireto(folder, QStringLiteral("UPDATE Avaliados SET Nome = '%1' WHERE ID = 1;").arg(QLatin1String(nome)));
        dm->pTableAvaliados->Refresh();
        const QFileInfo f(TpFrmImprimir::ArquivoPdfSugerido());
        EXPECT_EQ(f.absolutePath(), pasta) << nome;
        EXPECT_FALSE(f.fileName().startsWith(QLatin1Char('.'))) << nome;
        EXPECT_TRUE(f.fileName().endsWith(QStringLiteral(" 2024-03-10.pdf"))) << f.fileName().toStdString();
    }
}

} // namespace
