// The online-test forms as the main window and the start-up use them: their names, the modal
// result of every way out, the globals that must never dangle, and the settings form that the
// test form carries.
#include "FormularioModal.h"
#include "FrmConfigOnLine.h"
#include "FrmProgramarSensor.h"
#include "FrmTEOnline.h"
#include "MessageService.h"
#include "TVE.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// The online test form loads its frame picture and reports the devices it cannot find while it
// is created: a picture is set in the settings once, and the notices are answered OK.
TpFrmTEOnline* CriaTesteOnLine()
{
    static QTemporaryDir pasta;
    static bool ajustado = false;
    if (!ajustado) {
        const QString moldura = pasta.path() + QStringLiteral("/moldura.jpg");
        QImage img(16, 12, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(moldura, "JPG");
        auto* c = new TpFrmConfigOnLine;
        c->Ajustes.CaminhoMoldura = moldura;
        c->GravarConfiguracao();
        delete c;
        ajustado = true;
    }
    const bool respondia = MessageService::HasResponder();
    if (!respondia)
        MessageService::SetResponder([](const MessageRecord&) { return int(mrOk); });
    pFrmTEOnline = new TpFrmTEOnline;
    if (!respondia)
        MessageService::ClearResponder();
    return pFrmTEOnline;
}

std::vector<FormCase> Cases()
{
    return {
        {"pFrmTEOnline", QString::fromUtf8("Teste de Esforço On Line"), [] { return static_cast<QDialog*>(CriaTesteOnLine()); },
         Reads(pFrmTEOnline),
         {}, {{"pSpeedButtonFim", mrCancel}}},
        {"pFrmVE", QString::fromUtf8("Limiar Ventilatório"), Creates(pFrmVE), Reads(pFrmVE),
         {}, {{"pBotaoOk", mrOk}, {"pBotaoCancelar", mrCancel}}},
        {"pFrmProgSensor", "Programar Sensor", Creates(pFrmProgSensor), Reads(pFrmProgSensor),
         {}, {{"BtOk", mrOk}, {"Button2", mrCancel}}},
        {"pFrmConfigOnLine", QString::fromUtf8("Configuração On Line"), Creates(pFrmConfigOnLine), Reads(pFrmConfigOnLine),
         {}, {{"pButtonOK", mrOk}, {"pButtonCancelar", mrCancel}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Online, FormularioModal, ::testing::ValuesIn(Cases()), NomeDoCaso);

TEST(FrmTEOnline, IsReadyAfterConstruction)
{
    std::unique_ptr<TpFrmTEOnline> form(CriaTesteOnLine());
    EXPECT_TRUE(form->Pronto);
}

TEST(FrmTEOnline, CarriesTheSettingsFormForItsLifetime)
{
    pFrmConfigOnLine = nullptr;
    auto* form = CriaTesteOnLine();
    QPointer<TpFrmConfigOnLine> settings = pFrmConfigOnLine;
    ASSERT_FALSE(settings.isNull());
    EXPECT_EQ(settings->parent(), form);
    EXPECT_FALSE(settings->isVisible());
    delete form;
    EXPECT_TRUE(settings.isNull());
    EXPECT_EQ(pFrmConfigOnLine, nullptr);
}

TEST(FrmTEOnline, SettingsFormClosesWithoutClosingTheTest)
{
    std::unique_ptr<TpFrmTEOnline> form(CriaTesteOnLine());
    form->show();
    ASSERT_NE(pFrmConfigOnLine, nullptr);
    pFrmConfigOnLine->show();
    pFrmConfigOnLine->pButtonOK->click();
    EXPECT_EQ(pFrmConfigOnLine->result(), mrOk);
    EXPECT_TRUE(form->isVisible());
}

} // namespace
