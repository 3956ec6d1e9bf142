// The exercise test sections of the report: the results with the training zones, the
// periodization summary, the stage table and the four stage graphs. They read the result row,
// the stage rows and the zone rows of the open evaluation (without moving them) and draw the
// graphs from the stage graphs' model that the test form draws from.
#include "CalculosVO2.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmCentralDeImpressao.h"
#include "FrmRelatorio.h"
#include "GraficosDoRelatorio.h"
#include "GraficosVO2.h"
#include "PreferenciasDoRelatorio.h"
#include "SecoesDoRelatorio.h"
#include "Shape.h"
#include "ui_FrmRelatorio.h"
#include "ui_PaineisVO2.h"

#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Stage codes of the stage rows.
constexpr int kPico = 1;
constexpr int kLimiar = 2;
constexpr int kRecuperacao = 4;

// Field names are given as Latin-1 C strings and looked up by name on each call.
TField* Campo(TDataSet* t, const char* nome)
{
    return t->FieldByName(QString::fromLatin1(nome));
}

// The result row's test type; 0 without a row.
int TipoTeste()
{
    TTable* t = pDataModule->pTableVO2Resultados;
    // 0 stands for no result row. Every section below returns at once for it, and only type 1 has
    // stage tables and graphs.
    return t->Active() && !t->IsEmpty() ? Campo(t, "TipoTeste")->AsInteger() : 0;
}

int NumeroDeEstagios()
{
    TTable* e = pDataModule->pTableVO2ResEstagios;
    // An inactive stage table counts as no stages, so the loops below do not run.
    return e->Active() ? e->RecordCount() : 0;
}

QVariant ValorDoEstagio(int i, const char* campo)
{
    TTable* e = pDataModule->pTableVO2ResEstagios;
    return e->RowFieldValue(i, Campo(e, campo));
}

// The first stage row with the code, in table order; -1 when there is none.
int EstagioComCodigo(int codigo)
{
    // Stages with a null code are skipped. If two stages share a code, the earlier one wins.
    for (int i = 0, n = NumeroDeEstagios(); i < n; ++i) {
        const QVariant v = ValorDoEstagio(i, "UltimoEstagio");
        if (!v.isNull() && v.toInt() == codigo)
            return i;
    }
    return -1;
}

// A field of the stage as text: its value, or the text given when the stage or the value is missing.
QString TextoDoEstagio(int i, const char* campo, const QString& semValor)
{
    // The -1 from EstagioComCodigo lands here, so a missing threshold or peak prints the given
    // text.
    if (i < 0)
        return semValor;
    const QVariant v = ValorDoEstagio(i, campo);
    return v.isNull() ? semValor : v.toString();
}

// A stage's time on the graphs, "mm:ss" as minutes: a part that is not a number (letters, blanks
// of a half-typed time) counts as 0 rather than dropping the stage.
float MinutosNoGrafico(const QString& tempo)
{
    // A part counts only if, once trimmed, it is made of digits alone. A run of digits too long
    // for an int also gives 0, through ok.
    const auto parte = [](QStringView t) {
        t = t.trimmed();
        const bool numero = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = false;
        const int v = numero ? t.toInt(&ok) : 0;
        return ok ? v : 0;
    };
    // Only the first colon splits the time. "12:30" gives 12.5, "12:3x" gives 12.0, "7" gives 7.0
    // and "1:2:3" gives 1.0, because "2:3" is not all digits.
    const qsizetype dois = tempo.indexOf(QLatin1Char(':'));
    const QStringView t(tempo);
    return dois < 0 ? float(parte(t)) : float(parte(t.left(dois))) + float(parte(t.mid(dois + 1))) / 60.0f;
}

