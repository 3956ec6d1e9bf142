/*
 * Runs the perimetry dialog. It holds a grid of three measures per circumference bound to the
 * perimeter table, the picture of the current parameter, and a bar chart of the chosen
 * circumferences across evaluations. Showing the form snapshots the rows and restores the saved
 * series choice. Leaving the measures tab posts any pending edit and reloads the chart when the
 * data module flags changed perimeters. Every close passes through done, where FormCloseQuery
 * posts or cancels, rolls rows back on cancel and saves the choice. The chart is always redrawn
 * from m_evolucao, m_ativa and m_deslocamento.
 */
#include "FrmPerimetria.h"
#include "ui_FrmPerimetria.h"

#include "Application.h"
#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBImage.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "GradeDeMedidas.h"
#include "GuardaDoModulo.h"
#include "MessageService.h"
#include "Registry.h"
#include "RotulosDeBarras.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QLinearGradient>
#include <QScopeGuard>
#include <QShowEvent>
#include <QValueAxis>

#include <cmath>

// Global handle of the form; the destructor resets it only while it still points at this instance.
TpFrmPerimetria* pFrmPerimetria = nullptr;

namespace {

// Unit name that guarda passes to GuardaDoModulo with each guarded operation.
const QString kUnidade = QStringLiteral("FrmPerimetria");
// Columns the grid's key filter applies to.
const QStringList kMedidas = {QStringLiteral("Medida1"), QStringLiteral("Medida2"), QStringLiteral("Medida3")};

// The categories of the places, each distinct as the axis needs them: a repeated date or an
// empty place gets invisible spaces after it.
QStringList categorias(const std::array<QString, TEvolucaoPerimetria::kLugares>& rotulos)
{
    // The axis drops a null or repeated category, and with it a place: every place gets a
    // label of its own, an empty one made of invisible spaces.
    QStringList lista;
    // Example: labels "A", "A", "", "" become "A", "A" plus one zero-width space, one zero-width
    // space, and two zero-width spaces, since each candidate grows until no earlier entry equals
    // it.
    for (QString r : rotulos) {
        if (r.isEmpty())
            r = QChar(0x200B);
        while (lista.contains(r))
            r += QChar(0x200B);
        lista << r;
    }
    return lista;
}

} // namespace

