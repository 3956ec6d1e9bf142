/*
 * Turns body composition data into chart series and texts, and draws them on a QChart.
 * TGraficosComposicao fills its members from a composition, from the evaluation history with the
 * open evaluation, and from a target: series of TPonto, the percentages and their texts, the four
 * evolution slots with their table columns, and the texts of the projection differences. The free
 * Desenha functions then clear a chart and rebuild it from the series they are given, with bar
 * texts placed by TRotulosDeBarras. Filling and drawing are separate steps, so a chart changes
 * only when a Desenha call receives the refreshed series. The evolution table is read from the
 * slots, so AtualizaEvolucao must run before a reference is chosen.
 */
#include "GraficosComposicao.h"

#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "RotulosDeBarras.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace Composicao {

namespace {

// Shown where a weight or a share cannot be worked out: no lean and fat weights, or a reference
// weight of 0.
const QString kNC = QStringLiteral("NC");

// Two decimals in fixed notation, as a percentage of the composition chart is written.
QString DuasCasas(double v)
{
    // Magnitudes of 1e5 or more are written by FloatToStrF with 5 instead of the fixed two-decimal
    // pattern.
    return std::fabs(v) < 1e5 ? FormatFloat(QStringLiteral("0.00"), v) : FloatToStrF(v, 5);
}

QString Peso(double v)
{
    return FormatFloat(QStringLiteral("##0.##"), v);
}

QString Relativo(double v)
{
    return FormatFloat(QStringLiteral("##0.##"), v) + QLatin1Char('%');
}

// The share of a weight in the body weight, in per cent; 0 without a body weight.
double Parte(const Valor& peso, const Valor& corporal)
{
    // A share of 0 stands for a missing or zero body weight. For example, 30 kg of muscle in 75 kg
    // of body gives 30 / 75 * 100 = 40.
    const double c = Zero(corporal);
    if (c == 0.0)
        return 0.0;
    const double p = Zero(peso) / c * 100.0;
    // An input that is not finite would give an infinite or NaN share, so such a share is charted
    // as 0.
    return std::isfinite(p) ? p : 0.0;
}

// A named series with no points yet. The ativa flag says whether the series is drawn.
TSerie Serie(const QString& nome, bool ativa = true)
{
    TSerie s;
    s.Nome = nome;
    s.Ativa = ativa;
    return s;
}

} // namespace

TGraficosComposicao::TGraficosComposicao()
{
    // The order is fixed by index: 0 is the pie, and 1 to 4 are the bar series that
    // AtualizaComposicao fills, in the order of its slices.
    SeriesComposicao = {Serie(QStringLiteral("Serie Pizza")), Serie(QStringLiteral("Barra Peso Magro"), false),
                        Serie(QStringLiteral("Barra Peso Gordo"), false), Serie(QString::fromUtf8("Barra Peso Ósseo"), false),
                        Serie(QStringLiteral("Barra Peso Residual"), false)};
    SeriesEvolucao = {Serie(QStringLiteral("Serie Peso Corporal")), Serie(QStringLiteral("Serie Peso Magro")),
                      Serie(QStringLiteral("Serie Peso Gordo"))};
    // The projection's names are its legend, translated when drawn.
    SeriesProjecao = {Serie(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Atual"))), Serie(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Alvo"))),
                      Serie(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvano", "Diferença")))};
    // A hollow series is drawn as a white bar with an outline in its own colour (see
    // Preenchimento).
    SeriesProjecao[2].Vazada = true;
    for (int i = 0; i < 4; ++i)
        TabelaEvolucao[size_t(i)] = {};
}

// The value as it reads when written with two decimals. Charted values are rounded this way so
// that they match the texts beside them.
double TGraficosComposicao::emDuasCasas(double v)
{
    return AsFormatted(QStringLiteral("0.00"), v);
}

// ---------------------------------------------------------------------------------------------
// Composition