// A stage's value on the graphs; -1 (no point) when empty or beyond what a graph can place.
double ValorNoGrafico(const QVariant& v)
{
    // NaN, infinities and anything of magnitude 1e9 or more become -1, as does a null value.
    // Negative values below that size pass through unchanged.
    constexpr double kMaior = 1e9;
    const double d = v.isNull() ? -1 : v.toDouble();
    return std::isfinite(d) && std::fabs(d) < kMaior ? d : -1;
}

// The subscript 2 just after "VO" on the title's first line, wherever the title's words wrap.
void PosicionaSubscrito(QLabel* Titulo, QLabel* Subscrito)
{
    QFont fonte = Titulo->font();
    // The layout uses the pixel size kept in the title's "Pixels" property, at least 1, so the
    // wrap matches how the title is drawn.
    fonte.setPixelSize(std::max(1, Titulo->property("Pixels").toInt()));
    QTextLayout layout(Titulo->text(), fonte);
    QTextOption opcoes(Qt::AlignHCenter);
    opcoes.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opcoes);
    layout.beginLayout();
    double altura = 0;
    // Every line gets the label's full width and is stacked under the previous one. The total
    // height is used to centre the block vertically.
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(Titulo->width());
        linha.setPosition(QPointF(0, altura));
        altura += linha.height();
    }
    layout.endLayout();
    // An empty title gives no lines, and the subscript stays where it was.
    if (layout.lineCount() == 0)
        return;
    const QTextLine primeira = layout.lineAt(0);
    // Sets the subscript's centre on the first line's baseline. With a title 40 high, text 20
    // high, ascent 15 and a subscript 8 high: 10 + 0 + 15 - 4 = 21.
    const double topo = (Titulo->height() - altura) / 2 + primeira.y() + primeira.ascent() - Subscrito->height() / 2.0;
    // cursorToX(2) is the x just after the first two characters, "VO", measured on the centred
    // first line.
    Subscrito->move(Titulo->x() + int(std::lround(primeira.cursorToX(2))), Titulo->y() + int(std::lround(topo)));
}

// The opening of the three sections: the VO2 title, a new page, the subject panel, the exam
// panel of the test with its ergometer and protocol texts; the progress after each of the three
// (-1: none).
struct TProgressoDaAbertura
{
    // -1 in any of these skips that progress update.
    int Pagina = -1, Avaliado = -1, Exame = -1;
};
// Tarjas is taken by value, so adding the exam title bar does not touch the caller's list.
bool AbreSecaoVO2(TpFrmCentralDeImpressao* Centro, const QString& Rotulo, const QString& Teste, const QString& Protocolo,
                  QList<QWidget*> Tarjas, TProgressoDaAbertura Progresso)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& v = *r->uiVO2;
    // The subscript label is shown for every VO2 section. The title text passed to AbreSecao keeps
    // blanks where it goes.
    r->ui->pLabelVO2Subscrito->show();
    Tarjas.prepend(v.pPanelTituloDadosAvaliacaoTE);
    if (!Centro->AbreSecao(Rotulo, Traduz(QStringLiteral("VO   Indireto")), Tarjas, TpFrmCentralDeImpressao::TEstiloDoTitulo::VO2, false))
        return false;
    // Placed only once AbreSecao has succeeded, from the title label's text and size at that
    // point.
    PosicionaSubscrito(r->ui->pLabelTitulo, r->ui->pLabelVO2Subscrito);
    const auto cancelado = [Centro](int p) { return p >= 0 && Centro->AtualizaProgresso(p); };
    // The order is fixed: new page, then the subject panel, then the exam panel with the texts
    // just set. Progress is checked after each step.
    r->NovaPagina();
    if (cancelado(Progresso.Pagina))
        return false;
    r->ImprimePainel(r->ui->pPanelDadosAvaliado);
    if (cancelado(Progresso.Avaliado))
        return false;
    v.pLabelTipoTeste->setText(Teste);
    v.pLabelProtocolo->setText(Protocolo);
    r->ImprimePainel(v.pPanelDadosAvaliacaoTE);
    return !cancelado(Progresso.Exame);
}

