/*
 * Runs the body composition dialog of an assessment: it binds data-aware boxes to the data
 * module's composition, target, measures, formulas and variables tables, evaluates the chosen
 * formulas through its math parser, and draws the composition, evolution and projection charts.
 * FormShow runs once per opening, puts the composition row in edit, sets pages, units and
 * formulas, and copies the measures so Cancel can restore them. Leaving the measures page passes
 * through pPageControlComposicaoCorporalChanging, which writes the measure being typed and
 * recalculates. Focus leaving a value box is routed by eventFilter to an exit handler that
 * rewrites derived values. Every close passes through done and FormClose, which posts or cancels
 * and can keep the dialog open. Row writes go through guarda, and the flags m_mostrado,
 * m_trocandoPagina, m_marcandoReferencia and m_gravandoMedida stop handlers from re-entering one
 * another.
 */
#include "frmComposicao.h"
#include "ui_frmComposicao.h"

#include "Application.h"
#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBImage.h"
#include "DBLookupComboBox.h"
#include "DataModuleKelvanu.h"
#include "FieldDataLink.h"
#include "GuardaDoModulo.h"
#include "LinhasDeComposicao.h"
#include "Formats.h"
#include "MessageService.h"
#include "Parser.h"
#include "RadioGroupBox.h"
#include "Registry.h"
#include "Shape.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Composicao;

// Points at the open form; the destructor clears it only when it still points at the instance
// being destroyed.
TpFrmComposicao* pFrmComposicao = nullptr;

namespace {

// Unit name handed to every guarda call with the line that makes it.
const QString kUnidade = QStringLiteral("frmComposicao");
// Composition fields holding the names of the chosen formulas for fat percentage, bone weight and
// residual weight; ligaFormula rebinds the formula box to one of them.
const QString kFormulaComposicao = QStringLiteral("FormulaComposicao");
const QString kFormulaPesoOsseo = QStringLiteral("FormulaPesoOsseo");
const QString kFormulaPesoResidual = QStringLiteral("FormulaPesoResidual");
// Filter that restauraDados puts back when the measures table had no filter of its own.
const QString kSoAtivas = QStringLiteral("Ativa=TRUE");

// Page indices of pPageControlComposicaoCorporal, used with setCurrentIndex and setTabVisible, so
// they follow the order of the pages in the form.
enum Pagina { PaginaMedidas = 0, PaginaComposicao = 1, PaginaEvolucao = 2, PaginaProjecao = 3 };

// Null, closed and empty data sets all give false; most handlers check this before reading fields.
bool Aberta(const TDataSet* t)
{
    return t && t->Active() && !t->IsEmpty();
}

// The results a calculation writes into the composition row: what no result can keep when a
// parameter lacks its measures.
QList<TField*> CamposDeResultado(TDataSet* comp)
{
    // The list keeps the order of the names below, one field per name.
    QList<TField*> campos;
    for (const char* campo : {"PesoGordo", "PesoMagro", "TotalDeAgua", "PercAguaPesoTotal", "PercAguaPesoMagro",
                              "PercentualDeGordura", "PesoOsseo", "PesoResidual", "PesoMuscular", "PesoIdeal",
                              "DiferencaDoPesoIdeal"})
        campos << comp->FieldByName(QString::fromLatin1(campo));
    return campos;
}

// Writes a value only when it differs from the one the calculation started from, so that a
// field's change handler runs for real changes only.
void Escreve(TDataSet* t, const char* campo, const Valor& antes, const Valor& depois)
{
    // Valor is tested for emptiness and dereferenced, so an empty result clears the field and a
    // present one writes its number.
    if (antes == depois)
        return;
    TField* f = t->FieldByName(QString::fromLatin1(campo));
    if (depois)
        f->SetAsFloat(*depois);
    else
        f->Clear();
}

// The hourglass while the formulas are evaluated; the normal cursor for every message.
class Ampulheta
{
public:
    // The override cursor is set only when a GUI application exists; without one m_ativa stays
    // false and no restore is attempted.
    Ampulheta()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_ativa = true;
        }
    }
    ~Ampulheta() { restaura(); }
    // Safe to call more than once: after the first restore m_ativa is false, so the destructor
    // does nothing more.
    void restaura()
    {
        if (m_ativa)
            QGuiApplication::restoreOverrideCursor();
        m_ativa = false;
    }
    // A copy would restore the override cursor a second time.
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;

private:
    bool m_ativa = false;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TpFrmComposicao::TpFrmComposicao(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmComposicao>())
{
    // The widgets exist only after setupUi, so the public pointers below are copied from ui
    // afterwards.
    ui->setupUi(this);
    pCheckBoxFiltraFormulas = ui->pCheckBoxFiltraFormulas;
    pRadioGroupTipoGrafico = ui->pRadioGroupTipoGrafico;
    pDBEditPesoIdeal = ui->pDBEditPesoIdeal;
    pDBLookupComboBoxFormula = ui->pDBLookupComboBoxFormula;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoLaudo = ui->pBotaoLaudo;
    // The parser is a child of the dialog and is deleted with it.
    pMathParserComposicao = new TMathParser(this);
    pMathParserComposicao->setObjectName(QStringLiteral("pMathParserComposicao"));
    ui->pBotaoAjuda->hide();
    ui->pDBEditCodigoDaVariavel->hide();
    // The position in this list is the slot passed to pCheckBoxReferenciaClick and the column of
    // TabelaEvolucao shown in AtualizaEvolucao.
    m_referencias = {ui->pCheckBoxReferencia1, ui->pCheckBoxReferencia2, ui->pCheckBoxReferencia3, ui->pCheckBoxReferencia4};
    // These boxes set ValoresAlterados on any change and have their separator keys handled in
    // eventFilter.
    m_valores = {ui->pDBEditPercentualDeGordura, ui->pDBEditPesoIdeal, ui->pDBEditTotalDeAgua,
                 ui->pDBEditPesoOsseo,           ui->pDBEditPesoResidual, ui->pDBEditPesoMuscular};

    // The charts start empty, with no title, legend or axes of their own.
    for (QChartView* v : {ui->pChartComposicaoCorporal, ui->pChartEvolucao, ui->pChartPrescricao}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->chart()->legend()->hide();
    }
    // The projection chart is the only one with a title; changeEvent sets it again after a
    // retranslation.
    ui->pChartPrescricao->chart()->setTitle(tr("Comparativo - Atual x Desejado"));

    // Data-aware controls on the data module's rows.
    if (TpDataModule* dm = pDataModule) {
        // Some fields are shown twice, for example PesoCorporal in pDBEditPesoCorporal and
        // DBEdit1, so both boxes follow the same composition row.
        const std::pair<TDBEdit*, const char*> composicao[] = {
            {ui->pDBEditPesoCorporal, "PesoCorporal"},
            {ui->pDBEditPesoGordo, "PesoGordo"},
            {ui->pDBEditPesoMagro, "PesoMagro"},
            {ui->pDBEditPercentualDeGordura, "PercentualDeGordura"},
            {ui->pDBEditPesoIdeal, "PesoIdeal"},
            {ui->pDBEditDiferencaDoPesoIdeal, "DiferencaDoPesoIdeal"},
            {ui->pDBEditTotalDeAgua, "TotalDeAgua"},
            {ui->pDBEditPercAguaPesoTotal, "PercAguaPesoTotal"},
            {ui->pDBEditPercAguaPesoMagro, "PercAguaPesoMagro"},
            {ui->pDBEditPesoOsseo, "PesoOsseo"},
            {ui->pDBEditPesoResidual, "PesoResidual"},
            {ui->pDBEditPesoMuscular, "PesoMuscular"},
            {ui->DBEdit1, "PesoCorporal"},
            {ui->DBEdit2, "PesoGordo"},
            {ui->DBEdit3, "PesoMagro"},
            {ui->DBEdit4, "PercentualDeGordura"},
            {ui->pDBEditFormula, "FormulaComposicao"},
        };
        for (const auto& [caixa, campo] : composicao) {
            caixa->SetDataSource(dm->pDataSourceComposicoes);
            caixa->SetDataField(QString::fromLatin1(campo));
        }
        // The target boxes read the projection row, whose fat percentage field is named
        // PercGordura rather than PercentualDeGordura.
        const std::pair<TDBEdit*, const char*> alvo[] = {
            {ui->pDBEditPesoCorporalAlvo, "PesoCorporal"},
            {ui->DBEdit6, "PesoGordo"},
            {ui->DBEdit7, "PesoMagro"},
            {ui->pDBEditPercGorduraAlvo, "PercGordura"},
        };
        for (const auto& [caixa, campo] : alvo) {
            caixa->SetDataSource(dm->pDataSourcePrescComp);
            caixa->SetDataField(QString::fromLatin1(campo));
        }
        ui->pDBEditCodigoDaVariavel->SetDataSource(dm->pDataSourceDados);
        ui->pDBEditCodigoDaVariavel->SetDataField(QStringLiteral("Codigo"));
        // The list comes from the formulas table; the key and the shown text are both the
        // formula's name, which is stored in the composition field set as data field, first
        // FormulaComposicao and later whichever field ligaFormula chooses.
        pDBLookupComboBoxFormula->SetListSource(dm->pDataSourceFormulas);
        pDBLookupComboBoxFormula->SetKeyField(QStringLiteral("Nome"));
        pDBLookupComboBoxFormula->SetListField(QStringLiteral("Nome"));
        pDBLookupComboBoxFormula->SetDataSource(dm->pDataSourceComposicoes);
        pDBLookupComboBoxFormula->SetDataField(kFormulaComposicao);
        // Only the data source is set here; pDBEditCodigoDaVariavelChange sets or clears the
        // picture's field as the current measure row changes.
        ui->pDBJPEGImage->SetDataSource(dm->pDataSourceVariaveis);
        ui->pDBGridZAVDados->SetDataSource(dm->pDataSourceDados);
    }
    // Name and value are the program's; the three measures are the user's.
    ui->pDBGridZAVDados->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 200, true},
                                     {QStringLiteral("Medida1"), QString(), 70},
                                     {QStringLiteral("Medida2"), QString(), 70},
                                     {QStringLiteral("Medida3"), QString(), 70},
                                     {QStringLiteral("Media"), QString(), 70, true}});
    // With the vertical header hidden, column 0 is the name and columns 1 to 3 are the measures
    // filtraTeclaDaGrade checks.
    ui->pDBGridZAVDados->verticalHeader()->hide();
    // The filter on the grid catches its keys; the one on its viewport sees cell editors being
    // added so eventFilter can install itself on them.
    ui->pDBGridZAVDados->installEventFilter(this);
    ui->pDBGridZAVDados->viewport()->installEventFilter(this);
    // Leaving the grid writes the measure being typed here, where a refusal is told and the
    // form goes on, in place of the grid's own writing.
    disconnect(qApp, &QApplication::focusChanged, ui->pDBGridZAVDados, nullptr);
    // focoMudou writes the measure when focus leaves the grid; gravaMedida sets m_gravandoMedida
    // so both do not write at once.
    connect(qApp, &QApplication::focusChanged, this, &TpFrmComposicao::focoMudou);

    // A single tab until ajustaPaginas rebuilds the strip with three tabs for a four-part
    // composition.
    ui->pTabControlProtocolos->addTab(tr("Percentual de Gordura"));
    ui->pTabControlProtocolos->setDrawBase(false);
    // A tab strip keeps its height however little room the page leaves.
    ui->pTabControlProtocolos->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The minimum height is taken from the size hint with the one tab present.
    ui->pTabControlProtocolos->setMinimumHeight(ui->pTabControlProtocolos->sizeHint().height());

    // Both buttons go through done, so FormClose can keep the dialog open when a write fails.
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoLaudo, &QPushButton::clicked, this, &TpFrmComposicao::pBotaoLaudoClick);
    connect(ui->pBotaoAjuda, &QPushButton::clicked, this, &TpFrmComposicao::pBotaoAjudaClick);
    connect(ui->pPageControlComposicaoCorporal, &QTabWidget::currentChanged, this, &TpFrmComposicao::paginaMudou);
    connect(ui->pTabControlProtocolos, &QTabBar::currentChanged, this, &TpFrmComposicao::pTabControlProtocolosChange);
    connect(pCheckBoxFiltraFormulas, &QCheckBox::clicked, this, &TpFrmComposicao::pCheckBoxFiltraFormulasClick);
    // activated fires for a choice of the user, not for a change the program makes through the
    // data link.
    connect(pDBLookupComboBoxFormula, &QComboBox::activated, this, &TpFrmComposicao::pDBLookupComboBoxFormulaClick);
    // The hidden box is bound to the measures row's Codigo, so its text changes whenever the
    // current measure row changes, and the picture follows.
    connect(ui->pDBEditCodigoDaVariavel, &QLineEdit::textChanged, this, &TpFrmComposicao::pDBEditCodigoDaVariavelChange);
    for (QRadioButton* b : pRadioGroupTipoGrafico->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmComposicao::pRadioGroupTipoGraficoClick);
    // The slot number is captured by value, one lambda per box.
    for (int i = 0; i < m_referencias.size(); ++i)
        connect(m_referencias[i], &QCheckBox::clicked, this, [this, i] { pCheckBoxReferenciaClick(i); });
    connect(ui->pRadioButtonPercGordura, &QRadioButton::clicked, this, &TpFrmComposicao::pRadioButtonPercGorduraClick);
    connect(ui->pRadioButtonPesoCorporal, &QRadioButton::clicked, this, &TpFrmComposicao::pRadioButtonPesoCorporalClick);
    for (QLineEdit* caixa : m_valores) {
        // Any change of a value box, typed or written by the program while it shows.
        connect(caixa, &QLineEdit::textChanged, this, [this] { ValoresAlterados = true; });
        caixa->installEventFilter(this);
    }
    // These boxes get Enter, separator and focus-in handling or an exit handler in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(ui->pDBEditPesoCorporalAlvo), static_cast<QWidget*>(ui->pDBEditPercGorduraAlvo),
                       static_cast<QWidget*>(ui->pEditDifPesoMagro), static_cast<QWidget*>(ui->pDBEditPesoCorporal),
                       static_cast<QWidget*>(ui->pDBEditFormula)})
        w->installEventFilter(this);

    // FormCreate: the grid's columns follow the screen's density.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const double dpi = tela->logicalDotsPerInch();
        if (std::lround(dpi) != 96)
            for (int c = 0; c < ui->pDBGridZAVDados->ColumnCount(); ++c)
                ui->pDBGridZAVDados->setColumnWidth(c, int(ui->pDBGridZAVDados->columnWidth(c) * dpi / 96));
    }
    // The charts are drawn once with the empty series of m_graficos.
    desenhaComposicao();
    desenhaEvolucao();
}

