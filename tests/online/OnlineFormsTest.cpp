// The online-test forms as the main window and the start-up use them: their names, the modal
// result of every way out, the globals that must never dangle, and the settings form that the
// test form carries.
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

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct FormCase
{
    const char* objectName;
    QString title;
    std::function<QDialog*()> create; // into the form's global
    std::function<QDialog*()> global;
    QList<std::pair<QString, int>> buttons; // button object name, modal result
};

template<typename T> std::function<QDialog*()> Creates(T*& global)
{
    return [&global] {
        global = new T;
        return global;
    };
}

template<typename T> std::function<QDialog*()> Reads(T*& global)
{
    return [&global]() -> QDialog* { return global; };
}

std::vector<FormCase> Cases()
{
    return {
        {"pFrmTEOnline", QString::fromUtf8("Teste de Esforço On Line"), Creates(pFrmTEOnline), Reads(pFrmTEOnline),
         {{"pSpeedButtonFim", mrCancel}}},
        {"pFrmVE", QString::fromUtf8("Limiar Ventilatório"), Creates(pFrmVE), Reads(pFrmVE),
         {{"pBotaoOk", mrOk}, {"pBotaoCancelar", mrCancel}}},
        {"pFrmProgSensor", "Programar Sensor", Creates(pFrmProgSensor), Reads(pFrmProgSensor),
         {{"BtOk", mrOk}, {"Button2", mrCancel}}},
        {"pFrmConfigOnLine", QString::fromUtf8("Configuração On Line"), Creates(pFrmConfigOnLine), Reads(pFrmConfigOnLine),
         {{"pButtonOK", mrOk}, {"pButtonCancelar", mrCancel}}},
    };
}

class OnlineForm : public ::testing::TestWithParam<FormCase>
{
protected:
    std::unique_ptr<QDialog> make() { return std::unique_ptr<QDialog>(GetParam().create()); }
};

TEST_P(OnlineForm, HasItsNameAndTitle)
{
    auto form = make();
    EXPECT_EQ(form->objectName(), QString::fromLatin1(GetParam().objectName));
    EXPECT_EQ(form->windowTitle(), GetParam().title);
}

TEST_P(OnlineForm, EveryButtonClosesWithItsResult)
{
    for (const auto& [name, result] : GetParam().buttons) {
        SCOPED_TRACE(name.toStdString());
        auto form = make();
        form->setResult(mrNone);
        form->show();
        auto* button = form->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().isEmpty());
        button->click();
        EXPECT_EQ(form->result(), result);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_P(OnlineForm, CloseBoxEscAndRejectCancel)
{
    const std::function<void(QDialog*)> ways[] = {
        [](QDialog* f) { f->reject(); },
        [](QDialog* f) { f->close(); },
        [](QDialog* f) { QTest::keyClick(f, Qt::Key_Escape); },
    };
    for (const auto& way : ways) {
        auto form = make();
        form->setResult(mrNone);
        form->show();
        way(form.get());
        EXPECT_EQ(form->result(), mrCancel);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_P(OnlineForm, ReturnKeyDoesNotCloseTheForm)
{
    auto form = make();
    form->show();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
}

TEST_P(OnlineForm, GlobalIsClearedWhenTheFormIsFreed)
{
    QDialog* form = GetParam().create();
    EXPECT_EQ(GetParam().global(), form);
    delete form;
    EXPECT_EQ(GetParam().global(), nullptr);
}

// Test lists name a case by its form, not by its bytes.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.objectName;
}

INSTANTIATE_TEST_SUITE_P(Online, OnlineForm, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.objectName); });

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