void TGraficosComposicao::AtualizaComposicao(const TComposicao& c)
{
    for (TSerie& s : SeriesComposicao)
        s.Pontos.clear();
    PercentuaisGrafico = {};
    TextosPercentuais = {};
    // A non-zero Fracionamento selects the four-part model (fat, muscle, bone, residual). Zero
    // selects the two-part model (lean and fat).
    QuatroPartes = c.Fracionamento != 0;
    // Which series show: the pie alone, or the bars of the model.
    SeriesComposicao[0].Ativa = TipoGrafico == 1;
    // In bar mode, the two-part model uses bars 1 and 2 only, and the four-part model uses all
    // four. For example, TipoGrafico 2 with the two-part model activates bars 1 and 2 and leaves 3
    // and 4 off.
    for (int i = 1; i <= 4; ++i)
        SeriesComposicao[size_t(i)].Ativa = TipoGrafico != 1 && (QuatroPartes || i <= 2);
    // Without a fat percentage, every series stays empty and the percentages and texts stay zeroed
    // and blank.
    if (!c.PercentualDeGordura)
        return;

    struct Fatia
    {
        int indice; // in PercentuaisGrafico: fat, lean, muscle, bone, residual
        double valor;
        QColor cor;
    };
    QList<Fatia> fatias;
    const double gordura = *c.PercentualDeGordura;
    if (QuatroPartes) {
        fatias = {{0, gordura, kVermelho},
                  {2, Parte(c.PesoMuscular, c.PesoCorporal), kVerdeLimao},
                  {3, Parte(c.PesoOsseo, c.PesoCorporal), kAmarelo},
                  {4, Parte(c.PesoResidual, c.PesoCorporal), kCinza}};
    } else {
        // For example, 22.5% of fat gives lean 77.5, with the texts "77.50%" and "22.50%".
        fatias = {{1, 100.0 - gordura, kVerdeLimao}, {0, gordura, kVermelho}};
    }
    // Slice k, counted from 0, becomes pie point X = k and the only point (X 0) of bar series k +
    // 1. Entries of PercentuaisGrafico that the model does not use stay 0: lean in four parts,
    // muscle, bone and residual in two.
    int barra = 1;
    for (const Fatia& f : fatias) {
        const QString texto = DuasCasas(f.valor) + QLatin1Char('%');
        PercentuaisGrafico[size_t(f.indice)] = float(f.valor);
        TextosPercentuais[size_t(f.indice)] = texto;
        SeriesComposicao[0].Pontos << TPonto{double(barra - 1), f.valor, texto, f.cor};
        SeriesComposicao[size_t(barra)].Pontos << TPonto{0, f.valor, texto, f.cor};
        ++barra;
    }
}

// ---------------------------------------------------------------------------------------------
// Evolution

void TGraficosComposicao::AtualizaEvolucao(const QList<TAvaliacaoDaEvolucao>& avaliacoes, const TAvaliacaoDaEvolucao& aberta)
{
    for (TSerie& s : SeriesEvolucao)
        s.Pontos.clear();
    // The evaluations up to the open one (all of them when it is not among them), the last four.
    qsizetype fim = avaliacoes.size();
    // For example, with six evaluations and the open one fifth (i = 4), fim is 5 and inicio is 1,
    // so the slots hold evaluations 2 to 5.
    for (qsizetype i = 0; i < avaliacoes.size(); ++i)
        if (avaliacoes[i].NumeroExame == aberta.NumeroExame) {
            fim = i + 1;
            break;
        }
    const qsizetype inicio = std::max<qsizetype>(0, fim - 4);

    int slot = 0;
    for (qsizetype i = inicio; i < fim; ++i, ++slot) {
        // The open evaluation is read from aberta, not from the list, so the values it has now are
        // charted.
        const TAvaliacaoDaEvolucao& a = avaliacoes[i].NumeroExame == aberta.NumeroExame ? aberta : avaliacoes[i];
        const double x = slot + 1;
        const double corporal = Zero(a.PesoCorporal);
        const double magro = Zero(a.PesoMagro);
        const double gordo = Zero(a.PesoGordo);
        TSlotEvolucao& s = Evolucao[size_t(slot)];
        // Slots keep their weights rounded to two decimals. The chart points and the table texts
        // both pass them through Mostrado, so the two agree.
        s.PesoCorporal = float(emDuasCasas(corporal));
        s.Data = a.Data;
        // The chart shows the slot's weights, as the table does.
        SeriesEvolucao[0].Pontos << TPonto{x, Mostrado(s.PesoCorporal), Peso(Mostrado(s.PesoCorporal)), kAzul};
        // Lean and fat are charted only when both are non-zero. Otherwise they are stored as 0 and
        // labelled NC.
        if (magro != 0.0 && gordo != 0.0) {
            s.PesoMagro = float(emDuasCasas(magro));
            s.PesoGordo = float(emDuasCasas(gordo));
            SeriesEvolucao[1].Pontos << TPonto{x, Mostrado(s.PesoMagro), Peso(Mostrado(s.PesoMagro)), kVerdeLimao};
            SeriesEvolucao[2].Pontos << TPonto{x, Mostrado(s.PesoGordo), Peso(Mostrado(s.PesoGordo)), kVermelho};
        } else {
            s.PesoMagro = 0;
            s.PesoGordo = 0;
            SeriesEvolucao[1].Pontos << TPonto{x, 0, kNC, kVerdeLimao};
            SeriesEvolucao[2].Pontos << TPonto{x, 0, kNC, kVermelho};
        }
    }
    // The slots left unused get zero, unlabelled points, so each series always has four
    // categories.
    for (; slot < 4; ++slot) {
        const double x = slot + 1;
        Evolucao[size_t(slot)] = {};
        SeriesEvolucao[0].Pontos << TPonto{x, 0, QString(), kAzul};
        SeriesEvolucao[1].Pontos << TPonto{x, 0, QString(), kVerdeLimao};
        SeriesEvolucao[2].Pontos << TPonto{x, 0, QString(), kVermelho};
    }
    AtualizaTabelaEvolucao();
}