TpFrmComposicao::~TpFrmComposicao()
{
    // Disconnected first so focoMudou cannot run while the members it reads are being torn down.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // FormDestroy saves the projection mode to the settings store.
    FormDestroy();
    if (pFrmComposicao == this)
        pFrmComposicao = nullptr;
}

void TpFrmComposicao::FormDestroy()
{
    gravaTipoCalculoPrescricao();
}

double TpFrmComposicao::CalculaFatorPesoIdeal(double pesoIdeal, double pesoMagro)
{
    return Composicao::FatorPesoIdeal(pesoIdeal, pesoMagro);
}

// A missing or closed table, or a missing PesoIdeal or PesoMagro field, leaves FatorPesoIdeal as
// it was.
void TpFrmComposicao::AtualizaFatorPesoIdeal(const TDataSet* composicoes)
{
    if (!composicoes || !composicoes->Active() || composicoes->IsEmpty())
        return;
    const TField* pesoIdeal = composicoes->FindField(QStringLiteral("PesoIdeal"));
    const TField* pesoMagro = composicoes->FindField(QStringLiteral("PesoMagro"));
    if (!pesoIdeal || !pesoMagro)
        return;
    // Empty fields read as 0, so an empty lean weight gives a factor of 0.
    FatorPesoIdeal = float(CalculaFatorPesoIdeal(pesoIdeal->AsFloat(), pesoMagro->AsFloat()));
}

// ---------------------------------------------------------------------------------------------
// Helpers

template<typename F> bool TpFrmComposicao::guarda(TDataSet* tabela, int linha, F&& operacao)
{
    // A row another workstation wrote meanwhile: what was typed stays for the user.
    return GuardaDoModulo(this, tabela, kUnidade, linha, std::forward<F>(operacao));
}

// True when the composition was measured with kMetodoDobras; FormShow then shows the measures page
// and the formula list.
bool TpFrmComposicao::formulaMetodo() const
{
    TpDataModule* dm = pDataModule;
    return dm && Aberta(dm->pTableComposicoes) &&
        dm->pTableComposicoes->FieldByName(QStringLiteral("MetodoUsado"))->AsString() == kMetodoDobras;
}

// Any nonzero Fracionamento counts as four parts here, while escolheFormulasPadrao checks for the
// value 1.
bool TpFrmComposicao::quatroPartes() const
{
    TpDataModule* dm = pDataModule;
    return dm && Aberta(dm->pTableComposicoes) && dm->pTableComposicoes->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() != 0;
}

bool TpFrmComposicao::imperial() const
{
    return pDataModule && pDataModule->Imperial();
}

// A missing data module passes a null table to ComposicaoDaLinha.
TComposicao TpFrmComposicao::leComposicao() const
{
    return ComposicaoDaLinha(pDataModule ? pDataModule->pTableComposicoes : nullptr);
}

// Equal compositions return true without putting the row in edit; otherwise the row enters edit if
// needed and Escreve writes only the fields that changed. The result is guarda's: false when the
// row could not be written.
bool TpFrmComposicao::gravaComposicao(const TComposicao& a, const TComposicao& d)
{
    if (a == d)
        return true;
    TTable* t = pDataModule->pTableComposicoes;
    return guarda(t, __LINE__, [&] {
        if (!EmEdicao(t))
            t->Edit();
        Escreve(t, "PercentualDeGordura", a.PercentualDeGordura, d.PercentualDeGordura);
        Escreve(t, "PesoGordo", a.PesoGordo, d.PesoGordo);
        Escreve(t, "PesoMagro", a.PesoMagro, d.PesoMagro);
        Escreve(t, "PesoOsseo", a.PesoOsseo, d.PesoOsseo);
        Escreve(t, "PesoResidual", a.PesoResidual, d.PesoResidual);
        Escreve(t, "PesoMuscular", a.PesoMuscular, d.PesoMuscular);
        Escreve(t, "PesoIdeal", a.PesoIdeal, d.PesoIdeal);
        Escreve(t, "DiferencaDoPesoIdeal", a.DiferencaDoPesoIdeal, d.DiferencaDoPesoIdeal);
        Escreve(t, "TotalDeAgua", a.TotalDeAgua, d.TotalDeAgua);
        Escreve(t, "PercAguaPesoTotal", a.PercAguaPesoTotal, d.PercAguaPesoTotal);
        Escreve(t, "PercAguaPesoMagro", a.PercAguaPesoMagro, d.PercAguaPesoMagro);
    });
}

// Reads the projection row the same way leComposicao reads the composition row.
TAlvo TpFrmComposicao::leAlvo() const
{
    return AlvoDaLinha(pDataModule ? pDataModule->pTablePrescComp : nullptr);
}