TpFrmPerimetria::TpFrmPerimetria(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmPerimetria>())
{
    ui->setupUi(this);
    pChartEvolucaoPerimetria = ui->pChartEvolucaoPerimetria;
    pPageControlPerimetros = ui->pPageControlPerimetros;
    pTabSheetMedidas = ui->pTabSheetMedidas;
    pTabSheetEvolucao = ui->pTabSheetEvolucao;
    pDBGridZAVPerimetros = ui->pDBGridZAVPerimetros;
    pDBEditCodigoDaVariavel = ui->pDBEditCodigoDaVariavel;
    pDBJPEGImage = ui->pDBJPEGImage;
    pCheckBoxSelecaoPerimetros = ui->pCheckBoxSelecaoPerimetros;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    Button1 = ui->Button1;
    // Each series' check box and colour frame are found by the number in their object names, 1 to
    // kSeries.
    for (int k = 1; k <= kSeries; ++k) {
        QCheckBox* caixa = findChild<QCheckBox*>(QStringLiteral("pCBPerimetro%1").arg(k));
        pCBPerimetro[size_t(k - 1)] = caixa;
        // Tag is the 0-based series index that pCBPerimetro1Click reads back; the frame gets the
        // same colour desenhaGrafico gives that series' bars.
        caixa->setProperty("Tag", k - 1);
        connect(caixa, &QCheckBox::clicked, this, [this, caixa] { pCBPerimetro1Click(caixa); });
        if (auto* quadro = findChild<QFrame*>(QStringLiteral("pShapePerimetro%1").arg(k))) {
            quadro->setAutoFillBackground(true);
            QPalette p = quadro->palette();
            p.setColor(QPalette::Window, CorDaSerieDePerimetro(k - 1));
            quadro->setPalette(p);
        }
    }

    // No title, no legend, no zoom: the series are named by the check boxes under the chart.
    // The view's own chart: one set in its place would leave it undeleted.
    pChartEvolucaoPerimetria->chart()->legend()->hide();
    pChartEvolucaoPerimetria->setRenderHint(QPainter::Antialiasing);

    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button1, &QPushButton::clicked, this, &TpFrmPerimetria::Button1Click);
    connect(pCheckBoxSelecaoPerimetros, &QCheckBox::clicked, this, &TpFrmPerimetria::pCheckBoxSelecaoPerimetrosClick);
    connect(pPageControlPerimetros, &QTabWidget::currentChanged, this, &TpFrmPerimetria::pPageControlPerimetrosChanging);
    connect(pDBEditCodigoDaVariavel, &QLineEdit::textChanged, this, &TpFrmPerimetria::pDBEditCodigoDaVariavelChange);
    // The grid takes a callback rather than a signal for key presses.
    pDBGridZAVPerimetros->OnKeyPress = [this](QObject* s, QChar& k) { pDBGridZAVPerimetrosKeyPress(s, k); };

    // Bindings need the data module; without it the grid, edit and name labels stay unbound,
    // though the edit's field name is still set below.
    if (TpDataModule* dm = pDataModule) {
        pDBGridZAVPerimetros->SetDataSource(dm->pDataSourcePerimetria);
        pDBEditCodigoDaVariavel->SetDataSource(dm->pDataSourcePerimetria);
        for (int k = 1; k <= kSeries; ++k)
            if (auto* nome = findChild<TDBText*>(QStringLiteral("pDBTextPerimetro%1").arg(k))) {
                nome->SetDataSource(dm->pDataSourceNomePerimetros);
                nome->SetDataField(QStringLiteral("Perimetro%1").arg(k));
            }
    }
    pDBEditCodigoDaVariavel->SetDataField(QStringLiteral("Codigo"));
    FormCreate();
}

TpFrmPerimetria::~TpFrmPerimetria()
{
    if (pFrmPerimetria == this)
        pFrmPerimetria = nullptr;
}

void TpFrmPerimetria::FormCreate()
{
    // Re-run from changeEvent so the first column's title follows the language.
    ColunasDeMedidas(pDBGridZAVPerimetros, Traduz(QStringLiteral("Perímetro")), 170, 64);
}

bool TpFrmPerimetria::guarda(int linha, const std::function<void()>& operacao)
{
    // The table is null without a data module; callers treat false as a failed operation and stop
    // there.
    return GuardaDoModulo(this, pDataModule ? pDataModule->pTablePerimetros : nullptr, kUnidade, linha, operacao);
}

// ---------------------------------------------------------------------------------------------
// The evolution chart

void TpFrmPerimetria::AtualizaGraficoEvolucao()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return, including a failed load.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TEvolucaoPerimetria evolucao;
    // Loads into a local, so a failed load leaves m_evolucao, the chart and PerimetrosAlterados as
    // they were, and the next page change tries again.
    if (!guarda(__LINE__, [&] { evolucao = CarregaEvolucaoPerimetria(dm); }))
        return; // the chart stays as it was
    m_evolucao = evolucao;
    desenhaGrafico();
    // Cleared only after a successful draw, so page changes stop reloading until the data module
    // flags a change again.
    dm->PerimetrosAlterados = false;
}

void TpFrmPerimetria::LimpaGraficoEvolucao()
{
    // An empty model has no points, so desenhaGrafico adds no bar set, only the axes.
    m_evolucao = TEvolucaoPerimetria();
    desenhaGrafico();
}

void TpFrmPerimetria::OrganizarBarras()
{
    // Offsets go out in series index order, not in the order chosen: with series 5 then 2 chosen,
    // series 2 gets deslocamentos[0] and 5 gets deslocamentos[1]. The list must hold one entry per
    // chosen series.
    const QList<int> deslocamentos = DeslocamentosDasBarras(int(SeriesSelecionadas.size()));
    int proxima = 0;
    for (int i = 0; i < kSeries; ++i) {
        m_ativa[size_t(i)] = SeriesSelecionadas.contains(i);
        m_deslocamento[size_t(i)] = m_ativa[size_t(i)] ? deslocamentos[proxima++] : 0;
    }
    desenhaGrafico();
}