void TGraficosComposicao::AtualizaTabelaEvolucao()
{
    for (TColunaEvolucao& c : TabelaEvolucao)
        c = {};
    // A null ref means no reference is chosen (AvaliacaoReferencia is -1).
    const TSlotEvolucao* ref = AvaliacaoReferencia >= 0 && AvaliacaoReferencia < 4 ? &Evolucao[size_t(AvaliacaoReferencia)] : nullptr;
    for (int i = 0; i < 4; ++i) {
        const TSlotEvolucao& s = Evolucao[size_t(i)];
        // The first slot with a body weight of 0 ends the table: its column and every later column
        // stay disabled and blank.
        if (s.PesoCorporal == 0)
            break;
        TColunaEvolucao& c = TabelaEvolucao[size_t(i)];
        c.Habilitada = true;
        c.Data = s.Data;
        c.PesoCorporal = Peso(Mostrado(s.PesoCorporal));
        const bool temPartes = s.PesoMagro != 0 || s.PesoGordo != 0;
        c.PesoMagro = temPartes ? Peso(Mostrado(s.PesoMagro)) : kNC;
        c.PesoGordo = temPartes ? Peso(Mostrado(s.PesoGordo)) : kNC;
        // The reference column reads 0%, since it is compared with itself.
        if (ref == &s) {
            c.PesoCorporalRelativo = QStringLiteral("0%");
            c.PesoMagroRelativo = temPartes ? QStringLiteral("0%") : kNC;
            c.PesoGordoRelativo = temPartes ? QStringLiteral("0%") : kNC;
        } else if (!ref) {
            // With no reference, each column shows its lean and fat weights as shares of its own
            // body weight. For example, lean 60 of body 80 gives "75%".
            c.PesoCorporalRelativo = QStringLiteral("100%");
            c.PesoMagroRelativo = temPartes ? Relativo(double(s.PesoMagro) / double(s.PesoCorporal) * 100.0) : kNC;
            c.PesoGordoRelativo = temPartes ? Relativo(double(s.PesoGordo) / double(s.PesoCorporal) * 100.0) : kNC;
        } else {
            // The reference is a slot of the table: its body weight is not 0.
            const auto variacao = [](float v, float r) { return Relativo((double(v) - double(r)) / double(r) * 100.0); };
            // Against a reference, each value is shown as a change from it. For example, a body
            // weight of 78 against 80 gives (78 - 80) / 80 * 100 = -2.5, shown as "-2.5%".
            c.PesoCorporalRelativo = ref->PesoCorporal != 0 ? variacao(s.PesoCorporal, ref->PesoCorporal) : kNC;
            c.PesoMagroRelativo = temPartes && ref->PesoMagro != 0 ? variacao(s.PesoMagro, ref->PesoMagro) : kNC;
            c.PesoGordoRelativo = temPartes && ref->PesoGordo != 0 ? variacao(s.PesoGordo, ref->PesoGordo) : kNC;
        }
    }
}

