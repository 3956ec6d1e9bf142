#include "ContextoImpressora.h"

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
    const QRectF papel = m_printer->paperRect(QPrinter::DevicePixel);
    return m_printer->pageRect(QPrinter::DevicePixel).translated(-papel.topLeft()).toRect();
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
