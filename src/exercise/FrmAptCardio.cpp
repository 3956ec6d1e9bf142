/*
 * Shows one dialog with four fitness norm tables, one per reference, each built from
 * vo2::TabelaAptidao for the person's sex and conditioning. The same object classifies the current
 * age and VO2 values against the active reference. The Ajustar setters store a value and
 * reclassify. ClassificarAptidao gets the row and column from vo2::ClassificarNaTabela, stores
 * them and repaints every grid, so that only the active one highlights the hit. The tab and
 * Referencia are kept in step without echoing signals, and the reference held at show time is kept
 * so that Cancel can put it back.
 */
#include "FrmAptCardio.h"
#include "ui_FrmAptCardio.h"

#include "CalculosVO2.h"
#include "DataModuleKelvanu.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

TpFrmAptCardio* pFrmAptCardio = nullptr;

namespace {

// Cooper numbers are written with the locale's decimal separator.
QString ComSeparador(const QString& texto, int referencia)
{
    // Only Cooper tables are rewritten; the texts of the other references are used as they come.
    // In a locale whose decimal point is a comma, "42.5" becomes "42,5".
    if (referencia != vo2::refCooper)
        return texto;
    QString t = texto;
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

TpFrmAptCardio::TpFrmAptCardio(QWidget* owner, int sexo, int condicionamento, int referencia)
    : QDialog(owner), Sexo(sexo), Condicionamento(condicionamento), ui(new Ui::TpFrmAptCardio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // done() tests only for 1. Any other code, including 2 from Cancel, is treated as a cancel.
    connect(ui->pBotaoOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, [this] { done(2); });
    // Only Sexo 1 gets the men's title; any other value shows the women's.
    ui->pLabelTitulo->setText(Sexo == 1 ? Traduz(QStringLiteral("HOMENS")) : Traduz(QStringLiteral("MULHERES")));
    // Each table is filled before alargaParaAsTabelas, which measures the finished column widths
    // of all four.
    PreencherTabela(ui->pGridCooper, vo2::refCooper);
    PreencherTabela(ui->pGridAHA, vo2::refAHA);
    PreencherTabelaLA();
    PreencherTabela(ui->pGridScore, vo2::refFitnessScore);
    alargaParaAsTabelas();
    // Referencia starts at -1, so for any value from 0 to 3 this first call takes effect and sets
    // GridAtual.
    AjustarReferencia(referencia);
    // The tab signal is connected last, so filling the tables and choosing the first tab start no
    // classification.
    connect(ui->pPageControlAptCardio, &QTabWidget::currentChanged, this, &TpFrmAptCardio::pPageControlAptCardioChange);
}

TpFrmAptCardio::~TpFrmAptCardio() = default;

QTableWidget* TpFrmAptCardio::gradeDe(int referencia) const
{
    switch (referencia) {
    case vo2::refCooper:
        return ui->pGridCooper;
    case vo2::refAHA:
        return ui->pGridAHA;
    case vo2::refLimiar:
        return ui->pGridLA;
    case vo2::refFitnessScore:
        return ui->pGridScore;
    default:
        return nullptr;
    }
}

void TpFrmAptCardio::PreencherTabela(QTableWidget* grade, int referencia)
{
    const vo2::TTabelaNorma t = vo2::TabelaAptidao(referencia, Sexo, Condicionamento);
    grade->clear();
    // One extra row holds the age ranges and one extra column holds the class names. Five classes
    // and six age ranges give a 6 × 7 grid.
    grade->setRowCount(int(t.Classes.size()) + 1);
    grade->setColumnCount(int(t.Faixas.size()) + 1);
    grade->horizontalHeader()->hide();
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionMode(QAbstractItemView::NoSelection);
    grade->setFocusPolicy(Qt::NoFocus);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grade->horizontalHeader()->setDefaultSectionSize(68);
    grade->verticalHeader()->setDefaultSectionSize(20);
    grade->setColumnWidth(0, 90); // the class names are written in full
    auto celula = [grade](int linha, int coluna, const QString& texto) {
        auto* item = new QTableWidgetItem(texto);
        item->setTextAlignment(Qt::AlignCenter);
        grade->setItem(linha, coluna, item);
    };
    celula(0, 0, Traduz(QStringLiteral("Idade")));
    for (int c = 0; c < t.Faixas.size(); ++c)
        celula(0, c + 1, t.Faixas[c]);
    for (int l = 0; l < t.Classes.size(); ++l) {
        // The class names are passed through Traduz here. PegarClassificacoes and
        // ClassificarAptidao read these translated texts back from column 0.
        celula(l + 1, 0, Traduz(t.Classes[l]));
        for (int c = 0; c < t.Faixas.size(); ++c)
            celula(l + 1, c + 1, ComSeparador(t.Intervalos.value(l).value(c), referencia));
    }
    // Each column is as wide as its texts in the screen's fonts, bold as a classified cell is
    // drawn (68 pixels at least): a Cooper range with its decimals needs more in some fonts.
    QFont negrito = grade->font();
    negrito.setBold(true);
    const QFontMetrics fm(negrito);
    for (int c = 0; c < grade->columnCount(); ++c) {
        int largura = grade->columnWidth(c);
        for (int l = 0; l < grade->rowCount(); ++l)
            if (const QTableWidgetItem* item = grade->item(l, c))
                largura = std::max(largura, fm.horizontalAdvance(item->text()) + 8);
        grade->setColumnWidth(c, largura);
    }
    // At construction GridAtual is still null, so this only paints the header cells grey and the
    // body cells white.
    pGridAHADrawCell(grade);
}

void TpFrmAptCardio::alargaParaAsTabelas()
{
    // The window widens by what the widest table lacks (the grids have no scroll bars).
    int falta = 0;
    for (QTableWidget* g : {ui->pGridCooper, ui->pGridAHA, ui->pGridLA, ui->pGridScore}) {
        // The frame is counted on both sides of the grid.
        int colunas = 2 * g->frameWidth();
        for (int c = 0; c < g->columnCount(); ++c)
            colunas += g->columnWidth(c);
        // falta is the largest shortfall of any grid. A grid that is already wide enough gives a
        // negative value, and no grid is ever made narrower.
        falta = std::max(falta, colunas - g->width());
    }
    if (falta <= 0)
        return;
    // The window, the page control and every grid grow by the same amount, so the widest table
    // fits exactly and the others keep their margins.
    for (QWidget* w : std::initializer_list<QWidget*>{this, ui->pLabelTitulo, ui->pPageControlAptCardio, ui->pGridCooper, ui->pGridAHA,
                                                      ui->pGridLA, ui->pGridScore, ui->pLabelCondicionamentoTabelaLA})
        w->resize(w->width() + falta, w->height());
    // The buttons move right by the same amount, so they keep their distance from the widened
    // right edge.
    for (QWidget* w : {ui->pBotaoOk, ui->pBotaoCancelar})
        w->move(w->x() + falta, w->y());
}

void TpFrmAptCardio::PreencherTabelaLA()
{
    // Conditioning 0 and 1 share the sedentary label. A value outside 0 to 2 leaves the label as
    // designed.
    if (Condicionamento == 0 || Condicionamento == 1)
        ui->pLabelCondicionamentoTabelaLA->setText(Traduz(QStringLiteral("Sedentário")));
    else if (Condicionamento == 2)
        ui->pLabelCondicionamentoTabelaLA->setText(Traduz(QStringLiteral("Atleta")));
    PreencherTabela(ui->pGridLA, vo2::refLimiar);
}

void TpFrmAptCardio::AjustarReferencia(int valor)
{
    // Values outside 0 to 3 and repeats are ignored. A repeat therefore neither resets the tab nor
    // changes GridAtual.
    if (valor == Referencia || valor < 0 || valor > 3)
        return;
    Referencia = valor;
    // Blocking keeps setCurrentIndex from calling pPageControlAptCardioChange, which would call
    // back into this method and reclassify.
    const QSignalBlocker bloqueio(ui->pPageControlAptCardio);
    ui->pPageControlAptCardio->setCurrentIndex(valor);
    // GridAtual is the grid that ClassificarAptidao, PegarClassificacoes and the highlighting all
    // read.
    GridAtual = gradeDe(valor);
}

void TpFrmAptCardio::AjustarIdade(int valor)
{
    // An unchanged age skips the reclassification and the repaint of the four grids.
    if (valor == Idade)
        return;
    Idade = valor;
    Classificacao = ClassificarAptidao();
}

void TpFrmAptCardio::AjustarVO2(double valor)
{
    // An unchanged peak VO2 skips the reclassification.
    if (valor == VO2)
        return;
    VO2 = valor;
    Classificacao = ClassificarAptidao();
}

void TpFrmAptCardio::AjustarVO2Limiar(double valor)
{
    // An unchanged threshold VO2 skips the reclassification.
    if (valor == VO2Limiar)
        return;
    VO2Limiar = valor;
    Classificacao = ClassificarAptidao();
}

void TpFrmAptCardio::PegarClassificacoes(QStringList& lista) const
{
    if (!GridAtual)
        return;
    // Row 0 holds the age ranges, so the class names start at row 1. A missing item adds an empty
    // name, which keeps the list index equal to the class row minus one.
    for (int l = 1; l < GridAtual->rowCount(); ++l)
        lista << (GridAtual->item(l, 0) ? GridAtual->item(l, 0)->text() : QString());
}

QString TpFrmAptCardio::ClassificarAptidao()
{
    // Before any valid reference is set there is no grid. The result is empty, and the stored row
    // and column stay as they were.
    if (!GridAtual)
        return {};
    // The threshold reference classifies the threshold VO2; the other three classify the peak VO2,
    // through vo2::ValorClassificado for that reference.
    const double valor = vo2::ValorClassificado(Referencia, Referencia == vo2::refLimiar ? VO2Limiar : VO2);
    const vo2::TTabelaNorma t = vo2::TabelaAptidao(Referencia, Sexo, Condicionamento);
    const vo2::TClassificacao r = vo2::ClassificarNaTabela(t, Idade, valor);
    // The row and column are stored even when negative. A negative row matches no cell in
    // pGridAHADrawCell, so the old highlight is cleared.
    ColunaClassificada = r.Coluna;
    LinhaClassificada = r.Linha;
    // All four grids are repainted, so the grid that was active before loses its highlight.
    for (QTableWidget* g : {ui->pGridCooper, ui->pGridAHA, ui->pGridLA, ui->pGridScore})
        pGridAHADrawCell(g);
    if (r.Linha < 0 || r.Classe < 0)
        return {};
    // The class returned is the translated name shown in column 0 of the hit row, not the
    // untranslated norm name.
    return GridAtual->item(r.Linha, 0) ? GridAtual->item(r.Linha, 0)->text() : QString();
}

void TpFrmAptCardio::pGridAHADrawCell(QTableWidget* grade)
{
    const QColor destaque(64, 128, 128);
    const bool atual = grade == GridAtual;
    for (int l = 0; l < grade->rowCount(); ++l)
        for (int c = 0; c < grade->columnCount(); ++c) {
            QTableWidgetItem* item = grade->item(l, c);
            if (!item)
                continue;
            const bool fixa = l == 0 || c == 0;
            // Only the active grid highlights, and only on the classified row: both the value's
            // cell and the class name in column 0. The row-count check drops a row that does not
            // fit this grid.
            const bool classificada =
                atual && l == LinhaClassificada && (c == ColunaClassificada || c == 0) && LinhaClassificada < grade->rowCount();
            QFont f = item->font();
            f.setBold(classificada);
            item->setFont(f);
            // Highlighted cells get teal with yellow text; other header cells get light grey and
            // body cells white, so the same routine also clears an old highlight.
            item->setBackground(classificada ? destaque : fixa ? QColor(Qt::lightGray) : QColor(Qt::white));
            item->setForeground(classificada ? QColor(Qt::yellow) : QColor(Qt::black));
        }
}

void TpFrmAptCardio::FormShow()
{
    // Taken at every showing. VoltarReferencia goes back to it when the dialog is cancelled.
    ReferenciaAoMostrar = Referencia;
}

void TpFrmAptCardio::showEvent(QShowEvent* e)
{
    FormShow();
    // FormShow runs before the base class shows the dialog.
    QDialog::showEvent(e);
}

void TpFrmAptCardio::pPageControlAptCardioChange(int indice)
{
    // AjustarReferencia changes GridAtual but does not classify, so the class is recomputed here
    // against the newly chosen table.
    AjustarReferencia(indice);
    Classificacao = ClassificarAptidao();
}

void TpFrmAptCardio::VoltarReferencia()
{
    // ReferenciaAoMostrar is -1 until the first showing, so nothing is restored before then.
    if (Referencia != ReferenciaAoMostrar && ReferenciaAoMostrar >= 0) {
        AjustarReferencia(ReferenciaAoMostrar);
        Classificacao = ClassificarAptidao();
    }
}

void TpFrmAptCardio::done(int r)
{
    // Cancel gives the owner back the reference, and its class, that it had before.
    if (r != 1)
        VoltarReferencia();
    // The reference is restored before the base class closes the dialog, so the owner reads the
    // old reference and class after Exec returns.
    QDialog::done(r);
}

void TpFrmAptCardio::reject()
{
    // Escape and the title-bar close both go through done(2), so they restore the reference as
    // Cancel does.
    done(2);
}

void TpFrmAptCardio::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}