// The ergometer and the protocol of a stage test, as stored.
QString Ergometro()
{
    return Traduz(Campo(pDataModule->pTableVO2Resultados, "Ergometro")->AsString());
}

QString Protocolo()
{
    return Traduz(Campo(pDataModule->pTableVO2Resultados, "NomeProtocolo")->AsString());
}

bool Esteira()
{
    // Compares the stored text before translation, unlike Ergometro, which returns it translated.
    return Campo(pDataModule->pTableVO2Resultados, "Ergometro")->AsString() == QStringLiteral("Esteira");
}

struct TTextosDoTeste
{
    QString Teste, Protocolo, Duracao;
};

TTextosDoTeste TextosDoTeste(int tipo)
{
    TTable* t = pDataModule->pTableVO2Resultados;
    const auto pista = [](const QString& protocolo, const QString& duracao) {
        return TTextosDoTeste{Traduz(QStringLiteral("Pista")), protocolo, duracao};
    };
    // Type 1 is the stage test with its own ergometer, protocol and duration. Types 2 to 8 are
    // track tests with a fixed or stored time, and 9 and 10 are bench tests whose time defaults to
    // "03:00". Any other type gives empty texts.
    switch (tipo) {
    case 1: {
        const TField* d = Campo(t, "DuracaoTeste");
        return {Ergometro(), Protocolo(), d->IsNull() ? QString() : TextoDeDuracao(d->AsFloat())};
    }
    case 2: return pista(Traduz(QStringLiteral("Cooper (12 minutos)")), QStringLiteral("12:00"));
    case 3: return pista(Traduz(QStringLiteral("Balke (15 minutos)")), QStringLiteral("15:00"));
    case 4: return pista(Traduz(QStringLiteral("1000 metros")), Campo(t, "TempoPista")->AsString());
    case 5: return pista(Traduz(QStringLiteral("2400 metros")), Campo(t, "TempoPista")->AsString());
    case 6: return pista(Traduz(QStringLiteral("3 quilômetros")), Campo(t, "TempoPista")->AsString());
    case 7: return pista(Traduz(QStringLiteral("1609 metros")), Campo(t, "TempoPista")->AsString());
    case 8: return pista(Traduz(QStringLiteral("3200 metros")), Campo(t, "TempoPista")->AsString());
    case 9:
    case 10: {
        const TField* c = Campo(t, "TempoCron");
        return {Traduz(QStringLiteral("Banco")), tipo == 9 ? Traduz(QStringLiteral("Katch e McArdle")) : Traduz(QStringLiteral("Nagle")),
                c->IsNull() ? QStringLiteral("03:00") : c->AsString()};
    }
    default: return {};
    }
}

// The training zones: seven rows, "--" where the table has fewer. Heart rates the zones' method
// cannot compute print empty, as the test form shows them, whatever an older version stored.
void PreencheZonasTreino(Ui::TpPaineisVO2& v)
{
    TTable* z = pDataModule->pTableZonasTrein;
    const int n = z->Active() ? z->RecordCount() : 0;
    TTable* res = pDataModule->pTableVO2Resultados;
    // Applies only with a result row whose zone method is set and ZonaTemBase returns false for it
    // and the threshold heart rate. A null method keeps the stored heart rates.
    const bool semBase = res->Active() && !res->IsEmpty() && !Campo(res, "FormaCalcZonasTrein")->IsNull() &&
                         !vo2::ZonaTemBase(Campo(res, "FormaCalcZonasTrein")->AsInteger(), Campo(res, "FCLimiar")->AsInteger());
    const char* campos[] = {"Tipo", "PercInf", "PercSup", "FCInf", "FCSup"};
    const char* rotulos[] = {"pLabelZona", "pLabelPercInf", "pLabelPercSup", "pLabelFCInf", "pLabelFCSup"};
    // Seven rows by five columns, found by names such as "pLabelFCInf3". With 5 zone rows, rows 6
    // and 7 print "--", and columns 3 and 4 go empty when semBase holds.
    for (int k = 1; k <= 7; ++k)
        for (int c = 0; c < 5; ++c)
            if (auto* l = v.pPanelZonasTrein->findChild<QLabel*>(QString::fromLatin1(rotulos[c]) + QString::number(k)))
                l->setText(k > n ? QStringLiteral("--") : c >= 3 && semBase ? QString() : z->RowDisplayText(k - 1, Campo(z, campos[c])));
}

