#include "FrmRelatorio.h"
#include "ui_FrmRelatorio.h"
#include "ui_PaineisComposicao.h"
#include "ui_PaineisVO2.h"

#include "DBImage.h"
#include "DBText.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "PaineisDeMedidas.h"
#include "Printer.h"
#include "Shape.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtPrintSupport/QPrinter>

#include <cmath>

TpFrmRelatorio* pFrmRelatorio = nullptr;

namespace {

int arredonda(double v)
{
    return int(std::trunc(v + 0.5));
}

// A control's size at the page's scale: a control 1 unit wide or high keeps that size (a line
// stays a hairline).
int largura(int w, double s)
{
    return w > 1 ? int(std::trunc((w - 1) * s + 1)) : w;
}

int altura(int h, double s)
{
    return h > 1 ? arredonda(h * s) : h;
}

// A figure that cannot be printed prints empty; the text of a field that holds no number is
// never one.
bool figuraQueNaoSeImprime(const QLabel* rotulo)
{
    if (auto* t = qobject_cast<const TDBText*>(rotulo); t && t->Field()) {
        switch (t->Field()->DataType()) {
        case TFieldType::ftFloat:
        case TFieldType::ftInteger:
        case TFieldType::ftSmallint:
        case TFieldType::ftAutoInc: break;
        default: return false;
        }
    }
    return IsUnprintableFigure(rotulo->text());
}

QImage pictureOf(QWidget* w)
{
    if (auto* db = qobject_cast<TDBImage*>(w))
        return db->Picture();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QPixmap p = l->pixmap();
        if (!p.isNull())
            return p.toImage();
    }
    return {};
}

bool ehFigura(QWidget* w)
{
    if (qobject_cast<TDBImage*>(w))
        return true;
    auto* l = qobject_cast<QLabel*>(w);
    return l && !l->pixmap().isNull();
}

// The template's text height in units of the page (pixels of a 96-dpi screen at template scale).
double pixelsDaFonte(const QWidget* w)
{
    const QVariant dado = w->property("Pixels");
    if (dado.isValid())
        return dado.toDouble();
    const QFont& f = w->font();
    return f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
}

} // namespace

// A window of its own that is never shown: as a child it would show inside its owner's window.
TpFrmRelatorio::TpFrmRelatorio(QWidget* owner)
    : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::TpFrmRelatorio>()), uiComposicao(std::make_unique<Ui::TpPaineisComposicao>()),
      uiVO2(std::make_unique<Ui::TpPaineisVO2>())
{
    ui->setupUi(this);
    new TpPaineisDeMedidas(this); // the measured assessments' panels, in a form of their own
    auto* composicao = new QWidget(this);
    uiComposicao->setupUi(composicao);
    uiVO2->setupUi(new QWidget(this));
    setAttribute(Qt::WA_DontShowOnScreen);
    pCabecalho = ui->pPanelCabecalho;
    // The units of weight and height the subject panel shows its values in.
    const bool imperial = pDataModule && pDataModule->Imperial();
    ui->LbKg->setText(imperial ? QStringLiteral("lb") : QStringLiteral("kg"));
    ui->LbCm->setText(imperial ? QString() : QStringLiteral("cm"));
    // So do the captions of the composition's weights and height, in either language.
    if (imperial)
        for (QLabel* rotulo : composicao->findChildren<QLabel*>()) {
            QString t = rotulo->text();
            t.replace(QStringLiteral("(kg)"), QStringLiteral("(lb)")).replace(QStringLiteral("(Kg)"), QStringLiteral("(lb)"));
            t.replace(QStringLiteral("(cm)"), QStringLiteral("(ft/in)"));
            if (t != rotulo->text())
                rotulo->setText(t);
        }
    // Bars are navy with white text until a section paints them.
    for (QLabel* barra : findChildren<QLabel*>())
        if (barra->autoFillBackground())
            PintaTarja(barra, QColor(0, 0, 128), Qt::white);
    // The somatochart is printed from the page's left up to where its legend starts.
    ui->pSomatocarta->hide();
    ui->pSomatocarta->AjustarTamanhoDaCarta(185);
    ligaCampos();
}