void TGraficosComposicao::EscolheReferencia(int slot)
{
    // Picking the current reference again, or a slot outside 0 to 3, clears the reference. Picking
    // a slot twice therefore switches it on and then off.
    AvaliacaoReferencia = slot == AvaliacaoReferencia || slot < 0 || slot > 3 ? -1 : slot;
    AtualizaTabelaEvolucao();
}

// ---------------------------------------------------------------------------------------------
// Projection

std::array<double, 4> TGraficosComposicao::escreveDiferencas(const TComposicao& atual, const TAlvo& alvo)
{
    std::array<double, 4> d = DiferencasProjecao(atual, alvo);
    for (int i = 0; i < 4; ++i) {
        // Only the first three differences, the weights, pass through Mostrado. The fourth is the
        // fat percentage and is left as it is.
        if (i < 3)
            d[size_t(i)] = Mostrado(d[size_t(i)]);
        Diferencas[size_t(i)] = FormatFloat(QStringLiteral("0.00"), d[size_t(i)]);
    }
    return d;
}

void TGraficosComposicao::AtualizaProjecao(const TComposicao& atual, const TAlvo& alvo)
{
    QStringList categorias = {Traduz(QStringLiteral("Peso Corp. (Kg)")), Traduz(QStringLiteral("Peso Gordo (Kg)")),
                              Traduz(QStringLiteral("Peso Magro (Kg)")), Traduz(QStringLiteral("Perc. Gord. (%)"))};
    // Replaces the "(Kg)" units of the category names with "(lb)".
    if (Imperial)
        for (QString& c : categorias)
            c.replace(QStringLiteral("(Kg)"), QStringLiteral("(lb)"));
    CategoriasProjecao = categorias;
    TSerie& s = SeriesProjecao[0];
    s.Pontos.clear();
    // The weights pass through Mostrado and the fat percentage does not, as in escreveDiferencas.
    const double valores[4] = {Mostrado(Zero(atual.PesoCorporal)), Mostrado(Zero(atual.PesoGordo)), Mostrado(Zero(atual.PesoMagro)),
                               Zero(atual.PercentualDeGordura)};
    for (int i = 0; i < 4; ++i)
        s.Pontos << TPonto{double(i), valores[i], FormatFloat(QStringLiteral("0.##"), valores[i]), kAzul};
    AtualizaAlvoProjecao(atual, alvo);
}