void TpFrmPerimetria::desenhaGrafico()
{
    QChart* chart = pChartEvolucaoPerimetria->chart();
    if (!chart)
        return;
    // Marks are cleared first so none refers to a series about to be removed.
    TRotulosDeBarras* marcas = TRotulosDeBarras::Do(chart);
    marcas->limpa();
    chart->removeAllSeries();
    // removeAxis hands ownership back to the caller, hence the delete; removeAllSeries has already
    // deleted the series.
    for (QAbstractAxis* eixo : chart->axes()) {
        chart->removeAxis(eixo);
        delete eixo;
    }
    // One bar set per active series in chart order: the chart stands them side by side around
    // each place, as their offsets say.
    auto* barras = new QBarSeries;
    barras->setBarWidth(0.8);
    double maximo = 0;
    for (int i = 0; i < kSeries; ++i) {
        const TSerieEvolucao& serie = m_evolucao.Series[size_t(i)];
        // A chosen series without points, possible after FormShow restores a saved choice, gets no
        // bar set at all.
        if (!m_ativa[size_t(i)] || !serie.TemPontos())
            continue;
        auto* conjunto = new QBarSet(QStringLiteral("Perimetro%1").arg(i + 1));
        const QColor cor = CorDaSerieDePerimetro(i);
        QLinearGradient gradiente(0, 0, 1, 0);
        // Bounding-box mode stretches the gradient across each bar, lighter at its left edge.
        gradiente.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradiente.setColorAt(0, cor.lighter(150));
        gradiente.setColorAt(1, cor);
        conjunto->setBrush(gradiente);
        for (int x = 0; x < TEvolucaoPerimetria::kLugares; ++x) {
            // Values as "###.##" shows them: two decimals at most.
            const double v = std::round(serie.Valor(x) * 100.0) / 100.0;
            *conjunto << v;
            // Example: 12.345 gives round(1234.5) = 1235, then 12.35; the maximum is taken over
            // these rounded values.
            maximo = std::max(maximo, v);
        }
        barras->append(conjunto);
    }
    // Added even with no sets, so the axes exist after every draw.
    chart->addSeries(barras);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(categorias(m_evolucao.Rotulos));
    chart->addAxis(eixoX, Qt::AlignBottom);
    barras->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    // 15% headroom above the tallest bar leaves room for the marks: a maximum of 80 gives a range
    // of 0 to 92; with no positive value the range is 0 to 1.
    eixoY->setRange(0, maximo > 0 ? maximo * 1.15 : 1.0);
    eixoY->setVisible(false);
    chart->addAxis(eixoY, Qt::AlignLeft);
    barras->attachAxis(eixoY);
    // Each value's mark as "###.##" writes it: none for an empty place.
    const QList<QBarSet*> conjuntos = barras->barSets();
    for (int c = 0; c < conjuntos.size(); ++c)
        for (int x = 0; x < conjuntos[c]->count(); ++x) {
            const QString texto = FormatFloat(QStringLiteral("###.##"), conjuntos[c]->at(x));
            if (!texto.isEmpty())
                marcas->acrescenta(barras, c, int(conjuntos.size()), x, conjuntos[c]->at(x), texto);
        }
    marcas->posicionaDepois();
}

