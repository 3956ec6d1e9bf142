#pragma once
// The geometry of the postural view tools: the symmetrograph grid, the zoom rectangles and the
// mapping of guide lines between the whole picture and a zoomed part of it. Values in, results
// out; the postural form draws and moves what these give.
#include <QList>
#include <QPoint>

// Positions of the symmetrograph's lines in view pixels.
struct TGrade
{
    QList<int> Verticais;   // x of each vertical line, in marker order
    QList<int> Horizontais; // y of each horizontal line, in marker order
    bool Prata = false;     // drawn in silver instead of the configured colour
};

// The grid at the screen's density for a view of largura x altura: 96 and 120 dots per inch as
// the form was drawn for; any other density gets the 120 rule over the view's size, in the
// configured colour.
TGrade LayoutDaGrade(int Dpi, int Largura, int Altura);
// The grid laid out again for a new view size: the given numbers of lines by the 120 rule.
TGrade RelayoutDaGrade(int Verticais, int Horizontais, int Largura, int Altura);

// The corners of the fixed zoom rectangle around a click, kept inside the view.
QList<QPoint> RetanguloFixo(QPoint Inicio, int Largura, int Altura);
// The end of a proportional (4:3) rubber band dragged from Inicio to Mouse; the previous end when
// the new one would leave the view.
QPoint FimProporcional(QPoint Inicio, QPoint Mouse, QPoint FimAnterior, int Largura, int Altura);

// A guide line's coordinate moved from a zoomed rectangle [Inicio, Fim) of a picture Tamanho
// pixels across to the whole picture (rounded down), and back into the rectangle (rounded up),
// so that a line zoomed in and out again stands where it stood.
int ParaVistaInteira(int v, int Inicio, int Fim, int Tamanho);
int ParaRetangulo(int v, int Inicio, int Fim, int Tamanho);
