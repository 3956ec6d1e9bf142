#include "ContextoImpressora.h"

#include <QPageLayout>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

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
    const QStringList impressoras = QPrinterInfo::availablePrinterNames();
    if (impressoras.isEmpty())
        return nullptr;
    QString atual = QPrinterInfo::defaultPrinterName();
    if (atual.isEmpty())
        atual = impressoras.first();
    return new TContextoImpressora(atual);
}

bool LiberaContextoImpressora(TContextoImpressora* contexto)
{
    if (!contexto)
        return false;
    delete contexto;
    return true;
}