// The periodization summary: start, threshold and peak heart rates and oxygen uptakes.
void PreencheResultadosVO2(Ui::TpPaineisVO2& v)
{
    TTable* res = pDataModule->pTableVO2Resultados;
    const QString nada = QStringLiteral(" - ");
    const TField* repouso = Campo(res, "FCRepouso");
    // A null resting heart rate falls back to the first stage's FC, or to empty when there are no
    // stages.
    v.pLabelResultVO2_1_1->setText(repouso->IsNull() ? TextoDoEstagio(NumeroDeEstagios() > 0 ? 0 : -1, "FC", QString())
                                                     : repouso->AsString());
    const int limiar = EstagioComCodigo(kLimiar), pico = EstagioComCodigo(kPico);
    // A missing stage counts as 0 uptake, which makes the ratio below print " - ".
    const auto vo2 = [&](int i) { return i < 0 ? 0.0 : ValorDoEstagio(i, "VO2Obtido").toDouble(); };
    const auto textoVO2 = [&](int i) {
        return i < 0 || ValorDoEstagio(i, "VO2Obtido").isNull() ? nada : FormatFloat(QStringLiteral("#0.0"), vo2(i));
    };
    v.pLabelResultVO2_1_2->setText(TextoDoEstagio(limiar, "FC", nada));
    v.pLabelResultVO2_3_2->setText(textoVO2(limiar));
    v.pLabelResultVO2_1_3->setText(TextoDoEstagio(pico, "FC", nada));
    v.pLabelResultVO2_3_3->setText(textoVO2(pico));
    v.pLabelResultVO2_2MinRecovery->setText(TextoDoEstagio(EstagioComCodigo(kRecuperacao), "FC", nada));
    TTable* comp = pDataModule->pTableComposicoes;
    // Age 0 when there is no composition row.
    const int idade = comp->Active() && !comp->IsEmpty() ? Campo(comp, "Idade")->AsInteger() : 0;
    v.pLabelResultVO2_2_3->setText(QString::number(vo2::FCMaxPrevista(idade)));
    v.pLabelResultVO2_FitnessScore->setText(Campo(res, "AptidaoCardioresp")->AsString());
    const double l = vo2(limiar), p = vo2(pico);
    // The threshold's share of the peak uptake, truncated: 35.2 / 42.0 gives 83.8, which prints as
    // 83. Either value missing or at most 0 prints " - ".
    v.pLabelResultVO2_PeakVT->setText(l > 0 && p > 0 ? QString::number(std::trunc(l / p * 100)) : nada);
}

} // namespace