void TpFrmPerimetria::pCBPerimetro1Click(QCheckBox* caixa)
{
    // m_clicando blocks re-entry while a click is being handled; the scope guard releases it on
    // every return.
    if (m_clicando)
        return;
    m_clicando = true;
    const auto fim = qScopeGuard([this] { m_clicando = false; });
    const int serie = caixa->property("Tag").toInt();
    if (caixa->isChecked()) {
        // A circumference without values in the chart cannot be chosen.
        if (!m_evolucao.Series[size_t(serie)].TemPontos()) {
            // Unchecks without recording anything, so SelecaoGrafico and bSelecaoAlterada stay as
            // they were.
            caixa->setChecked(false);
            return;
        }
        // Appended once, so the list keeps first-chosen order without duplicates.
        if (!SeriesSelecionadas.contains(serie))
            SeriesSelecionadas << serie;
    } else {
        SeriesSelecionadas.removeAll(serie);
    }
    OrganizarBarras();
    // SelecaoGrafico mirrors the boxes for gravaSelecao; bSelecaoAlterada makes a confirming close
    // save it.
    SelecaoGrafico[size_t(serie)] = caixa->isChecked();
    bSelecaoAlterada = true;
}

void TpFrmPerimetria::pCheckBoxSelecaoPerimetrosClick()
{
    bSelecaoAlterada = true;
}

// ---------------------------------------------------------------------------------------------
// Measures and picture

void TpFrmPerimetria::pDBGridZAVPerimetrosKeyPress(QObject*, QChar& Key)
{
    FiltraTeclaNaGrade(pDBGridZAVPerimetros, kMedidas, Key);
}

void TpFrmPerimetria::pDBEditCodigoDaVariavelChange()
{
    MostraFotoDoParametro(pDBJPEGImage, pDBEditCodigoDaVariavel->text());
}

// ---------------------------------------------------------------------------------------------
// Show, page change and close

void TpFrmPerimetria::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on a show the program requests, not on one the window system generates.
    if (!event->spontaneous())
        FormShow();
}

void TpFrmPerimetria::leSelecao()
{
    // No series chosen and no saving are kept when the key or a value is absent, or when reading
    // throws.
    SelecaoGrafico.fill(false);
    bool salvar = false;
    try {
        TRegistry reg;
        if (reg.OpenKey(QString::fromLatin1(kSecaoPerimetria), false)) {
            if (reg.ValueExists(QStringLiteral("SalvarSelecao")))
                salvar = reg.ReadBool(QStringLiteral("SalvarSelecao"));
            if (reg.ValueExists(QStringLiteral("SelecaoPerimetros")))
                SelecaoGrafico = SelecaoDosBytes(reg.ReadBinaryData(QStringLiteral("SelecaoPerimetros")));
        }
    } catch (const Exception&) {
        // A value that cannot be read is no choice.
    }
    pCheckBoxSelecaoPerimetros->setChecked(salvar);
}

void TpFrmPerimetria::gravaSelecao()
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(QString::fromLatin1(kSecaoPerimetria), true))
            return;
        reg.WriteBool(QStringLiteral("SalvarSelecao"), pCheckBoxSelecaoPerimetros->isChecked());
        // Unchecked, the last choice saved stays and is applied next time.
        if (pCheckBoxSelecaoPerimetros->isChecked())
            reg.WriteBinaryData(QStringLiteral("SelecaoPerimetros"), BytesDaSelecao(SelecaoGrafico));
        reg.CloseKey();
    } catch (const Exception& e) {
        // A write error is reported through the application object, if there is one, and the close
        // goes on.
        if (TApplication* app = Application())
            app->HandleException(this, e);
    }
}

