#pragma once
// What every modal form of the program must do as the main window uses it: carry its name, title
// and the members other units reach, close with the modal result of each way out, and never leave
// its global dangling. A test binary lists its forms and instantiates FormularioModal on them.
#include "MessageService.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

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
    QStringList members;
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

// Test lists name a case by its form, not by its bytes.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.objectName;
}

std::string NomeDoCaso(const ::testing::TestParamInfo<FormCase>& info)
{
    return std::string(info.param.objectName);
}

class FormularioModal : public ::testing::TestWithParam<FormCase>
{
protected:
    std::unique_ptr<QDialog> make() { return std::unique_ptr<QDialog>(GetParam().create()); }
};

TEST_P(FormularioModal, HasItsNameTitleAndMembers)
{
    auto form = make();
    EXPECT_EQ(form->objectName(), QString::fromLatin1(GetParam().objectName));
    EXPECT_EQ(form->windowTitle(), GetParam().title);
    for (const QString& name : GetParam().members)
        EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name.toStdString();
}

TEST_P(FormularioModal, EveryButtonClosesWithItsResult)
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

TEST_P(FormularioModal, CloseBoxEscAndRejectCancel)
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

TEST_P(FormularioModal, ReturnKeyDoesNotCloseTheForm)
{
    // Enter in a data field must not act as a hidden OK.
    auto form = make();
    form->show();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
}

TEST_P(FormularioModal, GlobalIsClearedWhenTheFormIsFreed)
{
    QDialog* form = GetParam().create();
    EXPECT_EQ(GetParam().global(), form);
    delete form;
    EXPECT_EQ(GetParam().global(), nullptr);
}

TEST_P(FormularioModal, FreeingAnotherInstanceKeepsTheGlobal)
{
    QDialog* first = GetParam().create();
    std::unique_ptr<QDialog> second(GetParam().create());
    ASSERT_EQ(GetParam().global(), second.get());
    delete first;
    EXPECT_EQ(GetParam().global(), second.get());
}

} // namespace