void TGraficosComposicao::AtualizaAlvoProjecao(const TComposicao& atual, const TAlvo& alvo)
{
    const std::array<double, 4> diferencas = escreveDiferencas(atual, alvo);
    TSerie& a = SeriesProjecao[1];
    TSerie& d = SeriesProjecao[2];
    a.Pontos.clear();
    d.Pontos.clear();
    const double valores[4] = {Mostrado(Zero(alvo.PesoCorporal)), Mostrado(Zero(alvo.PesoGordo)), Mostrado(Zero(alvo.PesoMagro)),
                               Zero(alvo.PercGordura)};
    for (int i = 0; i < 4; ++i) {
        a.Pontos << TPonto{double(i), valores[i], FormatFloat(QStringLiteral("0.##"), valores[i]), kVerdeLimao};
        // The differences as written: rounded to two decimals.
        const double dif = emDuasCasas(diferencas[size_t(i)]);
        d.Pontos << TPonto{double(i), dif, FormatFloat(QStringLiteral("0.##"), dif), kVermelho};
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

void Limpa(QChart* grafico)
{
    // Every Desenha call starts from an empty chart: the bar texts, the series and the axes are
    // all removed.
    TRotulosDeBarras::Do(grafico)->limpa();
    grafico->removeAllSeries();
    for (QAbstractAxis* eixo : grafico->axes()) {
        grafico->removeAxis(eixo); // gives the axis back without deleting it
        delete eixo;
    }
}

QBrush Preenchimento(const TSerie& s, const QColor& cor)
{
    if (s.Vazada)
        return QBrush(Qt::white);
    // ObjectMode makes the gradient run from a lighter tint at the left edge of each bar to its
    // full colour at the right edge, whatever the bar's size.
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, cor.lighter(150));
    g.setColorAt(1, cor);
    return QBrush(g);
}

// Bar series at categories 0 to n-1 (each point's X less primeiroX); the value axis from 0.
QBarSeries* Barras(QChart* grafico, const QList<const TSerie*>& series, int categorias, double primeiroX)
{
    auto* barras = new QBarSeries;
    int conjunto = 0;
    for (const TSerie* s : series) {
        auto* set = new QBarSet(Traduz(s->Nome));
        // One value per category, 0 where a series has no point. For example, the evolution passes
        // primeiroX 1, so X 1 to 4 map to categories 0 to 3. Points outside the range are dropped.
        QList<qreal> valores(categorias, 0.0);
        for (const TPonto& p : s->Pontos) {
            const int c = int(std::lround(p.X - primeiroX));
            if (c >= 0 && c < categorias)
                valores[c] = p.Y;
        }
        set->append(valores);
        // A set takes the colour of its first point, or grey when the series has no points.
        const QColor cor = s->Pontos.isEmpty() ? QColor(Qt::gray) : s->Pontos.first().Cor;
        set->setBrush(Preenchimento(*s, cor));
        // A hollow bar is outlined in its full colour. Any other bar gets a darker edge.
        set->setPen(QPen(s->Vazada ? cor : cor.darker(130)));
        barras->append(set);
        ++conjunto;
    }
    grafico->addSeries(barras);
    // Texts are added only after the series is in the chart. Points with an empty text, such as
    // the blank evolution slots, get none. The set index and the number of sets tell
    // TRotulosDeBarras which bar a text belongs to.
    TRotulosDeBarras* rotulos = TRotulosDeBarras::Do(grafico);
    conjunto = 0;
    for (const TSerie* s : series) {
        for (const TPonto& p : s->Pontos) {
            const int c = int(std::lround(p.X - primeiroX));
            if (c >= 0 && c < categorias && !p.Rotulo.isEmpty())
                rotulos->acrescenta(barras, conjunto, int(series.size()), c, p.Y, p.Rotulo);
        }
        ++conjunto;
    }
    return barras;
}

// A value axis from 0 (or the lowest value) with room above the highest bar for its text.
QValueAxis* EixoDeValores(const QList<const TSerie*>& series, const QString& formato)
{
    double menor = 0, maior = 0;
    for (const TSerie* s : series)
        for (const TPonto& p : s->Pontos) {
            menor = std::min(menor, p.Y);
            maior = std::max(maior, p.Y);
        }
    auto* eixo = new QValueAxis;
    // The 15% headroom leaves room for the text above the highest bar. For example, a highest
    // value of 80 gives a top of 92 before nice numbers are applied. With no positive value, the
    // top is 1 so the range is never empty.
    eixo->setRange(menor < 0 ? menor * 1.15 : 0, maior > 0 ? maior * 1.15 : 1);
    eixo->applyNiceNumbers();
    eixo->setLabelFormat(formato);
    return eixo;
}

} // namespace

void DesenhaComposicao(QChart* grafico, const std::array<TSerie, 5>& series, int tipoGrafico)
{
    Limpa(grafico);
    grafico->legend()->hide();
    // Type 1 draws a pie. A negative value becomes an empty slice, since a slice cannot be
    // negative.
    if (tipoGrafico == 1) {
        auto* pizza = new QPieSeries;
        pizza->setName(series[0].Nome);
        for (const TPonto& p : series[0].Pontos) {
            QPieSlice* fatia = pizza->append(p.Rotulo, std::max(0.0, p.Y));
            fatia->setBrush(p.Cor);
            fatia->setLabelVisible(true);
        }
        grafico->addSeries(pizza);
        return;
    }
    QList<const TSerie*> ativas;
    for (int i = 1; i <= 4; ++i)
        if (series[size_t(i)].Ativa)
            ativas << &series[size_t(i)];
    // With no active bar series, the chart stays empty.
    if (ativas.isEmpty())
        return;
    QBarSeries* barras = Barras(grafico, ativas, 1, 0);
    auto* x = new QBarCategoryAxis;
    // All the bars share a single blank category, and both axes are hidden, so only the bars and
    // their texts show.
    x->append(QStringLiteral(" "));
    x->setVisible(false);
    QValueAxis* y = EixoDeValores(ativas, QStringLiteral("%.0f"));
    y->setVisible(false);
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    barras->attachAxis(x);
    barras->attachAxis(y);
    // Runs last, once the bars are attached to both axes.
    TRotulosDeBarras::Do(grafico)->posicionaDepois();
}

