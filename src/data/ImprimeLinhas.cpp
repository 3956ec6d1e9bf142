/*
 * Prints memo lines as one document: titles the job, starts it and sets a 12-point font measured
 * on the printer. Each line is split into pieces that fit the page width, and the pieces are drawn
 * top to bottom. A new page starts when the next piece would pass the bottom; the job is aborted
 * if a page cannot be added.
 */
#include "ImprimeLinhas.h"
#include "Printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

bool ImprimeLinhas(TPrinter& printer, const QString& documento, const QStringList& linhasDoMemo)
{
    printer.SetTitle(documento);
    if (!printer.BeginDoc())
        return false;
    QPainter& painter = *printer.Canvas();
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);

    // Printer pixels: lines start 100 to the right of the printable area's corner, one line
    // every text height + 10, and wrap before the right edge rather than run off the paper.
    const QSize area(printer.PageWidth(), printer.PageHeight());
    const QFontMetrics metrics(font, &printer.Device());
    const int alturaTexto = metrics.height();
    const int passo = alturaTexto + 10;
    const int x = 100;
    // For example, a 4800-pixel page gives a width of 4600. The floor of ten average characters
    // still leaves a usable width on very narrow pages.
    const qreal largura = qMax(qreal(area.width() - 2 * x), qreal(metrics.averageCharWidth() * 10));

    QStringList linhas;
    for (const QString& linha : linhasDoMemo) {
        // Keeps a blank memo line as a blank printed line.
        if (linha.isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(linha, font, &printer.Device());
        QTextOption opcao;
        // A word without spaces that is wider than the line still breaks.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura);
            linhas << linha.mid(l.textStart(), l.textLength());
        }
        layout.endLayout();
    }

    int naPagina = 0;
    for (const QString& linha : linhas) {
        // With a text height of 50 the step is 60, so lines fall at 60, 120 and so on. On a
        // 600-pixel page the tenth line (y 600) goes to a new page. Requiring at least one line
        // per page avoids endless empty pages.
        int y = passo * (naPagina + 1);
        if (naPagina > 0 && y + alturaTexto > area.height()) {
            if (!printer.NewPage()) {
                printer.Abort();
                return false;
            }
            naPagina = 0;
            y = passo;
        }
        // drawText places text on its baseline, so the ascent puts the line's top at y.
        painter.drawText(QPoint(x, y + metrics.ascent()), linha);
        ++naPagina;
    }
    return printer.EndDoc();
}
