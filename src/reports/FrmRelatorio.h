#pragma once
// The report template and its page engine. The form is never shown: its panels (each 504 units
// wide, the width of the A4 page) are the blocks of the printed report, laid out at template
// scale, and the engine places them one below the other on the program's printer, with page
// breaks and the page header, and draws pictures, charts and rich text among them.
//
// The engine paints a panel itself, from its children's geometry, texts, fonts and colours, at
// the printer's resolution: texts stay text in the document and nothing goes through a page
// image. A panel's children are labels (data-aware or not), shapes, frames, pictures and empty
// widgets that only mark a place (paint boxes).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPaintDevice;
class QPainter;
class QTextDocument;

namespace Ui {
class TpFrmRelatorio;
class TpPaineisComposicao;
class TpPaineisVO2;
}

// A chart drawn into a rectangle of the printer's canvas (printer pixels). Charts are drawn from
// the data model the screen also draws from.
using TGraficoImpresso = std::function<void(QPainter* Canvas, const QRect& Retangulo)>;

class TpFrmRelatorio : public QWidget
{
    Q_OBJECT
public:
    explicit TpFrmRelatorio(QWidget* owner = nullptr);
    ~TpFrmRelatorio() override;

    // The template's panels and controls, for the sections that fill them; the body composition
    // and exercise test panels are laid out in templates of their own.
    std::unique_ptr<Ui::TpFrmRelatorio> ui;
    std::unique_ptr<Ui::TpPaineisComposicao> uiComposicao;
    std::unique_ptr<Ui::TpPaineisVO2> uiVO2;

    // Page geometry (millimetres) and the job's state (printer pixels).
    int iMargemSuperior_mm = 0;
    int iMargemInferior_mm = 20;
    int iAlturaPagina_mm = 297;
    int iLarguraPagina_mm = 210;
    int iLarguraPagina_px = 0;
    float fResolucaoHorizontal_dpi = 0;
    float fResolucaoVertical_dpi = 0;
    int iDeslocX = 0; // drawing at (iDeslocX, iDeslocY) hits the paper's top left corner
    int iDeslocY = 0;
    int iYAtual = 0;  // top of the free space of the page, from the paper's top edge
    int iYLimite = 0; // lower end of the space for panels
    int iPaginas = 0; // pages begun in this job
    QWidget* pCabecalho = nullptr;    // printed at the top of every new page; none: no header
    QWidget* pUltimoPainel = nullptr; // the panel placed last
    int iYUltimoPainel = 0;           // where it was placed (from the paper's top edge)

    // Starts the document on the program's printer; false when it could not be started (no
    // printer and no file to write, a device that does not open). A document already started is
    // taken over.
    bool IniciaImpressao(const QString& Titulo);
    // Ends the document when one is being printed.
    void FinalizaImpressao();
    bool Imprimindo() const;
    // The printer's canvas while printing.
    QPainter* Canvas() const;

    // Starts a page (the first one of a job is the one the document opened) and prints the header.
    void NovaPagina();
    // A new page headed by the subject panel and an exam panel: the evaluation's unless another
    // is given.
    void NovaPaginaComDados(QWidget* Exame = nullptr);
    // Places a panel in the page flow. With bSemQuebra a panel that does not fit the rest of the
    // page is not placed (false); otherwise it goes to the top of a new page.
    bool ImprimePainel(QWidget* Painel, bool bSemQuebra = false);
    // The same, with a chart drawn into the rectangle of one of the panel's place markers.
    bool ImprimePainelComGrafico(QWidget* Painel, const TGraficoImpresso& Grafico, QWidget* PaintBox, bool bSemQuebra = false);
    // A chart at a fixed spot of the page, in units of which 107 make 44.59111 mm.
    void ImprimeGrafico(const TGraficoImpresso& Grafico, int Esquerda, int Topo, int Direita, int Base);

    // The panel's scale to the page width; its pictures are drawn by the engine from then on.
    void AjustaEscala(QWidget* Painel);
    // The panel's printed height.
    int AlturaAjustada(QWidget* Painel);
    int EspacoRestante() const { return iYLimite - iYAtual; }
    bool CabeNaPagina(int Altura) const { return Altura < EspacoRestante(); }
    // Printer pixels per template unit.
    double Escala() const { return iLarguraPagina_px / 504.0; }
    // A control's bounds in printer pixels, within the panel that holds it.
    QRect RetanguloNoPainel(QWidget* Controle, QWidget* Painel) const;

    // The panel's pictures, drawn with their panel's origin at (x, y) of the canvas.
    void ImprimeImagens(QWidget* Painel, int x, int y);
    // A picture stretched into a rectangle given in 504ths of the page width from the paper's
    // top left corner.
    void ImprimeBitmap(const QImage& Bitmap, int Esquerda, int Topo, int Direita, int Base);
    // A tick in a box of the panel placed last (the box in printer pixels within that panel).
    void DesenhaMarcaParQ(const QColor& Cor, int Esquerda, int Topo, int Direita, int Base);

    // Rich text, printed in slices: the printed height (printer pixels) of the text from
    // character Primeiro to its end in the width of the rectangle, and the next slice printed
    // into the rectangle, given within the panel placed last. ImprimeTextoRico returns the
    // position of the next character, or -1 when the text is finished; it prints at least one
    // line each time, so a text always comes to its end.
    int MedeTextoRico(QTextDocument* Texto, int Esquerda, int Topo, int Direita, int Base, int Primeiro);
    int ImprimeTextoRico(QTextDocument* Texto, int Esquerda, int Topo, int Direita, int Base);
    // The next slice starts from the text's first character.
    void ReiniciaTextoRico() { m_proximoCaractere = 0; }
    int ProximoCaractere() const { return m_proximoCaractere; }

    // Paints a panel and its children with the panel's origin at (x, y) of the canvas.
    void PintaPainel(QPainter* Canvas, QWidget* Painel, int x, int y);
    // The font a label prints in, in a box Largura pixels of the device wide at scale s: the
    // template's size at that scale, made smaller where the text would not fit whole (a word
    // that cannot wrap, a translation longer than the caption it replaces).
    static QFont FonteImpressa(const QLabel* Rotulo, double s, int Largura, const QPaintDevice* Dispositivo);

    // A title bar's look: background and text colours.
    static void PintaTarja(QWidget* Tarja, const QColor& Fundo, const QColor& Texto);

    // Makes the panel Altura template units high, every child of it growing by the same amount.
    static void EsticaPainel(QWidget* Painel, int Altura);

private:
    void ligaCampos();
    void desenhaFilhos(QPainter* p, QWidget* pai, const QPoint& origem, double s);
    void desenhaControle(QPainter* p, QWidget* w, const QRect& r, double s);
    void preparaTexto(QTextDocument* Texto, int Largura);
    void desenhaImagem(const QImage& Imagem, const QRect& Destino);

    int m_proximoCaractere = 0;
};

extern TpFrmRelatorio* pFrmRelatorio;

// --- Shared by the report's sections -----------------------------------------------------------

// A duration given in minutes as "mm:ss", the seconds rounded: never "12:60". Empty for a
// negative or non-finite value.
QString TextoDeDuracao(double Minutos);
