#include "Printer.h"

#include <QPageSize>
#include <QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include <sys/stat.h>
#include <unistd.h>

TPrinter::TPrinter()
{
    rebuild();
}

TPrinter::~TPrinter()
{
    Abort();
}

QStringList TPrinter::Printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

void TPrinter::SetPrinterIndex(int index)
{
    if (Printing() || index == m_index)
        return;
    m_index = index;
    rebuild();
}

QString TPrinter::PrinterName() const
{
    const QStringList names = Printers();
    if (names.isEmpty())
        return {};
    if (m_index >= 0 && m_index < names.size())
        return names[m_index];
    const QString standard = QPrinterInfo::defaultPrinterName();
    return standard.isEmpty() ? names.first() : standard;
}

void TPrinter::SetOutputFileName(const QString& pdf)
{
    if (Printing() || pdf == m_outputFile)
        return;
    m_outputFile = pdf;
    rebuild();
}

// A4 portrait, as the reports are laid out, drawn from the sheet's corner.
void TPrinter::rebuild()
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString name = PrinterName();
    if (!m_outputFile.isEmpty() || name.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_outputFile);
        // The pixel of an ordinary office printer, so layouts in device pixels look the same.
        m_printer->setResolution(300);
    } else {
        m_printer->setPrinterName(name);
    }
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setFullPage(true);
}

QPrinter& TPrinter::Device()
{
    return *m_printer;
}

QRect TPrinter::printable() const
{
    // The printer reaches the paper up to its own minimum margins.
    QPageLayout layout = m_printer->pageLayout();
    layout.setMargins(layout.minimumMargins());
    return layout.paintRectPixels(m_printer->resolution());
}

int TPrinter::Resolution() const
{
    return m_printer->resolution();
}

int TPrinter::PhysicalWidth() const
{
    return m_printer->paperRect(QPrinter::DevicePixel).toRect().width();
}

int TPrinter::PhysicalHeight() const
{
    return m_printer->paperRect(QPrinter::DevicePixel).toRect().height();
}

int TPrinter::PhysicalOffsetX() const
{
    return printable().x();
}

int TPrinter::PhysicalOffsetY() const
{
    return printable().y();
}

int TPrinter::PageWidth() const
{
    return printable().width();
}

int TPrinter::PageHeight() const
{
    return printable().height();
}

double TPrinter::HorzSize() const
{
    return m_printer->paperRect(QPrinter::Millimeter).width();
}

bool TPrinter::BeginDoc()
{
    if (Printing())
        return false;
    m_fileError = {}; // a failure below is this job's, with or without a file
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty())
        return false; // no printer and nowhere to write
    if (!m_outputFile.isEmpty()) {
        auto file = std::make_unique<TArquivoNovo>(m_outputFile);
        if (!file->Abre()) {
            m_fileError = file->Erro();
            return false;
        }
        m_printer->setOutputFileName(file->NomeParaEscrita());
        m_file = std::move(file);
    }
    m_printer->setDocName(m_title);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get())) {
        finishFile(false);
        return false;
    }
    painter->translate(PhysicalOffsetX(), PhysicalOffsetY());
    m_painter = std::move(painter);
    return true;
}

bool TPrinter::NewPage()
{
    return Printing() && m_printer->newPage();
}

bool TPrinter::EndDoc()
{
    if (!Printing())
        return false;
    const bool ok = m_painter->end();
    m_painter.reset();
    return finishFile(ok) && ok;
}

void TPrinter::Abort()
{
    if (!Printing())
        return;
    m_printer->abort();
    m_painter->end();
    m_painter.reset();
    finishFile(false);
}

// Puts the job's file in place when it is to be kept and holds a whole document; otherwise the
// file of that name stays as it was.
bool TPrinter::finishFile(bool keep)
{
    if (!m_file)
        return true;
    const std::unique_ptr<TArquivoNovo> file = std::move(m_file);
    m_printer->setOutputFileName(m_outputFile);
    if (!keep)
        return false;
    // The PDF writer does not report a failed write (a full disk): a document cut short lacks
    // the end-of-file mark it writes last.
    QByteArray tail(16, '\0');
    struct stat st;
    const ssize_t n = ::fstat(file->Descritor(), &st) == 0 && st.st_size >= tail.size()
                          ? ::pread(file->Descritor(), tail.data(), size_t(tail.size()), st.st_size - tail.size())
                          : -1;
    if (n != tail.size() || !tail.contains("%%EOF")) {
        m_fileError = {TFalhaDeArquivo::Incompleto, {}, 0};
        return false;
    }
    if (!file->Conclui()) {
        m_fileError = file->Erro();
        return false;
    }
    return true;
}

TPrinter& Printer()
{
    // Made on first use and kept to the end: a printer device must not outlive the application
    // object in a static destructor.
    static TPrinter* printer = new TPrinter;
    return *printer;
}
