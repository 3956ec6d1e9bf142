// The two looks of the somatochart kept by the configuration, applied to a chart.
#include "LegendaSomatocarta.h"
#include "Somatocarta.h"
#include "Tconfiguracao.h"

#include "ArquivoSeguro.h"
#include "FiguraInteira.h"

QImage LeFiguraSomatocarta(const QString& Arquivo)
{
    if (Arquivo.isEmpty())
        return {};
    // Only a regular file of a picture's size: a pipe or a device would hold the program for ever.
    QByteArray bytes;
    if (!LeArquivoEscolhido(Arquivo, kMaiorFiguraEscolhida, &bytes))
        return {};
    // Only whole bitmaps are figures: a picture of another format is refused like a damaged one.
    return DecodificaFigura(bytes, "bmp");
}

void TConfiguracao::AjustarSomatocarta(TSomatocarta* Carta, int Look)
{
    if (!Carta)
        return;
    const int i = Look == 1 ? 1 : 0;
    Carta->AjustarFbMostrarCoord(SomatMostrarCoord[i]);
    Carta->AjustarFbMostrarLinhasInternas(SomatMostrarLinhas[i]);
    Carta->AjustarFbMostrarFiguras(SomatMostrarFiguras[i]);
    TFigurasSomatocarta* figuras = Carta->Figuras();
    const struct
    {
        const QString& arquivo;
        void (TFigurasSomatocarta::*ajusta)(const QImage&);
        void (TFigurasSomatocarta::*restaura)();
    } porFigura[] = {
        {SomaLocalEndo[i], &TFigurasSomatocarta::AjustarFiguraEndo, &TFigurasSomatocarta::RestaurarFiguraEndo},
        {SomaLocalMeso[i], &TFigurasSomatocarta::AjustarFiguraMeso, &TFigurasSomatocarta::RestaurarFiguraMeso},
        {SomaLocalEcto[i], &TFigurasSomatocarta::AjustarFiguraEcto, &TFigurasSomatocarta::RestaurarFiguraEcto},
    };
    for (const auto& f : porFigura) {
        const QImage figura = LeFiguraSomatocarta(f.arquivo);
        if (figura.isNull())
            (figuras->*f.restaura)();
        else
            (figuras->*f.ajusta)(figura);
    }
    Carta->AjustarFcCorDaBorda(CorDeTColor(SomaCorBorda[i]));
    Carta->AjustarFcCorDaCarta(CorDeTColor(SomaCorCarta[i]));
    Carta->AjustarFcCorDaFonte(CorDeTColor(SomaCorFonte[i]));
    Carta->AjustarFcCorDeFundo(CorDeTColor(SomaCorFundo[i]));
    Carta->AjustarFcCorDosEixos(CorDeTColor(SomaCorEixos[i]));
    TLegendaSomatocarta* legenda = Carta->Legenda();
    legenda->AjustarFbMostrarCoord(LegMostrarCoord[i]);
    legenda->AjustarFbVisivel(LegMostrar[i]);
    legenda->AjustarFcCorDaBorda(CorDeTColor(LegCorBorda[i]));
    legenda->AjustarFcCorDaFonte(CorDeTColor(LegCorFonte[i]));
    legenda->AjustarFcCorDeFundo(CorDeTColor(LegCorFundo[i]));
}