// Same pattern as gravaComposicao for the four target fields of the projection row.
bool TpFrmComposicao::gravaAlvo(const TAlvo& a, const TAlvo& d)
{
    if (a == d)
        return true;
    TTable* t = pDataModule->pTablePrescComp;
    return guarda(t, __LINE__, [&] {
        if (!EmEdicao(t))
            t->Edit();
        Escreve(t, "PesoCorporal", a.PesoCorporal, d.PesoCorporal);
        Escreve(t, "PesoGordo", a.PesoGordo, d.PesoGordo);
        Escreve(t, "PesoMagro", a.PesoMagro, d.PesoMagro);
        Escreve(t, "PercGordura", a.PercGordura, d.PercGordura);
    });
}

// Maps each measure row's Codigo to its mean; a null mean gives an empty Valor, and a closed table
// gives an empty map.
TMedias TpFrmComposicao::leMedias() const
{
    TMedias medias;
    const TTable* dados = pDataModule->pTableDados;
    if (!dados->Active())
        return medias;
    // The active rows, read without moving the table.
    const TField* codigo = dados->FieldByName(QStringLiteral("Codigo"));
    const TField* media = dados->FieldByName(QStringLiteral("Media"));
    const int n = dados->RecordCount();
    for (int i = 0; i < n; ++i) {
        const QVariant v = dados->RowFieldValue(i, media);
        medias.insert(dados->RowFieldValue(i, codigo).toString(), v.isNull() ? Valor() : Valor(v.toDouble()));
    }
    return medias;
}

// Each of the three formula names is looked up by Nome to get its Expressao. An empty name, a
// closed formulas table or a name with no match gives an empty optional.
TFormulas TpFrmComposicao::leFormulas() const
{
    TFormulas f;
    TpDataModule* dm = pDataModule;
    TTable* formulas = dm->pTableFormulas;
    const auto expressao = [&](const QString& campo) -> std::optional<QString> {
        const QString nome = dm->pTableComposicoes->FieldByName(campo)->AsString();
        if (nome.isEmpty() || !formulas->Active())
            return std::nullopt;
        const QVariant e = formulas->Lookup(QStringLiteral("Nome"), {nome}, QStringLiteral("Expressao"));
        if (!e.isValid())
            return std::nullopt;
        return e.toString();
    };
    f.Gordura = expressao(kFormulaComposicao);
    f.Osseo = expressao(kFormulaPesoOsseo);
    f.Residual = expressao(kFormulaPesoResidual);
    return f;
}

// Messages are shown one by one, in the order the calculation produced them.
void TpFrmComposicao::mostra(const TMensagens& mensagens)
{
    for (const TMensagem& m : mensagens)
        MessageService::Show(m.Texto, m.Titulo, m.Estilo, this);
}

// ---------------------------------------------------------------------------------------------
// The calculation

bool TpFrmComposicao::CalculaComposicao()
{
    // A missing data module or a closed or empty composition returns false before anything is
    // written.
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return false;
    TTable* formulas = dm->pTableFormulas;
    // The formula table's filter state is remembered so it can be put back after the unfiltered
    // lookup.
    const bool filtrada = formulas->Filtered();
    TResultado r;
    const TComposicao antes = leComposicao();
    {
        Ampulheta ampulheta;
        // Every formula is found, whatever the list shows.
        formulas->DisableControls();
        formulas->SetFiltered(false);
        // Set before the calculation so code reading the kind of formula in use sees the fat
        // formula.
        TipoFormulaEmCalculo = FormulaGordura;
        // The calculation starts from the row as read now; r.Linha is the row it wants written.
        r = Composicao::CalculaComposicao(*pMathParserComposicao, antes, leFormulas(), leMedias(), FatorPesoIdeal);
        formulas->SetFiltered(filtrada);
        formulas->EnableControls();
        // The cursor is restored before the messages are shown, ahead of the scope's end.
        ampulheta.restaura();
    }
    mostra(r.Mensagens);
    // The resulting row is written even when r.Ok is false, so the fields a run did reach are
    // kept; a write that fails returns false.
    if (!gravaComposicao(antes, r.Linha))
        return false;
    // The target follows the ideal weight written, even by a run a later step failed.
    if (r.PesoIdealCalculado)
        AjustaAlvoPeloPesoIdeal();
    // A written row can still return false when the calculation reported a failure.
    return r.Ok;
}

// With no ideal weight, the factor comes from the multipliers for the person's sex and type and
// the ideal weight is computed from it; with one, the factor is derived back from the stored ideal
// and lean weights, an empty lean weight counting as 0.
void TpFrmComposicao::EscolheFatorPesoIdeal()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    const TComposicao c = leComposicao();
    if (!c.PesoIdeal) {
        // LeMultiplicadores is optional; without it default multipliers are used.
        const TMultiplicadores m = LeMultiplicadores ? LeMultiplicadores() : TMultiplicadores();
        // With no open person row the sex is an empty string.
        const QString sexo = Aberta(dm->pTableAvaliados) ? dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString() : QString();
        const QString individuo = dm->pTableComposicoes->FieldByName(QStringLiteral("Individuo"))->AsString();
        FatorPesoIdeal = MultiplicadorPesoIdeal(sexo, individuo, m);
        CalculaPesoIdeal();
    } else {
        FatorPesoIdeal = float(Composicao::FatorPesoIdeal(*c.PesoIdeal, Zero(c.PesoMagro)));
    }
}

// Nothing happens without a lean weight, since the ideal weight is derived from it.
void TpFrmComposicao::CalculaPesoIdeal()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    const TComposicao antes = leComposicao();
    if (!antes.PesoMagro)
        return;
    TComposicao depois = Composicao::CalculaPesoIdeal(antes, FatorPesoIdeal);
    // The data module computes the difference when the ideal weight changes.
    depois.DiferencaDoPesoIdeal = antes.DiferencaDoPesoIdeal;
    // The target follows only when the write succeeded.
    if (gravaComposicao(antes, depois))
        AjustaAlvoPeloPesoIdeal();
}

// The water figures are written before the messages about them are shown.
void TpFrmComposicao::CalculaAgua()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    TMensagens mensagens;
    const TComposicao antes = leComposicao();
    const TComposicao depois = Composicao::CalculaAgua(antes, mensagens);
    gravaComposicao(antes, depois);
    mostra(mensagens);
}

// ---------------------------------------------------------------------------------------------
// Values typed by hand

void TpFrmComposicao::pDBEditPercentualDeGorduraExit(QObject*)
{
    // Only an edited box does anything, so leaving the box without typing changes no value.
    QLineEdit* caixa = ui->pDBEditPercentualDeGordura;
    if (!caixa->isModified() || !pDataModule || !Aberta(pDataModule->pTableComposicoes))
        return;
    const TComposicao antes = leComposicao();
    // Out of range: the message is shown, focus goes back to the box and nothing is written; the
    // modified mark stays, so the next exit checks again.
    if (!PercentualAceito(antes.PercentualDeGordura)) {
        mostra({MensagemPercentualForaDaFaixa()});
        caixa->setFocus(Qt::OtherFocusReason);
        return;
    }
    // DerivaPesos gives the fat and lean weights that follow from the typed percentage.
    if (!gravaComposicao(antes, DerivaPesos(antes)))
        return;
    // The lean weight is written first because CalculaAgua and CalculaPesoIdeal read it from the
    // row.
    AtualizaGraficos();
    CalculaAgua();
    CalculaPesoIdeal();
    // Cleared only after every step, so an early return leaves the box to be checked again on its
    // next exit.
    caixa->setModified(false);
}

// Serves the bone, residual and muscular weight boxes; Sender is the box being left.
void TpFrmComposicao::ChecaSeHouveAlteracaoManualNosValores(QObject* Sender)
{
    auto* caixa = qobject_cast<QLineEdit*>(Sender);
    if (!caixa || !caixa->isModified())
        return;
    AtualizaGraficos();
    CalculaPesoIdeal();
    caixa->setModified(false);
}

// After the water is recomputed the evaluation is marked as changed for the data module.
void TpFrmComposicao::pDBEditTotalDeAguaExit(QObject*)
{
    QLineEdit* caixa = ui->pDBEditTotalDeAgua;
    if (!caixa->isModified())
        return;
    CalculaAgua();
    if (pDataModule)
        pDataModule->AvaliacaoAlterada = true;
    caixa->setModified(false);
}

// The factor is derived back from the typed ideal weight, and the target follows it.
void TpFrmComposicao::pDBEditPesoIdealExit(QObject*)
{
    if (!pDBEditPesoIdeal->isModified())
        return;
    if (pDataModule) {
        AtualizaFatorPesoIdeal(pDataModule->pTableComposicoes);
        AjustaAlvoPeloPesoIdeal();
    }
    pDBEditPesoIdeal->setModified(false);
}

// ---------------------------------------------------------------------------------------------
// Charts

void TpFrmComposicao::AtualizaGraficos()
{
    // Recomputes the composition series and the evolution series and refreshes the evolution table
    // and its boxes.
    TpDataModule* dm = pDataModule;
    m_graficos.Imperial = imperial();
    // Any index other than 1, including -1 for no choice, selects chart type 0.
    m_graficos.TipoGrafico = pRadioGroupTipoGrafico->ItemIndex() == 1 ? 1 : 0;
    const TComposicao c = leComposicao();
    m_graficos.AtualizaComposicao(c);
    desenhaComposicao();

    // The person's evaluations, read from the evolution query without moving it.
    QList<TAvaliacaoDaEvolucao> avaliacoes;
    TAvaliacaoDaEvolucao aberta;
    // Without an open composition the evolution gets an empty list and a default open evaluation.
    if (dm && Aberta(dm->pTableComposicoes)) {
        aberta = AvaliacaoAberta(c, dm->pTableComposicoes, dm->pTableExames);
        avaliacoes = AvaliacoesDaConsulta(dm->pQueryEvolucao);
    }
    m_graficos.AtualizaEvolucao(avaliacoes, aberta);
    desenhaEvolucao();
    AtualizaEvolucao();
}