void ImprimeResultadosVO2(TpFrmCentralDeImpressao* Centro, int Argumento)
{
    // No result row means no section at all, not even its title.
    const int tipo = TipoTeste();
    if (tipo == 0)
        return;
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& v = *r->uiVO2;
    const TAparenciaDoRelatorio a = PreferenciasDoRelatorio().Aparencia();
    // UnitOfPower 1 labels the threshold power per kilogram; any other value labels it in watts.
    v.pLabelWattsText->setText(a.UnidadeDePotencia == 1 ? Traduz(QStringLiteral("Pot. Limiar (W/kg)")) : Traduz(QStringLiteral("Pot. Limiar (W)")));
    v.pLabel2MinRec->setText(TextoDoEstagio(EstagioComCodigo(kRecuperacao), "FC", QString()));
    const TTextosDoTeste textos = TextosDoTeste(tipo);
    const QString rotulo = Argumento == 1 ? Traduz(QStringLiteral("VO2 - Resultados")) : Traduz(QStringLiteral("Periodização"));
    const QList<QWidget*> tarjas = {v.pPanelTituloCalculosVO2, v.pPanelTituloCalculos2VO2, v.pPanelTituloZonasTrein, v.pPanelTituloResultadosVO2};
    // The progress reads 20, 50 and 80 after the page, subject and exam panels.
    if (!AbreSecaoVO2(Centro, rotulo, textos.Teste, textos.Protocolo, tarjas, {20, 50, 80}))
        return;
    if (tipo == 1) {
        v.pLabelDuracao->setText(textos.Duracao);
        const bool extrapolado = Campo(pDataModule->pTableVO2Resultados, "VO2Extrapolado")->AsBoolean();
        // The blanks after "VO" leave room for the subscript, as in the section title.
        v.pLabelVO2->setText(extrapolado ? Traduz(QStringLiteral("VO   Máx. Extrap. (ml/kg/min)")) : Traduz(QStringLiteral("VO   Máx. Obtido  (ml/kg/min)")));
        if (Argumento == 1) {
            r->ImprimePainel(v.pPanelCalculosVO2);
        } else {
            PreencheResultadosVO2(v);
            r->ImprimePainel(v.pPanelResultadosVO2);
        }
    } else if (Argumento == 1) {
        v.pLabelDuracao2->setText(textos.Duracao);
        v.pLabelPressaoRep2->clear();
        r->ImprimePainel(v.pPanelCalculos2VO2);
    }
    // The training zones go only into the results section.
    if (Argumento == 1) {
        PreencheZonasTreino(v);
        r->ImprimePainel(v.pPanelZonasTrein);
    }
    Centro->AtualizaProgresso(100);
}

void ImprimeResultadosVO2(TpFrmCentralDeImpressao* Centro)
{
    ImprimeResultadosVO2(Centro, 1);
}

void ImprimePeriodizacao(TpFrmCentralDeImpressao* Centro)
{
    ImprimeResultadosVO2(Centro, 2);
}

