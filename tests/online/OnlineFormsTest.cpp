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
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

std::vector<FormCase> Cases()
{
    return {
        {"pFrmTEOnline", QString::fromUtf8("Teste de Esforço On Line"), Creates(pFrmTEOnline), Reads(pFrmTEOnline),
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
    TpFrmTEOnline form;
    EXPECT_TRUE(form.Pronto);
}

TEST(FrmTEOnline, CarriesTheSettingsFormForItsLifetime)
{
    pFrmConfigOnLine = nullptr;
    auto* form = new TpFrmTEOnline;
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
    TpFrmTEOnline form;
    form.show();
    ASSERT_NE(pFrmConfigOnLine, nullptr);
    pFrmConfigOnLine->show();
    pFrmConfigOnLine->pButtonOK->click();
    EXPECT_EQ(pFrmConfigOnLine->result(), mrOk);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
