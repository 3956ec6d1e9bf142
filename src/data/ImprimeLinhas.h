#pragma once
// Printing a message memo: its lines one under the other, wrapped before the right edge, on as
// many pages as they take. The error window and the repair program print their memos so.
#include <QString>
#include <QStringList>

class TPrinter;

// Prints the lines in a job named `documento`, 12-point, from 100 printer pixels in, one line
// every text height + 10. False when the printer cannot be started or a page not added.
bool ImprimeLinhas(TPrinter& printer, const QString& documento, const QStringList& linhasDoMemo);