// Fills the four evolution columns, their boxes, dates and reference boxes from TabelaEvolucao.
void TpFrmComposicao::AtualizaEvolucao()
{
    m_graficos.AtualizaTabelaEvolucao();
    const std::array<TColunaEvolucao, 4>& tabela = m_graficos.TabelaEvolucao;
    // pCheckBoxReferenciaClick does nothing while this flag is set; the rollback restores it when
    // the loop ends.
    QScopedValueRollback<bool> marcando(m_marcandoReferencia, true);
    for (int i = 0; i < 4; ++i) {
        const TColunaEvolucao& c = tabela[size_t(i)];
        // Boxes are found by name plus slot number, for example pEditPesoMagroAvaliacao1 for slot
        // 0; a name with no widget is skipped.
        const QString n = QString::number(i + 1);
        const std::pair<const char*, const QString*> caixas[] = {
            {"pEditPesoCorporalAvaliacao", &c.PesoCorporal},
            {"pEditPesoMagroAvaliacao", &c.PesoMagro},
            {"pEditPesoGordoAvaliacao", &c.PesoGordo},
            {"pEditPesoCorporalRelativoAvaliacao", &c.PesoCorporalRelativo},
            {"pEditPesoMagroRelativoAvaliacao", &c.PesoMagroRelativo},
            {"pEditPesoGordoRelativoAvaliacao", &c.PesoGordoRelativo},
        };
        for (const auto& [nome, texto] : caixas)
            if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(nome) + n))
                e->setText(*texto);
        m_referencias[i]->setEnabled(c.Habilitada);
        // A box is checked only for an enabled column that is the current reference, so a
        // reference of -1 checks none.
        m_referencias[i]->setChecked(c.Habilitada && m_graficos.AvaliacaoReferencia == i);
        if (auto* data = findChild<QLabel*>(QStringLiteral("pLabelDataAvaliacao") + n))
            data->setText(c.Data);
        // The date appears both in the column's label and in its panel header.
        if (auto* cabecalho = findChild<QLabel*>(QStringLiteral("pPanelAvaliacao") + n))
            cabecalho->setText(c.Data);
    }
}

void TpFrmComposicao::pCheckBoxReferenciaClick(int slot)
{
    // The boxes this handler (un)checks itself are no clicks of the user.
    if (m_marcandoReferencia)
        return;
    // The new reference changes the relative values, so the table is rebuilt.
    m_graficos.EscolheReferencia(slot);
    AtualizaEvolucao();
}

void TpFrmComposicao::pRadioGroupTipoGraficoClick()
{
    m_graficos.TipoGrafico = pRadioGroupTipoGrafico->ItemIndex() == 1 ? 1 : 0;
    // The series of the chosen type take the content already computed.
    m_graficos.AtualizaComposicao(leComposicao());
    desenhaComposicao();
}

void TpFrmComposicao::desenhaComposicao()
{
    DesenhaComposicao(ui->pChartComposicaoCorporal->chart(), m_graficos.SeriesComposicao, m_graficos.TipoGrafico);
}

void TpFrmComposicao::desenhaEvolucao()
{
    DesenhaEvolucao(ui->pChartEvolucao->chart(), m_graficos.SeriesEvolucao);
}

void TpFrmComposicao::desenhaProjecao()
{
    DesenhaProjecao(ui->pChartPrescricao->chart(), m_graficos.SeriesProjecao, m_graficos.CategoriasProjecao);
}

// ---------------------------------------------------------------------------------------------
// Projection

void TpFrmComposicao::preparaProjecao()
{
    // ProjecaoPronta is set by FormShow and by AjustaAlvoPeloPesoIdeal; before that, opening the
    // projection page draws nothing.
    if (!ProjecaoPronta || !pDataModule)
        return;
    m_graficos.Imperial = imperial();
    m_graficos.AtualizaProjecao(leComposicao(), leAlvo());
    mostraDiferencas();
    desenhaProjecao();
}

// Diferencas is read in the order body weight, fat weight, lean weight, fat percentage.
void TpFrmComposicao::mostraDiferencas()
{
    ui->pEditDifPesoCorporal->setText(m_graficos.Diferencas[0]);
    ui->pEditDifPesoGordo->setText(m_graficos.Diferencas[1]);
    ui->pEditDifPesoMagro->setText(m_graficos.Diferencas[2]);
    ui->pEditDifPercGordura->setText(m_graficos.Diferencas[3]);
    // Text written here is not typing, so the lean weight difference exit handler must not act on
    // it.
    ui->pEditDifPesoMagro->setModified(false);
}

// Recomputes the target differences and shows them in the boxes; AtualizaGraficoProjecao
// recomputes them for the chart.
void TpFrmComposicao::AtualizaDiferencasProjecao()
{
    m_graficos.Imperial = imperial();
    m_graficos.AtualizaAlvoProjecao(leComposicao(), leAlvo());
    mostraDiferencas();
}

void TpFrmComposicao::AtualizaGraficoProjecao()
{
    m_graficos.AtualizaAlvoProjecao(leComposicao(), leAlvo());
    desenhaProjecao();
}

// The ideal weight takes the target body weight only while the composition row is in edit; the
// factor is then derived from what the row holds, empty values counting as 0.
void TpFrmComposicao::AjustaPesoIdealPeloAlvo()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    TTable* comp = dm->pTableComposicoes;
    if (comp->State() == TDataSetState::dsEdit) {
        TComposicao antes = leComposicao();
        TComposicao depois = antes;
        depois.PesoIdeal = leAlvo().PesoCorporal;
        if (!gravaComposicao(antes, depois))
            return;
    }
    const TComposicao c = leComposicao();
    FatorPesoIdeal = float(Composicao::FatorPesoIdeal(Zero(c.PesoIdeal), Zero(c.PesoMagro)));
}

// Needs the target row in edit, which FormShow's last step arranges. ProjecaoPronta becomes true
// after any successful write, an unchanged target included.
void TpFrmComposicao::AjustaAlvoPeloPesoIdeal()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !EmEdicao(dm->pTablePrescComp))
        return;
    const TAlvo antes = leAlvo();
    const TAlvo depois = Composicao::AjustaAlvoPeloPesoIdeal(antes, leComposicao().PesoIdeal, FatorPesoIdeal, TipoCalculoPrescricao);
    if (gravaAlvo(antes, depois))
        ProjecaoPronta = true;
}

// The mark is cleared first, so an error below does not make the next exit run the step again.
void TpFrmComposicao::pDBEditPesoCorporalAlvoExit(QObject*)
{
    QLineEdit* caixa = ui->pDBEditPesoCorporalAlvo;
    if (!caixa->isModified() || !pDataModule)
        return;
    caixa->setModified(false);
    const TAlvo antes = leAlvo();
    const TPassoAlvo r = AlvoPesoCorporalAlterado(antes, TipoCalculoPrescricao);
    if (!gravaAlvo(antes, r.Alvo))
        return;
    // On failure the target is already written, but the differences and the chart are not
    // refreshed.
    if (r.Falhou) {
        MessageService::Show(Traduz(QStringLiteral("Erro")), Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR, this);
        return;
    }
    AtualizaDiferencasProjecao();
    AtualizaGraficoProjecao();
    // Here the ideal weight follows only a step that succeeded; the fat percentage and lean
    // difference handlers adjust it before checking for failure.
    if (r.AjustaPesoIdeal)
        AjustaPesoIdealPeloAlvo();
}

void TpFrmComposicao::pDBEditPercGorduraAlvoExit(QObject*)
{
    QLineEdit* caixa = ui->pDBEditPercGorduraAlvo;
    if (!caixa->isModified() || !pDataModule)
        return;
    caixa->setModified(false);
    const TAlvo antes = leAlvo();
    const TPassoAlvo r = AlvoPercGorduraAlterado(antes, TipoCalculoPrescricao);
    if (!gravaAlvo(antes, r.Alvo))
        return;
    if (r.AjustaPesoIdeal)
        AjustaPesoIdealPeloAlvo();
    if (r.Falhou) {
        MessageService::Show(Traduz(QStringLiteral("Erro")), Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR, this);
        return;
    }
    AtualizaDiferencasProjecao();
    AtualizaGraficoProjecao();
}

// The typed number is a difference in lean weight, applied to the current lean weight of the
// composition.
void TpFrmComposicao::pEditDifPesoMagroExit(QObject*)
{
    QLineEdit* caixa = ui->pEditDifPesoMagro;
    if (!caixa->isModified() || !pDataModule)
        return;
    caixa->setModified(false);
    const auto erro = [this] {
        MessageService::Show(Traduz(QStringLiteral("Erro")), Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR, this);
    };
    double diferenca = 0;
    try {
        // Typed in the unit the boxes show.
        diferenca = m_graficos.Quilos(StrToFloat(caixa->text()));
    } catch (const Exception&) {
        erro();
        return;
    }
    const TAlvo antes = leAlvo();
    const TPassoAlvo r = DiferencaPesoMagroAlterada(antes, leComposicao().PesoMagro, diferenca, TipoCalculoPrescricao);
    if (!gravaAlvo(antes, r.Alvo))
        return;
    if (r.AjustaPesoIdeal)
        AjustaPesoIdealPeloAlvo();
    if (r.Falhou) {
        erro();
        return;
    }
    AtualizaDiferencasProjecao();
    AtualizaGraficoProjecao();
}

// Later target changes keep the body weight and change the fat percentage.
void TpFrmComposicao::pRadioButtonPercGorduraClick()
{
    TipoCalculoPrescricao = AlterarPercGordura;
}

// Later target changes keep the fat percentage and change the body weight.
void TpFrmComposicao::pRadioButtonPesoCorporalClick()
{
    TipoCalculoPrescricao = AlterarPesoCorporal;
}

