#include "ContextoImpressora.h"
#include "Printer.h"

#include <QPageLayout>
#include <QtPrintSupport/QPrinter>

TContextoImpressora::TContextoImpressora(const QString& impressora) : m_printer(new QPrinter(QPrinter::HighResolution))
{
    m_printer->setPrinterName(impressora);
    m_printer->setFullPage(true);
}

TContextoImpressora::~TContextoImpressora()
{
    delete m_printer;
}

QString TContextoImpressora::Impressora() const
{
    return m_printer->printerName();
}

int TContextoImpressora::Resolucao() const
{
    return m_printer->resolution();
}

int TContextoImpressora::LarguraFisica() const
{
    return m_printer->paperRect(QPrinter::DevicePixel).toRect().width();
}

int TContextoImpressora::AlturaFisica() const
{
    return m_printer->paperRect(QPrinter::DevicePixel).toRect().height();
}

QRect TContextoImpressora::AreaImprimivel() const
{
    // The printer can reach the paper up to its own minimum margins; full-page mode (which the
    // program draws in) would report the whole sheet.
    QPageLayout layout = m_printer->pageLayout();
    layout.setMargins(layout.minimumMargins());
    return layout.paintRectPixels(m_printer->resolution());
}

double TContextoImpressora::LarguraEmMm() const
{
    return m_printer->paperRect(QPrinter::Millimeter).width();
}

TContextoImpressora* CriaContextoImpressora()
{
    // The printer the program's printer object has chosen.
    const QString atual = Printer().PrinterName();
    return atual.isEmpty() ? nullptr : new TContextoImpressora(atual);
}

bool LiberaContextoImpressora(TContextoImpressora* contexto)
{
    if (!contexto)
        return false;
    delete contexto;
    return true;
}