TpFrmRelatorio::~TpFrmRelatorio()
{
    if (pFrmRelatorio == this)
        pFrmRelatorio = nullptr;
}

// The data-aware texts and pictures name their data source and field in the template.
void TpFrmRelatorio::ligaCampos()
{
    if (!pDataModule)
        return;
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString fonte = w->property("DataSource").toString();
        if (fonte.isEmpty())
            continue;
        auto* origem = pDataModule->findChild<TDataSource*>(fonte);
        const QString campo = w->property("DataField").toString();
        if (auto* t = qobject_cast<TDBText*>(w)) {
            t->SetDataSource(origem);
            t->SetDataField(campo);
        } else if (auto* i = qobject_cast<TDBImage*>(w)) {
            i->SetDataSource(origem);
            i->SetDataField(campo);
        }
    }
}

void TpFrmRelatorio::PintaTarja(QWidget* Tarja, const QColor& Fundo, const QColor& Texto)
{
    Tarja->setProperty("CorDeFundo", Fundo);
    Tarja->setProperty("CorDoTexto", Texto);
}

void TpFrmRelatorio::EsticaPainel(QWidget* Painel, int Altura)
{
    const int d = Altura - Painel->height();
    if (d == 0)
        return;
    Painel->resize(Painel->width(), Altura);
    for (QObject* o : Painel->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->resize(w->width(), w->height() + d);
}

// ---------------------------------------------------------------------------------------------
// The document

bool TpFrmRelatorio::IniciaImpressao(const QString& Titulo)
{
    TPrinter& impressora = Printer();
    if (!impressora.Printing()) {
        impressora.SetTitle(Titulo);
        if (!impressora.BeginDoc())
            return false;
    }
    fResolucaoHorizontal_dpi = float(impressora.Resolution());
    fResolucaoVertical_dpi = float(impressora.Resolution());
    iLarguraPagina_px = arredonda(iLarguraPagina_mm * fResolucaoHorizontal_dpi / 25.4);
    iDeslocX = -impressora.PhysicalOffsetX();
    iDeslocY = -impressora.PhysicalOffsetY();
    iPaginas = 0;
    iYAtual = 0;
    iYLimite = 0;
    return true;
}

void TpFrmRelatorio::FinalizaImpressao()
{
    if (Printer().Printing())
        Printer().EndDoc();
}

bool TpFrmRelatorio::Imprimindo() const
{
    return Printer().Printing();
}

QPainter* TpFrmRelatorio::Canvas() const
{
    return Printer().Canvas();
}

void TpFrmRelatorio::NovaPagina()
{
    if (Imprimindo() && iPaginas > 0)
        Printer().NewPage();
    ++iPaginas;
    iYLimite = int(std::trunc((iAlturaPagina_mm - iMargemInferior_mm) * fResolucaoVertical_dpi / 25.4));
    iYAtual = int(std::trunc(iMargemSuperior_mm * fResolucaoVertical_dpi / 25.4));
    iYUltimoPainel = iYAtual;
    if (pCabecalho) {
        AjustaEscala(pCabecalho);
        if (pCabecalho == ui->pPanelCabecalho) {
            const bool comLogo = ui->pDBImageLogotipo->Picture().width() > 0;
            const QWidget* guia = comLogo ? ui->pPaintBoxForneceDimensoesComLogo : ui->pPaintBoxLargura;
            for (QWidget* texto : {static_cast<QWidget*>(ui->pDBTextClinicaNome), static_cast<QWidget*>(ui->pDBTextClinicaTelefone),
                                   static_cast<QWidget*>(ui->pDBTextClinicaEndereco)})
                texto->setGeometry(guia->x(), texto->y(), guia->width(), texto->height());
        }
        if (QPainter* p = Canvas()) {
            PintaPainel(p, pCabecalho, iDeslocX, iYAtual + iDeslocY);
            if (pCabecalho->property("Tag").toInt() == 22)
                ImprimeImagens(pCabecalho, iDeslocX, iYAtual + iDeslocY);
        }
        iYAtual += AlturaAjustada(pCabecalho);
    }
    pUltimoPainel = pCabecalho;
}

void TpFrmRelatorio::NovaPaginaComDados(QWidget* Exame)
{
    NovaPagina();
    ImprimePainel(ui->pPanelDadosAvaliado);
    ImprimePainel(Exame ? Exame : ui->pPanelDadosAvaliacao);
}

// ---------------------------------------------------------------------------------------------
// Panels

void TpFrmRelatorio::AjustaEscala(QWidget* Painel)
{
    // The engine draws the pictures itself, at the printer's resolution.
    for (QObject* o : Painel->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && ehFigura(w)) {
            Painel->setProperty("Tag", 22);
            break;
        }
}

int TpFrmRelatorio::AlturaAjustada(QWidget* Painel)
{
    return altura(Painel->height(), double(iLarguraPagina_px) / Painel->width());
}

bool TpFrmRelatorio::ImprimePainel(QWidget* Painel, bool bSemQuebra)
{
    return ImprimePainelComGrafico(Painel, {}, nullptr, bSemQuebra);
}

bool TpFrmRelatorio::ImprimePainelComGrafico(QWidget* Painel, const TGraficoImpresso& Grafico, QWidget* PaintBox, bool bSemQuebra)
{
    if (!Painel)
        return true;
    AjustaEscala(Painel);
    const int h = AlturaAjustada(Painel);
    if (EspacoRestante() < h) {
        if (bSemQuebra)
            return false;
        // A panel taller than a page goes to the top of a page all the same (and runs past its
        // limit); a page that holds nothing but its header is already that page.
        if (pUltimoPainel != pCabecalho || iPaginas == 0)
            NovaPagina();
    }
    const int x = iDeslocX, y = iYAtual + iDeslocY;
    if (QPainter* p = Canvas()) {
        PintaPainel(p, Painel, x, y);
        if (Painel->property("Tag").toInt() == 22)
            ImprimeImagens(Painel, x, y);
        if (Grafico && PaintBox) {
            const QRect r = RetanguloNoPainel(PaintBox, Painel).translated(x, y);
            p->save();
            Grafico(p, r);
            p->restore();
        }
    }
    iYUltimoPainel = iYAtual;
    iYAtual += h;
    pUltimoPainel = Painel;
    return true;
}

void TpFrmRelatorio::ImprimeGrafico(const TGraficoImpresso& Grafico, int Esquerda, int Topo, int Direita, int Base)
{
    QPainter* p = Canvas();
    if (!p || !Grafico)
        return;
    const double c = arredonda(fResolucaoHorizontal_dpi / 25.4 * 44.59111);
    const double k = c / 107.0;
    const QRect r(QPoint(arredonda(Esquerda * k) + iDeslocX, arredonda(Topo * k) + iDeslocY),
                  QPoint(arredonda(Direita * k) + iDeslocX - 1, arredonda(Base * k) + iDeslocY - 1));
    p->save();
    Grafico(p, r);
    p->restore();
}

QRect TpFrmRelatorio::RetanguloNoPainel(QWidget* Controle, QWidget* Painel) const
{
    const double s = double(iLarguraPagina_px) / Painel->width();
    // Each level's place is scaled on its own, as the panel's children were laid out.
    QPoint origem;
    for (QWidget* w = Controle->parentWidget(); w && w != Painel; w = w->parentWidget())
        origem += QPoint(arredonda(w->x() * s), arredonda(w->y() * s));
    return {origem.x() + arredonda(Controle->x() * s), origem.y() + arredonda(Controle->y() * s), largura(Controle->width(), s),
            altura(Controle->height(), s)};
}

void TpFrmRelatorio::PintaPainel(QPainter* Canvas, QWidget* Painel, int x, int y)
{
    const double s = double(iLarguraPagina_px) / Painel->width();
    const QRect r(x, y, largura(Painel->width(), s), altura(Painel->height(), s));
    Canvas->save();
    desenhaControle(Canvas, Painel, r, s);
    desenhaFilhos(Canvas, Painel, r.topLeft(), s);
    Canvas->restore();
}

void TpFrmRelatorio::desenhaFilhos(QPainter* p, QWidget* pai, const QPoint& origem, double s)
{
    for (QObject* o : pai->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only what would show with the panel: a control hidden by a section stays out.
        if (!w || w->isWindow() || !w->isVisibleTo(pai))
            continue;
        const QRect r(origem.x() + arredonda(w->x() * s), origem.y() + arredonda(w->y() * s), largura(w->width(), s),
                      altura(w->height(), s));
        desenhaControle(p, w, r, s);
        desenhaFilhos(p, w, r.topLeft(), s);
    }
}

void TpFrmRelatorio::desenhaControle(QPainter* p, QWidget* w, const QRect& r, double s)
{
    const QVariant fundo = w->property("CorDeFundo");
    if (fundo.isValid())
        p->fillRect(r, fundo.value<QColor>());
    if (auto* forma = qobject_cast<TShape*>(w)) {
        p->setPen(QPen(forma->CorDaCaneta(), 1));
        if (forma->Linha()) {
            if (r.width() >= r.height())
                p->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
            else
                p->drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
            return;
        }
        p->fillRect(r, forma->CorDoPincel());
        if (forma->CanetaVisivel())
            p->drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    auto* rotulo = qobject_cast<QLabel*>(w);
    if (!rotulo || ehFigura(w) || rotulo->text().isEmpty() || figuraQueNaoSeImprime(rotulo))
        return;
    p->setFont(FonteImpressa(rotulo, s, r.width(), p->device()));
    const QVariant cor = w->property("CorDoTexto");
    p->setPen(cor.isValid() ? cor.value<QColor>() : QColor(Qt::black));
    int flags = int(rotulo->alignment());
    if (rotulo->wordWrap())
        flags |= Qt::TextWordWrap;
    p->drawText(r, flags, rotulo->text());
}

QFont TpFrmRelatorio::FonteImpressa(const QLabel* Rotulo, double s, int Largura, const QPaintDevice* Dispositivo)
{
    QFont fonte = Rotulo->font();
    const int tamanho = std::max(1, arredonda(pixelsDaFonte(Rotulo) * s));
    fonte.setPixelSize(tamanho);
    // The widest piece that has to stay on one line: a line of the text, or a word of it when
    // the label wraps.
    static const QRegularExpression palavras(QStringLiteral("\\s+"));
    const QStringList pedacos = Rotulo->wordWrap() ? Rotulo->text().split(palavras, Qt::SkipEmptyParts)
                                                   : Rotulo->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto maior = [&] {
        const QFontMetricsF medida(fonte, const_cast<QPaintDevice*>(Dispositivo));
        double m = 0;
        for (const QString& pedaco : pedacos)
            m = std::max(m, medida.horizontalAdvance(pedaco));
        return m;
    };
    const double largura = maior();
    if (Largura <= 0 || largura <= Largura)
        return fonte;
    // Sizes do not scale the width quite in proportion: the first guess is checked.
    for (int t = int(std::floor(tamanho * Largura / largura)); t >= 1; --t) {
        fonte.setPixelSize(t);
        if (t == 1 || maior() <= Largura)
            break;
    }
    return fonte;
}

// ---------------------------------------------------------------------------------------------
// Pictures

void TpFrmRelatorio::desenhaImagem(const QImage& Imagem, const QRect& Destino)
{
    QPainter* p = Canvas();
    if (!p || Imagem.isNull() || Destino.isEmpty())
        return;
    p->drawImage(Destino, Imagem);
}

void TpFrmRelatorio::ImprimeImagens(QWidget* Painel, int x, int y)
{
    for (QObject* o : Painel->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !ehFigura(w))
            continue;
        const QImage imagem = pictureOf(w);
        if (imagem.width() > 0 && imagem.height() > 0)
            desenhaImagem(imagem, RetanguloNoPainel(w, Painel).translated(x, y));
    }
}

void TpFrmRelatorio::ImprimeBitmap(const QImage& Bitmap, int Esquerda, int Topo, int Direita, int Base)
{
    if (Bitmap.isNull())
        return;
    const double k = iLarguraPagina_px / 504.0;
    const QPoint a(arredonda(Esquerda * k) + iDeslocX, arredonda(Topo * k) + iDeslocY);
    const QPoint b(arredonda(Direita * k) + iDeslocX, arredonda(Base * k) + iDeslocY);
    desenhaImagem(Bitmap, QRect(a, QSize(b.x() - a.x(), b.y() - a.y())));
}

void TpFrmRelatorio::DesenhaMarcaParQ(const QColor& Cor, int Esquerda, int Topo, int Direita, int Base)
{
    QPainter* p = Canvas();
    if (!p)
        return;
    const double w = Direita - Esquerda, v = Base - Topo;
    const double dx = Esquerda + iDeslocX, dy = Topo + iDeslocY + iYUltimoPainel;
    const QPoint pontos[3] = {QPoint(int(dx + 0.1333 * w), int(dy + 0.4889 * v)), QPoint(int(dx + 0.4889 * w), int(dy + 0.8444 * v)),
                              QPoint(int(dx + 0.8222 * w), int(dy + 0.1778 * v))};
    p->save();
    p->setPen(QPen(Cor, 15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawPolyline(pontos, 3);
    p->restore();
}

// ---------------------------------------------------------------------------------------------
// Rich text

namespace {

// The characters whose glyphs are kept from the layout to the printing (see preparaTexto): some
// tens of megabytes.
constexpr int kCaracteresComGlifos = 4'000'000;

} // namespace

void TpFrmRelatorio::preparaTexto(QTextDocument* Texto, int Largura)
{
    // Laid out on the printer, so its fonts take their printed sizes.
    QAbstractTextDocumentLayout* layout = Texto->documentLayout();
    if (layout->paintDevice() != &Printer().Device())
        layout->setPaintDevice(&Printer().Device());
    if (Texto->documentMargin() != 0)
        Texto->setDocumentMargin(0);
    if (Texto->textWidth() != std::max(1, Largura)) {
        // The paragraphs keep the glyphs their layout shaped until they are printed, rather
        // than shaping them again to draw them, as far as a bound on the memory this takes.
        int comGlifos = 0;
        for (QTextBlock b = Texto->begin(); b.isValid() && comGlifos < kCaracteresComGlifos; b = b.next()) {
            b.layout()->setCacheEnabled(true);
            comGlifos += b.length();
        }
        Texto->setTextWidth(std::max(1, Largura));
    }
    layout->documentSize(); // the whole text laid out now, not when first painted
}

namespace {

// The number of the line of the paragraph's layout that holds the character at offset (from
// the paragraph's start), found by halving over the lines' starts. The layout's own look-up goes
// through the lines from the first, after analysing the whole paragraph again when its glyphs
// were let go: over a paragraph that runs across hundreds of pages, done for every page, that
// made the printing grow as the square of its length.
int linhaNoParagrafo(const QTextLayout* layout, int offset)
{
    int primeira = 0, ultima = layout->lineCount() - 1;
    while (primeira < ultima) {
        const int meio = (primeira + ultima + 1) / 2;
        if (layout->lineAt(meio).textStart() <= offset)
            primeira = meio;
        else
            ultima = meio - 1;
    }
    return ultima;
}

// The line that holds the character at posicao, with its top in the document.
QTextLine linhaDe(QTextDocument* d, int posicao, double* topo)
{
    const QTextBlock bloco = d->findBlock(posicao);
    if (!bloco.isValid() || !bloco.layout())
        return {};
    const int n = linhaNoParagrafo(bloco.layout(), posicao - bloco.position());
    if (n < 0)
        return {};
    const QTextLine linha = bloco.layout()->lineAt(n);
    *topo = d->documentLayout()->blockBoundingRect(bloco).top() + linha.y();
    return linha;
}

int tamanhoDoTexto(const QTextDocument* d)
{
    return std::max(0, d->characterCount() - 1); // the closing paragraph mark is no text
}

} // namespace

int TpFrmRelatorio::MedeTextoRico(QTextDocument* Texto, int Esquerda, int /*Topo*/, int Direita, int /*Base*/, int Primeiro)
{
    preparaTexto(Texto, Direita - 2 - Esquerda);
    if (Primeiro >= tamanhoDoTexto(Texto))
        return 0;
    double topo = 0;
    if (!linhaDe(Texto, std::max(0, Primeiro), &topo).isValid())
        return 0;
    return int(std::trunc(Texto->documentLayout()->documentSize().height() - topo));
}

int TpFrmRelatorio::ImprimeTextoRico(QTextDocument* Texto, int Esquerda, int Topo, int Direita, int Base)
{
    const int tamanho = tamanhoDoTexto(Texto);
    if (m_proximoCaractere >= tamanho) {
        m_proximoCaractere = 0;
        return -1;
    }
    // The width MedeTextoRico measures in.
    QRect r(Esquerda + iDeslocX, Topo, Direita - 2 - Esquerda, Base - Topo);
    if (pUltimoPainel)
        r.translate(0, iDeslocY + iYUltimoPainel);
    preparaTexto(Texto, r.width());

    double inicio = 0;
    if (!linhaDe(Texto, m_proximoCaractere, &inicio).isValid()) {
        m_proximoCaractere = 0;
        return -1;
    }
    // The lines that fit the rectangle, and at least one: a line taller than the rectangle is
    // printed as it is, so the text always comes to its end.
    double fim = inicio;
    int proximo = m_proximoCaractere;
    bool alguma = false, cheio = false;
    const QTextBlock primeiro = Texto->findBlock(m_proximoCaractere);
    const int linhaInicial = primeiro.layout() ? std::max(0, linhaNoParagrafo(primeiro.layout(), m_proximoCaractere - primeiro.position())) : 0;
    for (QTextBlock b = primeiro; b.isValid() && !cheio; b = b.next()) {
        QTextLayout* layout = b.layout();
        const double topoDoBloco = Texto->documentLayout()->blockBoundingRect(b).top();
        const int linhas = layout ? layout->lineCount() : 0;
        const int desde = b == primeiro ? linhaInicial : 0;
        for (int i = desde; i < linhas; ++i) {
            const QTextLine l = layout->lineAt(i);
            const double baseDaLinha = topoDoBloco + l.y() + l.height();
            if (alguma && baseDaLinha - inicio > r.height()) {
                cheio = true;
                break;
            }
            alguma = true;
            fim = baseDaLinha;
            // After a paragraph's last line the next slice starts after its mark.
            proximo = i == linhas - 1 ? b.position() + b.length() : b.position() + l.textStart() + l.textLength();
        }
        // A paragraph that goes on in the next slice keeps its glyphs until then, rather than
        // analysing the whole of it again for every slice; it lets them go with its last slice.
        if (layout)
            layout->setCacheEnabled(cheio && proximo > b.position() && proximo < b.position() + b.length());
    }
    if (QPainter* p = Canvas()) {
        p->save();
        const QRectF recorte(0, inicio, r.width(), fim - inicio);
        p->translate(r.left(), r.top() - inicio);
        p->setClipRect(recorte);
        QAbstractTextDocumentLayout::PaintContext contexto;
        // Lines that only touch the slice's edges are not drawn at all, not even hidden.
        contexto.clip = recorte.adjusted(0, 0.5, 0, -0.5);
        Texto->documentLayout()->draw(p, contexto);
        p->restore();
    }
    if (proximo >= tamanho || proximo <= m_proximoCaractere) {
        m_proximoCaractere = 0;
        return -1;
    }
    m_proximoCaractere = proximo;
    return proximo;
}

// ---------------------------------------------------------------------------------------------

QString TextoDeDuracao(double Minutos)
{
    if (!std::isfinite(Minutos) || Minutos < 0)
        return {};
    // Rounded as a whole count of seconds first: 12.9999 minutes are 13:00, never 12:60.
    const long long segundos = std::llround(Minutos * 60.0);
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}