// The key is opened without being created; when it does not exist the mode keeps its current
// value. Then 0 checks the fat percentage button and any other value the body weight button.
void TpFrmComposicao::leTipoCalculoPrescricao()
{
    TRegistry registro;
    if (registro.OpenKey(QStringLiteral("Geral"), false)) {
        try {
            TipoCalculoPrescricao = registro.ReadInteger(QStringLiteral("TipoCalculoPrescricao"));
        } catch (const Exception&) {
            TipoCalculoPrescricao = 0; // a missing or unreadable value
        }
    }
    (TipoCalculoPrescricao == 0 ? ui->pRadioButtonPercGordura : ui->pRadioButtonPesoCorporal)->setChecked(true);
}

// The key is created when missing.
void TpFrmComposicao::gravaTipoCalculoPrescricao()
{
    try {
        TRegistry registro;
        if (registro.OpenKey(QStringLiteral("Geral"), true)) {
            registro.WriteInteger(QStringLiteral("TipoCalculoPrescricao"), TipoCalculoPrescricao);
            registro.CloseKey();
        }
    } catch (const Exception&) {
        // The mode is a convenience: a settings store that cannot be written loses only it.
    }
}

// ---------------------------------------------------------------------------------------------
// Choice of formulas

void TpFrmComposicao::filtraFormulas(int tipo)
{
    // The filter text comes from the formula type, the person's filter and the filter box; Refresh
    // shows the filtered list.
    TTable* formulas = pDataModule->pTableFormulas;
    guarda(formulas, __LINE__, [&] {
        formulas->SetFilter(FiltroFormulas(tipo, FiltroAvaliado, pCheckBoxFiltraFormulas->isChecked()));
        formulas->SetFiltered(true);
        formulas->Refresh();
    });
}

// For each type the list is filtered and the first formula's name is written into the composition,
// an empty list writing nothing. Bone and residual formulas are chosen only when Fracionamento is
// 1.
void TpFrmComposicao::escolheFormulasPadrao()
{
    TpDataModule* dm = pDataModule;
    TTable* comp = dm->pTableComposicoes;
    TTable* formulas = dm->pTableFormulas;
    const auto primeira = [&](int tipo, const QString& campo) {
        filtraFormulas(tipo);
        guarda(formulas, __LINE__, [&] {
            formulas->First();
            if (!formulas->IsEmpty())
                comp->FieldByName(campo)->SetAsString(formulas->FieldByName(QStringLiteral("Nome"))->AsString());
        });
    };
    primeira(FormulaGordura, kFormulaComposicao);
    if (comp->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() == 1) {
        primeira(FormulaOsseo, kFormulaPesoOsseo);
        primeira(FormulaResidual, kFormulaPesoResidual);
    }
    // Ends filtered on fat formulas, the type of the first tab.
    filtraFormulas(FormulaGordura);
}

// Type 1 is bone weight, 2 residual weight and anything else fat, the order in which ajustaPaginas
// adds the tabs.
void TpFrmComposicao::ligaFormula(int tipo)
{
    const QString campo = tipo == 1 ? kFormulaPesoOsseo : tipo == 2 ? kFormulaPesoResidual : kFormulaComposicao;
    pDBLookupComboBoxFormula->SetDataField(campo);
    ui->pDBEditFormula->SetDataField(campo);
}

// Ignored before the form is shown; ajustaPaginas blocks the strip's signals while it rebuilds the
// tabs.
void TpFrmComposicao::pTabControlProtocolosChange()
{
    if (!m_mostrado || !pDataModule)
        return;
    // currentIndex is -1 with no tab, which counts as the fat formulas.
    const int tipo = std::max(0, ui->pTabControlProtocolos->currentIndex());
    filtraFormulas(tipo);
    ligaFormula(tipo);
}

void TpFrmComposicao::pCheckBoxFiltraFormulasClick()
{
    if (!m_mostrado || !pDataModule)
        return;
    filtraFormulas(std::max(0, ui->pTabControlProtocolos->currentIndex()));
}

// Runs only for the user's choice in the box; the data module has already stored the name in the
// bound field.
void TpFrmComposicao::pDBLookupComboBoxFormulaClick()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    TTable* comp = dm->pTableComposicoes;
    const QString campo = pDBLookupComboBoxFormula->DataField();
    const QString nome = comp->FieldByName(campo)->AsString();
    // The data module leaves a choice made in this box to the form: the measure rows follow the
    // formulas, and the result waits for a new calculation.
    const bool deixada = dm->Vizinhos.FormulaNaCaixaDaComposicao && dm->Vizinhos.FormulaNaCaixaDaComposicao(nome);
    // Only a name different from the one remembered clears the fat percentage, reactivates the
    // formulas' parameter rows and marks formulas and evaluation as changed.
    if (deixada && nome != m_formulasEscolhidas.value(campo)) {
        guarda(comp, __LINE__, [&] {
            if (!EmEdicao(comp))
                comp->Edit();
            comp->FieldByName(QStringLiteral("PercentualDeGordura"))->Clear();
        });
        dm->AtivaParametrosDasFormulas();
        FormulasAlteradas = true;
        dm->AvaliacaoAlterada = true;
    }
    // The names are remembered after the change, so choosing the same formula again does nothing.
    lembraFormulas();
    // The parameter rows may have changed, so the picture of the current row is looked up again.
    pDBEditCodigoDaVariavelChange();
}

// Clearing first means a closed composition leaves no names, and any later choice counts as a
// change.
void TpFrmComposicao::lembraFormulas()
{
    m_formulasEscolhidas.clear();
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    for (const QString& campo : {kFormulaComposicao, kFormulaPesoOsseo, kFormulaPesoResidual})
        m_formulasEscolhidas.insert(campo, dm->pTableComposicoes->FieldByName(campo)->AsString());
}

// Locate moves the variables table to the row of the current measure, which the data-aware picture
// shows.
void TpFrmComposicao::pDBEditCodigoDaVariavelChange()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* variaveis = dm->pTableVariaveis;
    const QString codigo = Aberta(dm->pTableDados) ? dm->pTableDados->FieldByName(QStringLiteral("Codigo"))->AsString() : QString();
    bool achou = false;
    try {
        achou = !codigo.isEmpty() && variaveis->Active() && variaveis->Locate(QStringLiteral("Codigo"), {codigo});
    } catch (const Exception&) {
        // A failed lookup clears the picture's field rather than reporting an error.
        achou = false; // no picture is no failure
    }
    // An empty field name unbinds the picture, so a measure with no variable shows none.
    ui->pDBJPEGImage->SetDataField(achou ? QStringLiteral("Imagem") : QString());
}

// ---------------------------------------------------------------------------------------------
// Show

void TpFrmComposicao::showEvent(QShowEvent* event)
{
    // Spontaneous show events, such as a restore from minimized, do not run FormShow again, and
    // m_mostrado stops a second run until FormClose clears it.
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_mostrado)
        FormShow();
}

void TpFrmComposicao::ajustaPaginas()
{
    // Two-part compositions show only the fat tab and hide the bone and residual legends and
    // swatches.
    const bool quatro = quatroPartes();
    ui->pPanelQuatroPartes->setVisible(quatro);
    ui->pLabelLegendaPesoMagro->setText(quatro ? Traduz(QStringLiteral("Peso Muscular %")) : Traduz(QStringLiteral("Peso Magro %")));
    for (QWidget* w : {static_cast<QWidget*>(ui->pLabelLegendaPesoOsseo), static_cast<QWidget*>(ui->pLabelLegendaPesoResidual),
                       static_cast<QWidget*>(ui->pShapeCorPesoOsseo), static_cast<QWidget*>(ui->pShapeCorPesoResidual)})
        w->setVisible(quatro);
    QTabBar* abas = ui->pTabControlProtocolos;
    // Without the blocker, removing and adding tabs would call pTabControlProtocolosChange and
    // refilter the formulas.
    const QSignalBlocker bloqueio(abas);
    while (abas->count() > 0)
        abas->removeTab(0);
    abas->addTab(Traduz(QStringLiteral("Percentual de Gordura")));
    if (quatro) {
        abas->addTab(Traduz(QString::fromUtf8("Peso Ósseo")));
        abas->addTab(Traduz(QStringLiteral("Peso Residual")));
    }
    abas->setCurrentIndex(0);
}

// Works both ways, so going back to metric turns "(lb)" into "(kg)" again; labels whose text does
// not change are not touched.
void TpFrmComposicao::ajustaUnidades()
{
    // The boxes of weights show pounds with the imperial unit: so do their captions.
    const bool libras = imperial();
    for (QLabel* l : findChildren<QLabel*>()) {
        QString t = l->text();
        if (libras)
            t.replace(QStringLiteral("(kg)"), QStringLiteral("(lb)"));
        else
            t.replace(QStringLiteral("(lb)"), QStringLiteral("(kg)"));
        if (t != l->text())
            l->setText(t);
    }
}

// Snapshot of every visible measure row for restauraDados when Cancel closes after measures or
// formulas changed.
void TpFrmComposicao::copiaDados()
{
    CopiaDados.clear();
    TTable* dados = pDataModule->pTableDados;
    if (!dados->Active())
        return;
    const TField* campos[] = {dados->FieldByName(QStringLiteral("Nome")), dados->FieldByName(QStringLiteral("Codigo")),
                              dados->FieldByName(QStringLiteral("Medida1")), dados->FieldByName(QStringLiteral("Medida2")),
                              dados->FieldByName(QStringLiteral("Medida3"))};
    const int n = dados->RecordCount();
    for (int i = 0; i < n; ++i) {
        TCopiaDado c;
        c.Nome = dados->RowFieldValue(i, campos[0]).toString();
        c.Codigo = dados->RowFieldValue(i, campos[1]).toString();
        for (int m = 0; m < 3; ++m) {
            const QVariant v = dados->RowFieldValue(i, campos[2 + m]);
            // -1 marks an empty measure; restauraDados clears the field for it.
            c.Medida[m] = v.isNull() ? -1.0f : float(v.toDouble());
        }
        CopiaDados << c;
    }
    TemCopia = true;
}