void TpFrmPerimetria::FormShow()
{
    TpDataModule* dm = pDataModule;
    // Kept so that a cancelling close can put the data module's flag back.
    AvaliacaoAlteradaAoMostrar = dm && dm->AvaliacaoAlterada;
    // Must come before the loop, which turns SelecaoGrafico into the boxes and SeriesSelecionadas
    // in index order.
    leSelecao();
    // A remembered choice applies whether or not its series have values now.
    SeriesSelecionadas.clear();
    for (int i = 0; i < kSeries; ++i) {
        // setChecked does not emit clicked, so the no-points check of pCBPerimetro1Click is not
        // applied here.
        pCBPerimetro[size_t(i)]->setChecked(SelecaoGrafico[size_t(i)]);
        if (SelecaoGrafico[size_t(i)])
            SeriesSelecionadas << i;
    }
    OrganizarBarras();
    if (dm) {
        // Snapshot of the measure columns keyed by Ordem, taken before any edit so that a cancel
        // can restore it.
        CopiaPerimetros.Toma(dm->pTablePerimetros, QStringLiteral("Ordem"),
                             {QStringLiteral("Medida1"), QStringLiteral("Medida2"), QStringLiteral("Medida3"), QStringLiteral("Media")});
        CopiaPerimetros.Vigia(dm->pTablePerimetros);
    }
    {
        // Blocked so that switching to the measures tab does not run
        // pPageControlPerimetrosChanging; m_pagina is synced by hand.
        const QSignalBlocker bloqueio(pPageControlPerimetros);
        pPageControlPerimetros->setCurrentWidget(pTabSheetMedidas);
        m_pagina = pPageControlPerimetros->currentIndex();
    }
    pDBEditCodigoDaVariavelChange();
    if (dm && dm->pTablePerimetros->Active() && !dm->pTablePerimetros->IsEmpty()) {
        // Moves to the first row and selects its column 1 in the grid.
        guarda(__LINE__, [dm] { dm->pTablePerimetros->First(); });
        pDBGridZAVPerimetros->setCurrentIndex(pDBGridZAVPerimetros->model()->index(0, 1));
    }
    pDBGridZAVPerimetros->setFocus(Qt::OtherFocusReason);
    bSelecaoAlterada = false;
    MedidasAlteradas = false;
}

void TpFrmPerimetria::pPageControlPerimetrosChanging(int novaPagina)
{
    // currentChanged arrives after the switch, so m_pagina still names the page being left.
    const int antes = m_pagina;
    m_pagina = novaPagina;
    TpDataModule* dm = pDataModule;
    if (!dm || antes != pPageControlPerimetros->indexOf(pTabSheetMedidas))
        return;
    TTable* t = dm->pTablePerimetros;
    if (EmEdicao(t) && !guarda(__LINE__, [t] { t->Post(); })) {
        // The measures stay to be corrected on their page; the chart stays as it was.
        const QSignalBlocker bloqueio(pPageControlPerimetros);
        // Blocked so that switching back does not run this handler again.
        pPageControlPerimetros->setCurrentIndex(antes);
        m_pagina = antes;
        return;
    }
    if (dm->PerimetrosAlterados)
        AtualizaGraficoEvolucao();
}

bool TpFrmPerimetria::FormCloseQuery(int resultado)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return true;
    TTable* t = dm->pTablePerimetros;
    if (resultado == mrOk || resultado == mrComentarios) {
        // A measure that cannot be written keeps the form open, with the message that says why.
        if (EmEdicao(t) && !guarda(__LINE__, [t] { t->Post(); }))
            return false;
        // The registry is written only when the choice changed during this showing.
        if (bSelecaoAlterada)
            gravaSelecao();
    } else {
        // On any other result, failures are not checked and the form always closes.
        if (EmEdicao(t))
            guarda(__LINE__, [t] { t->Cancel(); });
        // Only the rows this form wrote go back, and only while no other workstation wrote them since.
        if (MedidasAlteradas)
            guarda(__LINE__, [&] { CopiaPerimetros.Restaura(t, true); });
        dm->AvaliacaoAlterada = AvaliacaoAlteradaAoMostrar;
    }
    // Both paths release and empty the snapshot.
    CopiaPerimetros.Solta();
    CopiaPerimetros.Limpa();
    bSelecaoAlterada = false;
    return true;
}

void TpFrmPerimetria::done(int r)
{
    // Every close route, including buttons, Esc, the close box and comments, ends here; a false
    // FormCloseQuery keeps the dialog open.
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TpFrmPerimetria::Button1Click()
{
    done(mrComentarios);
}

void TpFrmPerimetria::reject()
{
    done(mrCancel);
}

void TpFrmPerimetria::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the designer texts, and FormCreate then re-lays the grid columns
        // with the translated title.
        ui->retranslateUi(this);
        FormCreate();
    }
    QDialog::changeEvent(event);
}