void ImprimeRegistrosVO2(TpFrmCentralDeImpressao* Centro)
{
    if (TipoTeste() != 1)
        return;
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& v = *r->uiVO2;
    const bool esteira = Esteira();
    QWidget* titulo = esteira ? v.pPanelTituloRegistrosEsteira : v.pPanelTituloRegistrosBicicleta;
    QWidget* linha = esteira ? v.pPanelLinhaRegistrosEsteira : v.pPanelLinhaRegistrosBicicleta;
    QWidget* fecha = v.pPanelFechaRegistrosTE;
    // The speed column's unit is the protocol's stored speed type, set before the section opens.
    if (esteira)
        v.pLabelUnidadeVelRegVE->setText(Campo(pDataModule->pTableVO2Resultados, "TipoVelProtocolo")->AsString());
    // The two title labels are what AbreSecaoVO2 gets as title bars. Only the page step reports
    // progress.
    if (!AbreSecaoVO2(Centro, Traduz(QStringLiteral("VO2 Indireto - Estágios")), Ergometro(), Protocolo(),
                      {v.pLabelTituloRegistrosEsteira, v.pLabelTituloRegistrosBicicleta}, {20}))
        return;
    // Breaks inside the table repeat the exam panel with the subject data.
    const auto novaPagina = [&] { r->NovaPaginaComDados(v.pPanelDadosAvaliacaoTE); };
    const int n = NumeroDeEstagios();
    const double passo = 100.0 / (n + 1);
    const int hTitulo = r->AlturaAjustada(titulo), hLinha = r->AlturaAjustada(linha), hFecha = r->AlturaAjustada(fecha);
    // The title needs room for one row and the closing panel. Otherwise the table starts on a new
    // page.
    if (!r->CabeNaPagina(hTitulo + hLinha + hFecha))
        novaPagina();
    double progresso = passo;
    if (Centro->AtualizaProgresso(int(progresso)))
        return;
    r->ImprimePainel(titulo);

    // The row's columns: its labels by field, and how each field reads while the table prints.
    const QString sufixo = esteira ? QStringLiteral("Esteira") : QStringLiteral("Bicicleta");
    TTable* e = pDataModule->pTableVO2ResEstagios;
    // VerEstagios 1 prints only recorded stages. A stage with a null Registro still prints, and
    // skipped stages still advance the progress.
    const bool soRegistrados = PreferenciasDoRelatorio().Aparencia().VerEstagios == 1;
    for (int i = 0; i < n; ++i) {
        const QVariant registro = ValorDoEstagio(i, "Registro");
        if (!soRegistrados || registro.isNull() || registro.toBool()) {
            // Same rule as the start: a row prints only with room left for the closing panel, and
            // a break repeats the title.
            if (!r->CabeNaPagina(hLinha + hFecha)) {
                r->ImprimePainel(fecha);
                novaPagina();
                r->ImprimePainel(titulo);
            }
            // The marked stages in their colours: threshold, peak, recovery.
            const QVariant codigo = ValorDoEstagio(i, "UltimoEstagio");
            QColor fundo = Qt::white, texto = Qt::black;
            bool negrito = true;
            // A null or unknown code keeps white, black and regular weight.
            switch (codigo.isNull() ? 0 : codigo.toInt()) {
            case kLimiar: fundo = QColor(0, 128, 0), texto = QColor(255, 255, 0); break;
            case kPico: fundo = QColor(255, 0, 0), texto = Qt::white; break;
            case kRecuperacao: fundo = QColor(255, 255, 0), texto = QColor(0, 128, 0); break;
            default: negrito = false; break;
            }
            // Shapes take the background, and each label reads the field its name carries.
            for (QObject* o : linha->children()) {
                if (auto* celula = qobject_cast<TShape*>(o)) {
                    celula->AjustarCorDoPincel(fundo);
                } else if (auto* rotulo = qobject_cast<QLabel*>(o)) {
                    // pLabel<field><table>
                    const QString campo = rotulo->objectName().mid(6).chopped(sufixo.size());
                    const QVariant valor = e->RowFieldValue(i, Campo(e, campo.toLatin1().constData()));
                    if (campo == QLatin1String("Velocidade") || campo == QLatin1String("Elevacao")) {
                        // The recovery speed is the settings' speed converted into the protocol's
                        // unit: it prints with the one decimal the test showed it with.
                        const bool recuperacao = campo == QLatin1String("Velocidade") && !codigo.isNull() && codigo.toInt() == kRecuperacao;
                        // A recovery speed passes through the one-decimal format before "0.##"
                        // prints it. A null value prints empty.
                        const double d = recuperacao ? AsFormatted(QStringLiteral("0.0"), valor.toDouble()) : valor.toDouble();
                        rotulo->setText(valor.isNull() ? QString() : FormatFloat(QStringLiteral("0.##"), d));
                    } else
                        rotulo->setText(e->RowDisplayText(i, Campo(e, campo.toLatin1().constData())));
                    // Weight and colour are set on every label for every row, since the row panel
                    // is reused. A marked stage's bold would otherwise carry over to the next row.
                    QFont f = rotulo->font();
                    f.setBold(negrito);
                    rotulo->setFont(f);
                    rotulo->setProperty("CorDoTexto", texto);
                }
            }
            r->ImprimePainel(linha);
        }
        progresso += passo;
        // The cap keeps floating-point sums just past 100 from being reported.
        if (Centro->AtualizaProgresso(int(std::min(100.0, progresso))))
            return;
    }
    r->ImprimePainel(fecha);
    Centro->AtualizaProgresso(100);
}

