#pragma once
// Typing into a cell of a data grid as the user does, for the tests of the forms that hold one.
#include "DBGridZAV.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Types into a cell of a data grid as the user does: F2, the text over what the cell held, Enter.
inline void DigitaNaCelula(TDBGridZAV* g, int linha, int coluna, const QString& texto)
{
    g->setFocus();
    g->setCurrentIndex(g->model()->index(linha, coluna));
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* e = g->Editor();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    // The grid hands the text over once the key is done with.
    QCoreApplication::processEvents();
}
