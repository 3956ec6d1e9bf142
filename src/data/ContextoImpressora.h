#pragma once
// An information context of the current printer: its metrics, without starting a print job.
// Screens that lay out something for printing ask it for the page's size and resolution.
#include <QRect>
#include <QString>

class QPrinter;

class TContextoImpressora
{
public:
    explicit TContextoImpressora(const QString& impressora);
    ~TContextoImpressora();
    TContextoImpressora(const TContextoImpressora&) = delete;
    TContextoImpressora& operator=(const TContextoImpressora&) = delete;

    QString Impressora() const;
    int Resolucao() const;          // dots per inch
    int LarguraFisica() const;      // PHYSICALWIDTH: the whole page, in device pixels
    int AlturaFisica() const;       // PHYSICALHEIGHT
    QRect AreaImprimivel() const;   // the printable area, from the page's corner, in device pixels
    int DeslocamentoX() const { return AreaImprimivel().x(); } // PHYSICALOFFSETX
    int DeslocamentoY() const { return AreaImprimivel().y(); } // PHYSICALOFFSETY
    double LarguraEmMm() const;     // HORZSIZE

private:
    QPrinter* m_printer;
};

// The context of the current printer, or nullptr when no printer is installed. The caller owns
// it and gives it back with LiberaContextoImpressora.
TContextoImpressora* CriaContextoImpressora();
bool LiberaContextoImpressora(TContextoImpressora* contexto);
