// The three message forms: each button's modal result, the close box, and the yes/no/cancel
// question asked as confirm-or-cancel.
#include "FrmMsgAcrescentarFormula.h"
#include "FrmMsgOnLine.h"
#include "frmMensagemDestacada.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Caso
{
    const char* name;
    std::function<QDialog*()> make;
    const char* button; // nullptr: the close box
    // The value exec() must return once the button or the close box ends the form.
    int result;
};

// Shows the form modally and presses the button (or the close box) once it is up.
int execAndPress(QDialog* d, const char* button)
{
    // A zero-delay timer runs only after exec() has started its event loop, so the press happens
    // while the form is modal. Using d as the timer's context ties the callback to d's lifetime.
    QTimer::singleShot(0, d, [d, button] {
        if (button)
            d->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        else
            d->close();
    });
    return d->exec();
}

TEST(MessageForms, EachButtonAndTheCloseBoxGiveTheirResult)
{
    // The close box gives the same result as Cancelar on the question form (2). On the notice it
    // gives the same result as Ok (1).
    const Caso casos[] = {
        {"question: Sim", [] { return new TpFrmMsgOnLine; }, "pBitBtnSim", 6},
        {"question: Não", [] { return new TpFrmMsgOnLine; }, "pBitBtnNao", 7},
        {"question: Cancelar", [] { return new TpFrmMsgOnLine; }, "pBitBtnCancel", 2},
        {"question: close box", [] { return new TpFrmMsgOnLine; }, nullptr, 2},
        {"formula: Sim", [] { return new TpFrmMsgAcrescentarFormula; }, "Button1", 6},
        {"formula: Não", [] { return new TpFrmMsgAcrescentarFormula; }, "Button2", 7},
        {"formula: close box", [] { return new TpFrmMsgAcrescentarFormula; }, nullptr, 2},
        {"notice: Ok", [] { return new TpFrmMensagemDestacada; }, "Button1", 1},
        {"notice: close box ends it like Ok", [] { return new TpFrmMensagemDestacada; }, nullptr, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        // The form is deleted at the end of each case, so every case starts with a fresh one.
        std::unique_ptr<QDialog> d(c.make());
        EXPECT_EQ(execAndPress(d.get(), c.button), c.result);
    }
}

TEST(MessageForms, QuestionWithoutNaoKeepsTheOtherButtonsInPlace)
{
    TpFrmMsgOnLine full;
    full.pLabelMensagem()->setText(QStringLiteral("Confirma?"));
    full.show();
    // The reference positions come from a full form that has already been shown, so its layout is
    // in place.
    const QPoint sim = full.pBitBtnSim()->pos(), cancel = full.pBitBtnCancel()->pos();

    TpFrmMsgOnLine semNao;
    // Não is hidden before show(). The checks below then prove that the remaining buttons keep the
    // full form's positions rather than closing the gap.
    semNao.pBitBtnNao()->hide();
    semNao.show();
    EXPECT_EQ(semNao.pBitBtnSim()->pos(), sim);
    EXPECT_EQ(semNao.pBitBtnCancel()->pos(), cancel);
    EXPECT_EQ(semNao.windowTitle(), QStringLiteral("Atenção"));
    EXPECT_TRUE(semNao.pLabelMensagem()->wordWrap());
}

} // namespace