// Steps run in order; the numbered comments below mark them.
void TpFrmComposicao::FormShow()
{
    TpDataModule* dm = pDataModule;
    MedidasAlteradas = false;
    FormulasAlteradas = false;
    ValoresAlterados = false;
    // Without an open composition m_mostrado stays false, so FormClose later does nothing.
    if (!dm || !Aberta(dm->pTableComposicoes))
        return;
    m_mostrado = true;
    TTable* comp = dm->pTableComposicoes;
    TTable* dados = dm->pTableDados;

    // 1. The projection mode.
    leTipoCalculoPrescricao();
    // 2. The value of the measures: mean or median.
    const int valor = dm->Vizinhos.ValorDasMedidas ? dm->Vizinhos.ValorDasMedidas() : 0;
    // The mean column's header is cleared before the columns are set with the header for the mean
    // or median.
    ui->pDBGridZAVDados->model()->setHeaderData(4, Qt::Horizontal, QVariant());
    {
        QList<TColunaGrid> colunas = {{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 200, true},
                                      {QStringLiteral("Medida1"), QString(), 70},
                                      {QStringLiteral("Medida2"), QString(), 70},
                                      {QStringLiteral("Medida3"), QString(), 70},
                                      {QStringLiteral("Media"), Traduz(valor == 1 ? QStringLiteral("Mediana") : QString::fromUtf8("Média")), 70, true}};
        ui->pDBGridZAVDados->SetColunas(colunas);
    }
    // 3. The composition row stays in edit while the form shows.
    if (!EmEdicao(comp) && !guarda(comp, __LINE__, [comp] { comp->Edit(); })) {
        m_mostrado = false;
        return;
    }
    // Cancel restores this value, so a calculation left pending by the user's changes is not left
    // behind.
    m_recalcularAoMostrar = dm->RecalcularComposicao;
    // 4.
    pRadioGroupTipoGraficoClick();
    // Needs the row in edit, since it may compute and write the ideal weight.
    EscolheFatorPesoIdeal();
    // 5.
    ajustaPaginas();
    ajustaUnidades();
    QTabWidget* paginas = ui->pPageControlComposicaoCorporal;
    m_metodoFormulas = formulaMetodo();
    {
        // Page changes made while setting up are recorded by paginaMudou without its checks.
        const QScopedValueRollback<bool> trocando(m_trocandoPagina, true);
        if (m_metodoFormulas) {
            // 6.
            paginas->setTabVisible(PaginaMedidas, true);
            paginas->setCurrentIndex(PaginaMedidas);
            ui->pPanelBioimpedancia->hide();
            for (TDBEdit* e : {ui->pDBEditPercentualDeGordura, ui->pDBEditPesoMuscular, ui->pDBEditPesoOsseo, ui->pDBEditPesoResidual})
                e->SetReadOnly(true);
            TTable* formulas = dm->pTableFormulas;
            formulas->DisableControls();
            const QString sexo = Aberta(dm->pTableAvaliados) ? dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString() : QString();
            // The person's filter comes from sex, type and age and is used by every filtraFormulas
            // call.
            FiltroAvaliado = Composicao::FiltroAvaliado(sexo, comp->FieldByName(QStringLiteral("Individuo"))->AsString(),
                                                        comp->FieldByName(QStringLiteral("Idade"))->AsInteger());
            // The filter is dropped first so that filtraFormulas applies a new one from the full
            // list.
            guarda(formulas, __LINE__, [formulas] { formulas->SetFiltered(false); });
            filtraFormulas(FormulaGordura);
            guarda(formulas, __LINE__, [formulas] { formulas->First(); });
            // A composition with no fat formula gets the first formula of each type.
            if (comp->FieldByName(kFormulaComposicao)->AsString().isEmpty())
                escolheFormulasPadrao();
            formulas->EnableControls();
            ligaFormula(FormulaGordura);
            lembraFormulas();
            guarda(dados, __LINE__, [dados] {
                if (dados->Active())
                    dados->First();
            });
            pDBEditCodigoDaVariavelChange();
            ui->pDBGridZAVDados->setFocus(Qt::OtherFocusReason);
            ui->pDBJPEGImage->setVisible(Aberta(dados));
            dados->DisableControls();
            // The snapshot is taken with controls disabled so the grid does not repaint during the
            // read.
            copiaDados();
            dados->EnableControls();
            // Selects the first row in column 1, the first measure, ready for typing.
            ui->pDBGridZAVDados->setCurrentIndex(ui->pDBGridZAVDados->model()->index(0, 1));
            // Setting up may have marked measures or formulas as changed; they start unchanged.
            MedidasAlteradas = false;
            FormulasAlteradas = false;
        } else {
            // 7.
            paginas->setTabVisible(PaginaMedidas, false);
            for (TDBEdit* e : {ui->pDBEditPercentualDeGordura, ui->pDBEditPesoMuscular, ui->pDBEditPesoOsseo, ui->pDBEditPesoResidual})
                e->SetReadOnly(false);
            // With no fat percentage yet the charts are recomputed from the row as it stands.
            if (comp->FieldByName(QStringLiteral("PercentualDeGordura"))->IsNull())
                AtualizaGraficos();
            // The bioimpedance panel shows only for that method.
            ui->pPanelBioimpedancia->setVisible(comp->FieldByName(QStringLiteral("MetodoUsado"))->AsString() == kMetodoBioimpedancia);
            paginas->setCurrentIndex(PaginaComposicao);
            (quatroPartes() ? static_cast<QWidget*>(ui->pDBEditPesoMuscular) : ui->pDBEditPercentualDeGordura)->setFocus(Qt::OtherFocusReason);
        }
    }
    m_paginaAtual = paginas->currentIndex();
    // 8.
    AvaliacaoAlteradaAoMostrar = dm->AvaliacaoAlterada;
    ValoresAlterados = false;
    // Writes made while setting up must not look like typing to the exit handlers or to FormClose.
    for (QLineEdit* e : m_valores)
        e->setModified(false);
    // 9. The projection row, created for an evaluation that has none yet.
    TTable* alvo = dm->pTablePrescComp;
    if (!alvo->Active())
        return;
    // A target row already in edit is left as it is; an empty table gets a new row with the
    // composition's NumeroExame, and an existing row enters edit.
    const bool pronto = guarda(alvo, __LINE__, [&] {
        if (EmEdicao(alvo))
            return;
        if (alvo->IsEmpty()) {
            alvo->Append();
            alvo->FieldByName(QStringLiteral("NumeroExame"))->SetValue(comp->FieldByName(QStringLiteral("NumeroExame"))->Value());
        } else {
            alvo->Edit();
        }
    });
    if (!pronto)
        return;
    // The target follows the ideal weight from the start, and the projection page may now draw.
    AjustaAlvoPeloPesoIdeal();
    ProjecaoPronta = true;
}

// ---------------------------------------------------------------------------------------------
// Pages

void TpFrmComposicao::paginaMudou(int pagina)
{
    // Changes made by the form itself are only recorded.
    if (m_trocandoPagina) {
        m_paginaAtual = pagina;
        return;
    }
    // QTabWidget has already switched pages, so a refused change switches back; only leaving the
    // measures page of a shown form is checked.
    if (m_paginaAtual == PaginaMedidas && pagina != PaginaMedidas && m_mostrado && !pPageControlComposicaoCorporalChanging()) {
        // Refused: back to the measures.
        const QScopedValueRollback<bool> trocando(m_trocandoPagina, true);
        ui->pPageControlComposicaoCorporal->setCurrentIndex(PaginaMedidas);
        m_paginaAtual = PaginaMedidas;
        ui->pDBGridZAVDados->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_paginaAtual = pagina;
    switch (pagina) {
    case PaginaMedidas: pTabSheetMedidasShow(); break;
    case PaginaComposicao: pTabSheetComposicaoCorporalShow(); break;
    default: break;
    }
    // Arriving on the projection page prepares and draws it.
    pPageControlComposicaoCorporalChange();
}

// Returns whether the measures page may be left; with no open composition nothing is checked and
// the change is allowed.
bool TpFrmComposicao::pPageControlComposicaoCorporalChanging()
{
    TpDataModule* dm = pDataModule;
    if (!dm || !Aberta(dm->pTableComposicoes))
        return true;
    TTable* dados = dm->pTableDados;
    TTable* comp = dm->pTableComposicoes;
    // 0 when the measures table is closed or empty, which skips the return to the row below.
    const TBookmark linha = Aberta(dados) ? dados->GetBookmark() : 0;
    // What is being typed in a cell is written first; a measure that cannot be written (another
    // workstation wrote the row meanwhile) keeps the user on the measures with what was typed.
    if (!gravaMedida())
        return false;
    dados->DisableControls();
    bool permite = true;
    // Recalculates when the data module asks for it or no fat percentage exists; a row that cannot
    // enter edit or a failed calculation keeps the user on the measures.
    if (dm->RecalcularComposicao || comp->FieldByName(QStringLiteral("PercentualDeGordura"))->IsNull()) {
        if (!EmEdicao(comp) && !guarda(comp, __LINE__, [comp] { comp->Edit(); })) {
            permite = false;
        } else if (CalculaComposicao()) {
            AtualizaGraficos();
            dm->RecalcularComposicao = false;
        } else {
            permite = false;
        }
    }
    // The user goes back to the measure row they were on before the calculation.
    if (linha && dados->Active())
        dados->GotoRow(linha);
    dados->EnableControls();
    return permite;
}

void TpFrmComposicao::pPageControlComposicaoCorporalChange()
{
    if (ui->pPageControlComposicaoCorporal->currentIndex() == PaginaProjecao)
        preparaProjecao();
}

// Moves to the first measure row and selects its first measure cell.
void TpFrmComposicao::pTabSheetMedidasShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* dados = dm->pTableDados;
    pDBEditCodigoDaVariavelChange();
    ui->pDBGridZAVDados->setFocus(Qt::OtherFocusReason);
    dados->DisableControls();
    guarda(dados, __LINE__, [dados] {
        if (dados->Active())
            dados->First();
    });
    dados->EnableControls();
    ui->pDBGridZAVDados->setCurrentIndex(ui->pDBGridZAVDados->model()->index(0, 1));
}

