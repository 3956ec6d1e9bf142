#include "ImprimeLinhas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

bool ImprimeLinhas(QPrinter& printer, const QString& documento, const QStringList& linhasDoMemo)
{
    printer.setDocName(documento);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);

    // Printer pixels: lines start 100 to the right of the printable area's corner, one line
    // every text height + 10, and wrap before the right edge rather than run off the paper.
    const QRect area = painter.viewport();
    const QFontMetrics metrics(font, &printer);
    const int alturaTexto = metrics.height();
    const int passo = alturaTexto + 10;
    const int x = 100;
    const qreal largura = qMax(qreal(area.width() - 2 * x), qreal(metrics.averageCharWidth() * 10));

    QStringList linhas;
    for (const QString& linha : linhasDoMemo) {
        if (linha.isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(linha, font, &printer);
        QTextOption opcao;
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
        int y = passo * (naPagina + 1);
        if (naPagina > 0 && y + alturaTexto > area.height()) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            naPagina = 0;
            y = passo;
        }
        painter.drawText(QPoint(x, y + metrics.ascent()), linha);
        ++naPagina;
    }
    return painter.end();
}
