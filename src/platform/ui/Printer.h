#pragma once
// The program's one printer object, as the class library's: the printer chosen (the system's
// default unless the user chose another), the metrics of its page without a job, and the job in
// progress with the canvas to draw on. Every print path uses it, so "a job is running" means
// the same everywhere.
//
// The canvas's origin is the corner of the printable area, as on the printers the layouts were
// made for; positions measured from the corner of the physical page subtract the physical
// offset. Without an installed printer, or when a file is asked for, a job goes to a PDF file,
// which replaces a file of that name only when the job has ended and the document is whole.
#include "ArquivoSeguro.h"

#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPrinter;

class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    QStringList Printers() const; // the installed printers
    bool Installed() const { return !Printers().isEmpty(); }
    int PrinterIndex() const { return m_index; } // -1: the system's default printer
    void SetPrinterIndex(int index);
    QString PrinterName() const; // the printer in use; empty when none is installed

    // A job goes to this PDF file instead of a printer (always when none is installed); empty:
    // to the printer.
    void SetOutputFileName(const QString& pdf);
    QString OutputFileName() const { return m_outputFile; }
    void SetTitle(const QString& title) { m_title = title; }

    // Metrics of the page as the printer will print it, in its device pixels (and millimetres).
    int Resolution() const;      // dots per inch
    int PhysicalWidth() const;   // PHYSICALWIDTH: the whole sheet
    int PhysicalHeight() const;
    int PhysicalOffsetX() const; // PHYSICALOFFSETX: where the printable area starts
    int PhysicalOffsetY() const;
    int PageWidth() const;       // the printable area
    int PageHeight() const;
    double HorzSize() const;     // HORZSIZE: the sheet's width in millimetres

    // The job. BeginDoc fails (false) when the device cannot be opened; nothing is then running.
    // EndDoc puts the file in place; Abort, like a job that never ends, leaves it as it was.
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    void Abort();
    // Why the last job's file could not be started or put in place; none when it could.
    const TErroDeArquivo& FileError() const { return m_fileError; }
    bool Printing() const { return m_painter != nullptr; }
    QPainter* Canvas() const { return m_painter.get(); } // only while printing
    QPrinter& Device();

private:
    void rebuild();
    QRect printable() const;
    bool finishFile(bool keep);

    int m_index = -1;
    QString m_outputFile;
    QString m_title;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<TArquivoNovo> m_file; // the job's file while it is written
    TErroDeArquivo m_fileError;
};

TPrinter& Printer();