void TpFrmComposicao::pTabSheetComposicaoCorporalShow()
{
    // With formulas the fat percentage is computed, so focus goes to the ideal weight; otherwise
    // it goes to the first value typed by hand.
    if (m_metodoFormulas)
        pDBEditPesoIdeal->setFocus(Qt::OtherFocusReason);
    else
        (quatroPartes() ? static_cast<QWidget*>(ui->pDBEditPesoMuscular) : ui->pDBEditPercentualDeGordura)->setFocus(Qt::OtherFocusReason);
}

// Moving focus off the grid makes its cell editor hand its text to the row; m_gravandoMedida keeps
// focoMudou from writing it at the same moment.
bool TpFrmComposicao::gravaMedida()
{
    TTable* dados = pDataModule->pTableDados;
    {
        const QScopedValueRollback<bool> gravando(m_gravandoMedida, true);
        QWidget* foco = focusWidget();
        if (foco && (foco == ui->pDBGridZAVDados || ui->pDBGridZAVDados->isAncestorOf(foco)))
            ui->pTabControlProtocolos->setFocus(Qt::OtherFocusReason); // the cell editor hands its text over
    }
    // A measures table not in edit has nothing to write and returns true.
    return !EmEdicao(dados) || guarda(dados, __LINE__, [dados] { dados->CheckBrowseMode(); });
}

// Writes the measure when focus goes from the grid or its editor to another widget of the
// application; focus leaving for nothing, such as another window, writes nothing.
void TpFrmComposicao::focoMudou(QWidget* antes, QWidget* agora)
{
    QTableView* grade = ui->pDBGridZAVDados;
    const auto dentro = [grade](const QWidget* w) { return w && (w == grade || grade->isAncestorOf(w)); };
    if (m_gravandoMedida || !dentro(antes) || dentro(agora) || !agora || !pDataModule)
        return;
    TTable* dados = pDataModule->pTableDados;
    if (EmEdicao(dados))
        guarda(dados, __LINE__, [dados] { dados->CheckBrowseMode(); });
}

// ---------------------------------------------------------------------------------------------
// Close

bool TpFrmComposicao::todasAsMediasPresentes()
{
    // A closed measures table counts as complete; any row with a null mean makes it incomplete.
    const TTable* dados = pDataModule->pTableDados;
    if (!dados->Active())
        return true;
    const TField* media = dados->FieldByName(QStringLiteral("Media"));
    const int n = dados->RecordCount();
    for (int i = 0; i < n; ++i)
        if (dados->RowFieldValue(i, media).isNull())
            return false;
    return true;
}

// Puts the measure rows back as copiaDados found them, with PermiteAlterarDados raised for the
// whole write.
bool TpFrmComposicao::restauraDados()
{
    TpDataModule* dm = pDataModule;
    TTable* dados = dm->pTableDados;
    const QString filtro = dados->Filter();
    const int exame = dm->pTableComposicoes->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
    dm->PermiteAlterarDados = true;
    bool ok = guarda(dados, __LINE__, [&] {
        // The filter shows inactive rows too, so rows deactivated since show can be found and
        // reactivated.
        dados->SetFilter(QStringLiteral("Ativa=TRUE OR Ativa=FALSE"));
        // The rows as they were, all of them or none.
        const auto restaura = [&] {
            // Every active row is deactivated first; the copy then reactivates or appends exactly
            // the rows it holds, with their measures.
            for (dados->First(); !dados->Eof(); dados->Next()) {
                if (!dados->FieldByName(QStringLiteral("Ativa"))->AsBoolean())
                    continue;
                dados->Edit();
                dados->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(false);
                dados->Post();
            }
            for (const TCopiaDado& c : CopiaDados) {
                if (dados->Locate(QStringLiteral("Codigo"), {c.Codigo})) {
                    dados->Edit();
                } else {
                    dados->Append();
                    dados->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(exame);
                    dados->FieldByName(QStringLiteral("Nome"))->SetAsString(c.Nome);
                    dados->FieldByName(QStringLiteral("Codigo"))->SetAsString(c.Codigo);
                }
                for (int m = 0; m < 3; ++m) {
                    TField* f = dados->FieldByName(QStringLiteral("Medida%1").arg(m + 1));
                    if (c.Medida[m] == -1.0f)
                        f->Clear();
                    else
                        f->SetAsFloat(double(c.Medida[m]));
                }
                dados->FieldByName(QStringLiteral("Ativa"))->SetAsBoolean(true);
                dados->Post();
            }
        };
        // Without cached updates the rows are written inside one database transaction.
        if (dados->CachedUpdates())
            restaura(); // the changes wait in the cache for the evaluation's Save
        else
            dm->pDatabaseKelvano->Atomically(restaura);
    });
    // A failed restore leaves no row half edited.
    if (!ok && EmEdicao(dados))
        guarda(dados, __LINE__, [dados] { dados->Cancel(); });
    dm->PermiteAlterarDados = false;
    guarda(dados, __LINE__, [&] {
        // An empty old filter becomes kSoAtivas, so only active rows show afterwards.
        dados->SetFilter(filtro.isEmpty() ? kSoAtivas : filtro);
        dados->First();
    });
    return ok;
}

// Clears every result field and posts the row; false when the row could not be written.
bool TpFrmComposicao::limpaResultados()
{
    TTable* comp = pDataModule->pTableComposicoes;
    return guarda(comp, __LINE__, [comp] {
        if (!EmEdicao(comp))
            comp->Edit();
        for (TField* f : CamposDeResultado(comp))
            f->Clear();
        comp->Post();
    });
}

// Returns false to keep the dialog open. A form that was never shown closes with nothing to do.
bool TpFrmComposicao::FormClose(int resultado)
{
    TpDataModule* dm = pDataModule;
    if (!m_mostrado || !dm || !Aberta(dm->pTableComposicoes)) {
        m_mostrado = false;
        return true;
    }
    TTable* comp = dm->pTableComposicoes;
    TTable* alvo = dm->pTablePrescComp;
    TTable* dados = dm->pTableDados;
    TTable* formulas = dm->pTableFormulas;
    // The report button counts as OK.
    const bool ok = resultado == mrOk || resultado == mrComentarios;

    // 1. A measure being typed is written first. Cancel closes whatever: a measure that cannot
    // be written is dropped with the rest of what was typed.
    if (!gravaMedida()) {
        if (ok)
            return false;
        guarda(dados, __LINE__, [dados] { dados->Cancel(); });
    }
    dados->DisableControls();
    // From here on every return re-enables the measures table's controls.
    struct Reabilita
    {
        TTable* t;
        ~Reabilita() { t->EnableControls(); }
    } reabilita{dados};

    if (ok) {
        // 2.
        if (EmEdicao(comp) && !guarda(comp, __LINE__, [comp] { comp->Post(); }))
            return false;
        if (EmEdicao(alvo))
            guarda(alvo, __LINE__, [alvo] { alvo->Post(); });
    } else {
        // 3. Cancel puts back the rows as they were at show.
        if (EmEdicao(comp))
            guarda(comp, __LINE__, [comp] { comp->Cancel(); });
        if (EmEdicao(alvo))
            guarda(alvo, __LINE__, [alvo] { alvo->Cancel(); });
        // Measure rows are restored only for the formulas method, when measures or formulas
        // changed and a snapshot exists.
        if (m_metodoFormulas && (MedidasAlteradas || FormulasAlteradas) && TemCopia)
            restauraDados();
        if (!m_metodoFormulas && ValoresAlterados)
            AtualizaGraficos();
        if (ValoresAlterados)
            AtualizaFatorPesoIdeal(comp);
        // The results are those of the row as it was: nothing waits for a calculation that
        // was not waiting at show.
        dm->RecalcularComposicao = m_recalcularAoMostrar;
        if (m_metodoFormulas && (MedidasAlteradas || FormulasAlteradas))
            AtualizaGraficos();
    }

    // 4. The calculation of what OK leaves pending.
    if (m_metodoFormulas && ok && dm->RecalcularComposicao) {
        if (todasAsMediasPresentes()) {
            // The row is put in edit first; a failure there counts as a failed calculation.
            bool calculou = guarda(comp, __LINE__, [comp] {
                if (!EmEdicao(comp))
                    comp->Edit();
            });
            calculou = calculou && CalculaComposicao();
            if (!calculou) {
                // The form stays open for the user to correct the measures or the formulas.
                dm->RecalcularComposicao = true;
                // The formula list is filtered again for the current tab, as it is after a
                // successful run.
                filtraFormulas(std::max(0, ui->pTabControlProtocolos->currentIndex()));
                return false;
            }
            AtualizaGraficos();
            dm->RecalcularComposicao = false;
            filtraFormulas(std::max(0, ui->pTabControlProtocolos->currentIndex()));
            // The calculated row is posted; if that fails the dialog stays open.
            if (!guarda(comp, __LINE__, [comp] { comp->Post(); }))
                return false;
        } else {
            // A parameter without measures: no result can stand. The user is told only when there
            // were results to clear; with none, nothing changed. A four-part run that failed
            // leaves weights without a fat percentage: those are results too.
            guarda(dados, __LINE__, [dados] { dados->First(); });
            const QList<TField*> resultados = CamposDeResultado(comp);
            // Results exist when any result field is not null; only then are they cleared and the
            // user told.
            if (std::any_of(resultados.begin(), resultados.end(), [](const TField* f) { return !f->IsNull(); })) {
                if (!limpaResultados())
                    return false;
                AtualizaGraficos();
                MessageService::Show(Traduz(QStringLiteral("Há parâmetros sem medidas: a composição corporal não foi calculada e "
                                                           "os seus resultados foram apagados.")),
                                     Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONWARNING, this);
            }
        }
    }
    // The snapshot belongs to this opening.
    CopiaDados.clear();
    TemCopia = false;

    // 5.
    if (resultado == mrCancel && !AvaliacaoAlteradaAoMostrar)
        dm->AvaliacaoAlterada = false;

    // 6.
    {
        // The flag set here makes pCheckBoxReferenciaClick ignore the boxes being unchecked; the
        // reference is then reset and the table rebuilt.
        const QScopedValueRollback<bool> marcando(m_marcandoReferencia, true);
        for (QCheckBox* c : m_referencias)
            c->setChecked(false);
    }
    m_graficos.AvaliacaoReferencia = -1;
    AtualizaEvolucao();
    m_mostrado = false;
    Q_UNUSED(formulas);
    return true;
}

