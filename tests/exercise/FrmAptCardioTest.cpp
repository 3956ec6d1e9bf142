// The classification tables: every range is readable whole in the screen's fonts, and the window
// holds the widest table.
#include "FrmAptCardio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

TEST(FrmAptCardioTest, EveryRangeFitsItsColumnAndTheWindowHoldsTheTables)
{
    // The application font is raised to 13 points and restored at the end. The form lives inside
    // the braces, so it is destroyed before the font goes back.
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSize(13);
    QApplication::setFont(grande);
    {
        TpFrmAptCardio form(nullptr, 1, 1, 0);
        for (const char* nome : {"pGridCooper", "pGridAHA", "pGridLA", "pGridScore"}) {
            auto* g = form.findChild<QTableWidget*>(QString::fromLatin1(nome));
            ASSERT_NE(g, nullptr) << nome;
            // Text is measured in bold, the wider face, so each range fits even when drawn bold.
            QFont negrito = g->font();
            negrito.setBold(true);
            const QFontMetrics fm(negrito);
            int colunas = 0;
            for (int c = 0; c < g->columnCount(); ++c) {
                colunas += g->columnWidth(c);
                for (int l = 0; l < g->rowCount(); ++l)
                    EXPECT_LE(fm.horizontalAdvance(g->item(l, c)->text()), g->columnWidth(c)) << nome << " " << l << "," << c;
            }
            // The columns together must fit inside the grid's frame, so there is no horizontal
            // scrolling.
            EXPECT_LE(colunas, g->width() - 2 * g->frameWidth()) << nome;
            // Each grid, with a margin, must fit inside the tab widget.
            EXPECT_LE(g->width() + 14, form.findChild<QTabWidget*>(QStringLiteral("pPageControlAptCardio"))->width()) << nome;
        }
        for (const char* nome : {"pBotaoOk", "pBotaoCancelar", "pPageControlAptCardio"})
            EXPECT_LE(form.findChild<QWidget*>(QString::fromLatin1(nome))->geometry().right(), form.width()) << nome;
    }
    QApplication::setFont(antes);
}

} // namespace