void ImprimeGraficosVO2(TpFrmCentralDeImpressao* Centro)
{
    if (TipoTeste() != 1)
        return;
    TpFrmRelatorio* r = pFrmRelatorio;
    auto& v = *r->uiVO2;
    if (!AbreSecaoVO2(Centro, Traduz(QStringLiteral("VO2 Indireto - Gráficos")), Ergometro(), Protocolo(), {v.pPanelTituloGraficosTE}, {20, 50, 80}))
        return;

    // The stages up to the peak (all of them without one) as the test form's graphs take them.
    vo2::TDadosEstagios d;
    const int n = NumeroDeEstagios();
    for (int i = 0; i < n; ++i) {
        const QVariant tempo = ValorDoEstagio(i, "Tempo"), fc = ValorDoEstagio(i, "FC"), ve = ValorDoEstagio(i, "VE"),
                       potencia = ValorDoEstagio(i, "Potencia"), codigo = ValorDoEstagio(i, "UltimoEstagio");
        // A null time becomes -1, and other times go through MinutosNoGrafico.
        d.Tempos << (tempo.isNull() ? -1.0f : MinutosNoGrafico(tempo.toString()));
        d.FCs << int(ValorNoGrafico(fc));
        d.VEs << int(ValorNoGrafico(ve));
        d.Potencias << float(ValorNoGrafico(potencia));
        const int c = codigo.isNull() ? 0 : codigo.toInt();
        // NumUltimoEstagio counts stages, so a first peak at index 3 draws 4 stages. IndiceLimiar
        // is the 0-based index of the first threshold.
        if (c == kPico && d.NumUltimoEstagio < 0)
            d.NumUltimoEstagio = i + 1;
        if (c == kLimiar && d.IndiceLimiar < 0)
            d.IndiceLimiar = i;
    }
    // Without a peak, all n stages are drawn.
    if (d.NumUltimoEstagio < 0)
        d.NumUltimoEstagio = n;

    const QString tempo = Traduz(QStringLiteral("Tempo (min)")), ve = Traduz(QStringLiteral("VE (l/min)"));
    const struct
    {
        QWidget* caixa;
        vo2::TGraficoEstagios grafico;
        relatorio::TEixoImpresso x, y;
    } graficos[] = {
        {v.pPaintBoxPosGrafico3TE, vo2::grVETempo, {tempo, 1}, {ve, 1}},
        {v.pPaintBoxPosGrafico4TE, vo2::grVEFC, {Traduz(QStringLiteral("FC")), 0}, {ve, 1}},
        {v.pPaintBoxPosGrafico5TE, vo2::grFCTempo, {tempo, 1}, {Traduz(QStringLiteral("FC (bmp)")), 0}},
        {v.pPaintBoxPosGrafico6TE, vo2::grPotencia, {tempo, 1}, {Traduz(QStringLiteral("Potência (W)")), 1}},
    };
    // The panel is printed first. The four graphs are then drawn over its boxes, each box's
    // rectangle moved by the report's offsets and the panel's y.
    r->ImprimePainel(v.pPanelGraficosTEeVE);
    // Without a canvas the graphs are skipped, and the progress still reaches 100.
    if (QPainter* p = r->Canvas()) {
        for (const auto& g : graficos) {
            const QRect ret = r->RetanguloNoPainel(g.caixa, v.pPanelGraficosTEeVE).translated(r->iDeslocX, r->iYUltimoPainel + r->iDeslocY);
            relatorio::ImprimeGraficoEstagios(p, ret, relatorio::TamanhoNaTela(g.caixa->size()),
                                              vo2::DesenhoDoGrafico(g.grafico, d, 5, 4, false), g.x, g.y);
        }
    }
    Centro->AtualizaProgresso(100);
}