// Every close passes through here; a false FormClose keeps the dialog open.
void TpFrmComposicao::done(int r)
{
    if (!FormClose(r))
        return;
    QDialog::done(r);
}

// Escape and the window's close button count as Cancel.
void TpFrmComposicao::reject()
{
    done(mrCancel);
}

void TpFrmComposicao::pBotaoLaudoClick()
{
    done(mrComentarios);
}

void TpFrmComposicao::pBotaoAjudaClick()
{
    // Pages other than the measures and the composition open the evolution topic.
    const int pagina = ui->pPageControlComposicaoCorporal->currentIndex();
    const char* topico = pagina == PaginaMedidas ? "HID_COMPOSICAO" : pagina == PaginaComposicao ? "HID_COMPOSICAO_CORPORAL" : "HID_EVOLUCAO";
    QDesktopServices::openUrl(QUrl(QStringLiteral("help:") + QLatin1String(topico)));
}

void TpFrmComposicao::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The current page is kept across the retranslation, and the chart title set in code is
        // set again.
        const int pagina = ui->pPageControlComposicaoCorporal->currentIndex();
        ui->retranslateUi(this);
        ui->pPageControlComposicaoCorporal->setCurrentIndex(pagina);
        ui->pChartPrescricao->chart()->setTitle(tr("Comparativo - Atual x Desejado"));
    }
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Keys and exits

void TpFrmComposicao::trocaSeparador(QObject* caixa, QKeyEvent* e, bool permiteMenos)
{
    Q_UNUSED(permiteMenos);
    const QChar separador = FormatSettings::Current().DecimalSeparator;
    auto* edit = qobject_cast<QLineEdit*>(caixa);
    const QString texto = edit->text();
    const QString selecionado = edit->selectedText();
    // A second separator is refused, unless it replaces the one selected.
    if (texto.contains(separador) && !selecionado.contains(separador)) {
        e->accept();
        return;
    }
    // Key_unknown with the separator as text makes the box insert that text.
    QKeyEvent trocada(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QString(separador));
    QCoreApplication::sendEvent(caixa, &trocada);
    e->accept();
}

// Only single characters typed in columns 1 to 3, the measures, are handled; other keys go to the
// editor.
void TpFrmComposicao::filtraTeclaDaGrade(QObject* editor, QKeyEvent* e, bool* consumida)
{
    *consumida = false;
    const QString t = e->text();
    if (t.size() != 1)
        return;
    const int coluna = ui->pDBGridZAVDados->currentIndex().column();
    if (coluna < 1 || coluna > 3)
        return;
    const QChar c = t.at(0);
    const QChar separador = FormatSettings::Current().DecimalSeparator;
    // Minus is consumed, so measures cannot be typed negative.
    if (c == QLatin1Char('-')) {
        *consumida = true;
        return;
    }
    if (c != QLatin1Char(',') && c != QLatin1Char('.'))
        return;
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const QString texto = edit ? edit->text() : QString();
    const QString selecionado = edit ? edit->selectedText() : QString();
    if (edit && texto.contains(separador) && !selecionado.contains(separador)) {
        *consumida = true;
        return;
    }
    // The locale's own separator goes through unchanged; the other one is replaced by a synthetic
    // key.
    if (c != separador) {
        QKeyEvent trocada(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QString(separador));
        QCoreApplication::sendEvent(editor, &trocada);
        *consumida = true;
    }
}

bool TpFrmComposicao::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* grade = ui->pDBGridZAVDados;
    // The cell editors of the measures grid get the grid's key filter.
    if (watched == grade->viewport() && event->type() == QEvent::ChildAdded) {
        if (auto* filho = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            filho->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys inside the grid are decided only by filtraTeclaDaGrade.
        if (w && (w == grade || grade->isAncestorOf(w))) {
            bool consumida = false;
            filtraTeclaDaGrade(w, k, &consumida);
            return consumida;
        }
        const QString t = k->text();
        const bool separador = t == QLatin1String(",") || t == QLatin1String(".");
        // In the value boxes the locale's separator passes when the text has none; any other
        // separator key goes to trocaSeparador, which also drops a second separator.
        if (m_valores.contains(qobject_cast<QLineEdit*>(watched)) && separador) {
            if (t.at(0) == FormatSettings::Current().DecimalSeparator && !qobject_cast<QLineEdit*>(watched)->text().contains(t.at(0)))
                return false;
            trocaSeparador(watched, k, true);
            return true;
        }
        // Enter writes the box to its field and moves focus to the other target box, so Enter
        // alternates between the two.
        if (watched == ui->pDBEditPesoCorporalAlvo || watched == ui->pDBEditPercGorduraAlvo) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                QWidget* proximo = watched == ui->pDBEditPercGorduraAlvo ? static_cast<QWidget*>(ui->pDBEditPesoCorporalAlvo)
                                                                          : ui->pDBEditPercGorduraAlvo;
                static_cast<TDBEdit*>(watched)->UpdateRecord();
                proximo->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (separador) {
                if (t.at(0) == FormatSettings::Current().DecimalSeparator &&
                    !qobject_cast<QLineEdit*>(watched)->text().contains(t.at(0)))
                    return false;
                trocaSeparador(watched, k, true);
                return true;
            }
        }
        // The lean weight difference box takes digits, one separator and a minus sign; Enter moves
        // to the next widget.
        if (watched == ui->pEditDifPesoMagro) {
            const QChar sep = FormatSettings::Current().DecimalSeparator;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            // Shortcuts such as select all and paste are not typing; a pasted text that is no number
            // gets the handler's error box when the box is left.
            if (k->modifiers() & Qt::ControlModifier)
                return false;
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right ||
                k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                k->key() == Qt::Key_Home || k->key() == Qt::Key_End || t.isEmpty())
                return false;
            const QChar c = t.size() == 1 ? t.at(0) : QChar();
            const QString texto = ui->pEditDifPesoMagro->text();
            const QString sel = ui->pEditDifPesoMagro->selectedText();
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                return false;
            // A second separator is dropped unless the selection holds the one present; the other
            // separator is replaced, and the locale's own goes through.
            if (c == sep || c == QLatin1Char(',') || c == QLatin1Char('.')) {
                if (texto.contains(sep) && !sel.contains(sep))
                    return true;
                if (c != sep) {
                    trocaSeparador(watched, k, true);
                    return true;
                }
                return false;
            }
            // Minus is refused only when the text already has one outside the selection.
            if (c == QLatin1Char('-'))
                return texto.contains(c) && !sel.contains(c);
            // Any other printable character is consumed.
            return true;
        }
    }
    // Focus on the formula text box is passed on to the formula box once the current focus change
    // has finished.
    if (event->type() == QEvent::FocusIn && (watched == ui->pDBEditPesoCorporal || watched == ui->pDBEditFormula)) {
        if (watched == ui->pDBEditFormula)
            QMetaObject::invokeMethod(pDBLookupComboBoxFormula, [this] { pDBLookupComboBoxFormula->setFocus(Qt::OtherFocusReason); },
                                      Qt::QueuedConnection);
        return false;
    }
    // Focus leaving one of these boxes runs its exit handler.
    if (event->type() == QEvent::FocusOut && FocusLeavesControl(static_cast<QFocusEvent*>(event))) {
        using Saida = void (TpFrmComposicao::*)(QObject*);
        Saida saida = nullptr;
        if (watched == ui->pDBEditPesoIdeal)
            saida = &TpFrmComposicao::pDBEditPesoIdealExit;
        else if (watched == ui->pDBEditPercentualDeGordura)
            saida = &TpFrmComposicao::pDBEditPercentualDeGorduraExit;
        else if (watched == ui->pDBEditTotalDeAgua)
            saida = &TpFrmComposicao::pDBEditTotalDeAguaExit;
        else if (watched == ui->pDBEditPesoOsseo || watched == ui->pDBEditPesoResidual || watched == ui->pDBEditPesoMuscular)
            saida = &TpFrmComposicao::ChecaSeHouveAlteracaoManualNosValores;
        else if (watched == ui->pDBEditPesoCorporalAlvo)
            saida = &TpFrmComposicao::pDBEditPesoCorporalAlvoExit;
        else if (watched == ui->pDBEditPercGorduraAlvo)
            saida = &TpFrmComposicao::pDBEditPercGorduraAlvoExit;
        else if (watched == ui->pEditDifPesoMagro)
            saida = &TpFrmComposicao::pEditDifPesoMagroExit;
        if (saida) {
            auto* caixa = static_cast<QLineEdit*>(watched);
            // The box first writes what was typed to its field, which shows the field again and
            // drops the line edit's mark; the exit handler then reads the stored value.
            const bool modificada = caixa->isModified();
            // Returning true below keeps the event from reaching the box a second time.
            static_cast<QObject*>(caixa)->event(event);
            if (caixa->hasFocus())
                return true; // the field refused the text: the user stays in the box
            if (modificada)
                caixa->setModified(true);
            (this->*saida)(caixa);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
