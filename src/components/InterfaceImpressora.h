#pragma once
// The printed box behind a print-limited edit, and what the four print-limited edits share.
//
// A text typed into one of these edits is later printed into a box of fixed size on the report.
// TInterfaceImpressora describes that box in page units (504 span the printed page's width) and
// tells whether a text fits it, measured with the printer's font scaled to the printer's page.
// TEditLimitado holds the colours, the enforcement switch and the fit state of an edit, and vets
// each insertion on the text it would produce.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TInterfaceImpressora : public QObject
{
    Q_OBJECT
public:
    // Width of an A4 page at 300 dots per inch: the page assumed when no printer is installed.
    static constexpr double LarguraPadraoDaPagina = 2480.3149606;

    explicit TInterfaceImpressora(QWidget* edit);
    ~TInterfaceImpressora() override;

    QWidget* Edit() const { return m_edit; }

    const QFont& Fonte() const { return m_fonte; }
    void AjustarFonte(const QFont& fonte);
    TAlignment Alinhamento() const { return m_alinhamento; }
    void AjustarAlinhamento(TAlignment alinhamento);
    int Largura() const { return m_largura; }
    void SetLargura(int v) { m_largura = v; }
    int Altura() const { return m_altura; }
    void SetAltura(int v) { m_altura = v; }
    int LargDaPaginaNaTela() const { return m_largPagina; }
    void SetLargDaPaginaNaTela(int v) { m_largPagina = v; }
    // Flags of the measurement: always word-wrapped, plus the alignment's.
    int FlagsDeDesenho() const { return m_flags; }

    // The fit test: the text, word-wrapped in the box, needs no more than the box.
    bool TextoDentroDoLimite(const QString& texto) const;
    // The text the edit would hold if s replaced its selection.
    QString TextoComInsercao(const QString& s) const;
    static QString PegarTextoClipboard();
    QString TextoComColagem() const { return TextoComInsercao(PegarTextoClipboard()); }

    // Physical width, in device pixels, of the current printer's page; 0 when no printer is
    // installed. The source can be replaced (a program that keeps its own printer context, tests).
    using FonteDeLargura = std::function<double()>;
    static double LarguraFisicaDaPagina();
    static void DefinirFonteDeLargura(FonteDeLargura fonte); // nullptr: the system's printer

private:
    QPointer<QWidget> m_edit;
    QFont m_fonte;
    TAlignment m_alinhamento = taLeftJustify;
    int m_largura = 400;
    int m_altura = 60;
    int m_largPagina = 504;
    int m_flags = 0;
};

// State and behaviour common to TEditImp, TMemoImp, TDBEditImp and TDBMemoImp. Each edit derives
// from its Qt base first and from this class second, and calls the hooks below from its own
// event handlers.
class TEditLimitado
{
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TEditLimitado(QWidget* self);
    virtual ~TEditLimitado();
    TEditLimitado(const TEditLimitado&) = delete;
    TEditLimitado& operator=(const TEditLimitado&) = delete;

    QColor Color() const { return m_color; }
    void AjustarFcColor(const QColor& cor);
    QColor CorLimite() const { return m_corLimite; }
    void AjustarFcCorLimite(const QColor& cor);
    bool FbDentroDoLimite() const { return m_dentro; }
    bool InterfaceImpressoraAtiva() const { return m_ativa; }
    void AjustarFbInterfaceImpressoraAtiva(bool ativa);
    TInterfaceImpressora* InterfaceImpressora() const { return m_interface; }

    // Raised with the edit as sender whenever an input is refused.
    TNotifyEvent OnLimiteTexto;

    virtual QString PegarTexto() const = 0;
    // Sets the text when the limit is off or the text fits; otherwise keeps the text and
    // raises LimiteTexto.
    virtual void AjustarTexto(const QString& texto);
    virtual void LimiteTexto();
    // Tests the current text (while enforced) and shows the colour that goes with the result.
    void AplicarCor();

protected:
    virtual void escreverTexto(const QString& texto) = 0;

    // Focus arriving: the current text is tested and the colour follows.
    void limiteAoEntrar();
    // After every change: a text that did not fit and now does gets the normal colour back.
    void limiteAoMudar();
    // An insertion of s over the selection: true when it may go on; otherwise LimiteTexto runs.
    bool limiteAceitaInsercao(const QString& s);

    // For edits whose insertions are vetted by a validator on the resulting text (line edits):
    // user input runs inside vetarEntrada, and the validator asks limiteAceitaResultado.
    template<typename F> void vetarEntrada(F&& entrada)
    {
        if (!m_ativa) {
            entrada();
            return;
        }
        const QString antes = PegarTexto();
        const bool externo = m_vetando;
        const QString antesExterno = m_textoAntes;
        m_vetando = true;
        m_textoAntes = antes;
        m_recusado = false;
        try {
            entrada();
        } catch (...) {
            m_vetando = externo;
            m_textoAntes = antesExterno;
            throw;
        }
        const bool recusado = m_recusado;
        m_vetando = externo;
        m_textoAntes = antesExterno;
        if (recusado && !externo)
            LimiteTexto();
    }
    bool limiteAceitaResultado(const QString& resultado);

private:
    void mostrarCor(const QColor& cor);

    QWidget* m_self;
    TInterfaceImpressora* m_interface;
    QColor m_color;
    QColor m_corLimite;
    bool m_dentro = true;
    bool m_ativa = false;
    bool m_vetando = false;
    bool m_recusado = false;
    QString m_textoAntes;
};

// Sets the box of the printed report a text goes into, in page units, with the report's font
// (Arial, given by its height in pixels at 96 dpi) and alignment, and switches the limit on.
// Where Arial is missing a font with Arial's line height stands in: a one-line box is one Arial
// line high, and a font with taller lines would fit nothing in it.
void AjustarCaixaImpressa(TEditLimitado* edit, int largura, int altura, int pixels, TAlignment alinhamento = taLeftJustify);
// The same with a font of the caller's own.
void AjustarCaixaImpressa(TEditLimitado* edit, int largura, int altura, const QFont& fonte, TAlignment alinhamento);