void DesenhaEvolucao(QChart* grafico, const std::array<TSerie, 3>& series)
{
    Limpa(grafico);
    grafico->legend()->hide();
    const QList<const TSerie*> todas = {&series[0], &series[1], &series[2]};
    // Four categories for the four slots. The slot points sit at X 1 to 4, so the offset is 1.
    QBarSeries* barras = Barras(grafico, todas, 4, 1);
    auto* x = new QBarCategoryAxis;
    x->append({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    x->setLabelsVisible(false);
    QValueAxis* y = EixoDeValores(todas, QStringLiteral("%.0f"));
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    barras->attachAxis(x);
    barras->attachAxis(y);
    TRotulosDeBarras::Do(grafico)->posicionaDepois();
}

void DesenhaProjecao(QChart* grafico, const std::array<TSerie, 3>& series, const QStringList& categorias)
{
    Limpa(grafico);
    const QList<const TSerie*> todas = {&series[0], &series[1], &series[2]};
    QBarSeries* barras = Barras(grafico, todas, 4, 0);
    auto* x = new QBarCategoryAxis;
    // The unit goes under the name, and the texts get a smaller font where they would not fit:
    // the chart cuts a text wider than its share of the axis short.
    QStringList linhas;
    for (const QString& c : categorias) {
        // A name such as "Peso Corp. (Kg)" is split at its last " (" into "Peso Corp." and "(Kg)"
        // on two lines. The axis gets HTML text, while linhas keeps the plain lines for measuring.
        const qsizetype unidade = c.lastIndexOf(QStringLiteral(" ("));
        x->append(unidade < 0 ? c.toHtmlEscaped()
                              : c.left(unidade).toHtmlEscaped() + QStringLiteral("<br>") + c.mid(unidade + 1).toHtmlEscaped());
        linhas << (unidade < 0 ? QStringList{c} : QStringList{c.left(unidade), c.mid(unidade + 1)});
    }
    QObject::connect(grafico, &QChart::plotAreaChanged, x, [x, linhas](const QRectF& area) {
        // The chart gives each text less than its share of the plot width: a margin of one share more.
        const qreal largura = area.width() / (x->count() + 2) - 10;
        QFont fonte = x->labelsFont();
        const auto maisLarga = [&linhas](const QFont& f) {
            qreal l = 0;
            for (const QString& t : linhas)
                l = std::max(l, QFontMetricsF(f).horizontalAdvance(t));
            return l;
        };
        // Starting from the axis's current font, the size drops by 0.5 pt until the widest line
        // fits or the size reaches 6 pt.
        while (fonte.pointSizeF() > 6 && maisLarga(fonte) > largura)
            fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
        if (fonte != x->labelsFont())
            x->setLabelsFont(fonte);
    });
    QValueAxis* y = EixoDeValores(todas, QStringLiteral("%.0f"));
    grafico->addAxis(x, Qt::AlignBottom);
    grafico->addAxis(y, Qt::AlignLeft);
    barras->attachAxis(x);
    barras->attachAxis(y);
    // The projection is the only chart with a legend: the translated names of its three series.
    grafico->legend()->setVisible(true);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    TRotulosDeBarras::Do(grafico)->posicionaDepois();
}

QStringList RotulosDoGrafico(const QChart* grafico)
{
    QStringList t;
    // Collects the texts of the pie slices, then the bar texts that TRotulosDeBarras holds for the
    // chart.
    for (QAbstractSeries* s : grafico->series())
        if (auto* pizza = qobject_cast<QPieSeries*>(s))
            for (const QPieSlice* f : pizza->slices())
                t << f->label();
    t << TRotulosDeBarras::Textos(grafico);
    return t;
}

} // namespace Composicao
