/*
 * A modal dialog for the anamnesis of the current evaluation: it binds its controls to the person,
 * composition, evaluation and anamnesis rows of the shared data module, plus a medical-history
 * list and five library pages that take the place of the main page. On show it puts the
 * evaluation, composition and anamnesis rows in edit and opens four library tables. Edits by the
 * user set AnamneseAlterada, and weight and height recompute the body mass index. Ok checks the
 * entries, fills default formulas, and posts the rows, or cancels them when nothing changed. Every
 * close goes through FormCloseQuery, which cancels what is pending, closes the libraries and can
 * discard an evaluation left without weight or height.
 */
#include "FrmAnamnese.h"
#include "ui_FrmAnamnese.h"

#include "CharacterValidator.h"

#include "Application.h"
#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBEditImp.h"
#include "DBGridZAV.h"
#include "DBLookupComboBox.h"
#include "DBMemoImp.h"
#include "DBRadioButton.h"
#include "DataModuleKelvanu.h"
#include "GuardaDeTabela.h"
#include "MessageService.h"
#include "Tconfiguracao.h"
#include "main.h"

#include <QDesktopServices>
#include <QDrag>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

// Points to the form from its construction until its destruction, and only while it still points
// to this form.
TpFrmAnamnese* pFrmAnamnese = nullptr;

namespace {

// The composition method for which Ok fills in the formulas still empty.
const QString kDobrasCutaneas = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao");
// What a history item carries while it is dragged onto a memo.
const QString kMimeHistorico = QStringLiteral("application/x-kelvano-historico");

// A stored number, an empty one read as 0.
double valor(TDataSet* t, const char* campo)
{
    // Returns 0 for a null or closed table, for an empty one unless EmEdicao holds for it, and for
    // a null field.
    if (!t || !t->Active() || (t->IsEmpty() && !EmEdicao(t)))
        return 0;
    const TField* f = t->FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? 0 : f->AsFloat();
}

bool ehMasculino(const QString& sexo)
{
    // The stored sex in either language; any other value, the empty one included, counts as
    // female.
    return sexo == QLatin1String("Masculino") || sexo == QLatin1String("Male");
}

} // namespace

// A fixed-size dialog without the context-help button; the help button is hidden as well.
TpFrmAnamnese::TpFrmAnamnese(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmAnamnese>())
{
    ui->setupUi(this);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    ui->pBotaoAjuda->hide();
    pFrmAnamnese = this;

    TpDataModule* dm = pDataModule;
    // Binds any data control that takes a data source and a field name; without a data module
    // every source is null.
    auto liga = [](auto* controle, TDataSource* fonte, const char* campo) {
        controle->SetDataSource(fonte);
        controle->SetDataField(QString::fromLatin1(campo));
    };
    TDataSource* avaliados = dm ? dm->pDataSourceAvaliados : nullptr;
    TDataSource* composicoes = dm ? dm->pDataSourceComposicoes : nullptr;
    TDataSource* anamnese = dm ? dm->pDataSourceAnamneseEx : nullptr;
    TDataSource* exames = dm ? dm->pDataSourceExames : nullptr;

    // The person, read only.
    liga(ui->pDBEditNome, avaliados, "Nome");
    liga(ui->pDBEditMatricula, avaliados, "Matricula");
    liga(ui->pDBEditDataNascimento, avaliados, "DataNascimento");
    liga(ui->pDBEditSexo, avaliados, "Sexo");
    for (TDBEdit* e : {ui->pDBEditNome, ui->pDBEditMatricula, ui->pDBEditDataNascimento, ui->pDBEditSexo})
        e->SetReadOnly(true);

    // The composition row.
    liga(ui->pDBEditPeso, composicoes, "PesoCorporal");
    liga(ui->pDBEditAltura, composicoes, "Altura");
    liga(ui->pDBEditIdade, composicoes, "Idade");
    // Age and index are only shown: the index is written by CalculaIMC.
    liga(ui->DBEdit1, composicoes, "IMC");
    liga(ui->pDBComboBoxCondicionamento, composicoes, "Individuo");
    ui->pDBEditIdade->SetReadOnly(true);
    ui->DBEdit1->SetReadOnly(true);

    // The evaluation row.
    liga(ui->pDBEditNumeroExame, exames, "NumeroExame");
    liga(ui->pDBEditData, exames, "Data");
    liga(ui->pDBEditHora, exames, "Hora");
    liga(ui->pDBEditResponsavel, exames, "Responsavel");
    liga(ui->pDBEditResponsavelRegistro, exames, "ID");
    liga(ui->pDBLookupComboBoxResponsavel, exames, "Responsavel");
    // The number, date and time of the evaluation are only shown; the evaluator is edited both
    // through its box and through its look-up list, which are bound to the same field.
    for (TDBEdit* e : {ui->pDBEditNumeroExame, ui->pDBEditData, ui->pDBEditHora})
        e->SetReadOnly(true);

    // The anamnesis row.
    const std::pair<TDBEdit*, const char*> caixas[] = {
        {ui->DBEdit10, "Objetivo"},
        {ui->DBEdit11, "AtividadeRecomendada"},
        {ui->DBEdit7, "ObservacoesRefeicao"},
        {ui->DBEdit12, "AtividadeAtual"},
        {ui->pDBEditCigarrosDia, "CigarrosDia"},
        {ui->pDBEditTempoFuma, "TempoFuma"},
        {ui->pDBEditTempoFumaMeses, "TempoFumaMeses"},
        {ui->pDBEditTempoParouFumar, "TempoParouFumar"},
        {ui->pDBEditTempoParouFumarMeses, "TempoParouFumarMeses"},
        {ui->pDBEditRefeicoesDia, "RefeicoesDia"},
        {ui->pDBEditPeriodicidadeAtivAtual, "PeriodicidadeAtivAtual"},
        {ui->pDBEditTempoAtivAtual, "TempoAtivAtual"},
        {ui->pDBEditTempoAtivAtualMeses, "TempoAtivAtualMeses"},
    };
    // Only typing flags a change: textEdited is not emitted when a row is loaded into a box.
    for (const auto& [caixa, campo] : caixas) {
        liga(caixa, anamnese, campo);
        connect(caixa, &QLineEdit::textEdited, this, &TpFrmAnamnese::ExameAlterado);
    }
    ui->DBEdit7->SetMaxChars(45);
    liga(ui->pDBMemoNotasGerais, anamnese, "NotasGerais");
    liga(ui->pDBMemoHistoricoPessoal, anamnese, "HistoricoPessoal");
    liga(ui->pDBMemoHistoricoFamiliar, anamnese, "HistoricoFamiliar");
    // Three buttons share SituacaoFumante, each writing its own number as text: 1, 2 or 3.
    const std::pair<TDBRadioButton*, int> fumante[] = {
        {ui->pDBRadioButtonNaoFumante, 1}, {ui->pDBRadioButtonExFumante, 2}, {ui->pDBRadioButtonFumante, 3}};
    for (const auto& [botao, valor] : fumante) {
        liga(botao, anamnese, "SituacaoFumante");
        botao->SetValue(QString::number(valor));
        connect(botao, &QAbstractButton::clicked, this, &TpFrmAnamnese::ExameAlterado);
    }
    // The seven PAR-Q pairs are found by object name, "Sim" storing True and "Nao" storing False;
    // a yes also records that a yes was clicked, for the warning given on close.
    for (int i = 1; i <= 7; ++i) {
        const QByteArray campo = QStringLiteral("ParQ%1").arg(i).toLatin1();
        auto* sim = findChild<TDBRadioButton*>(QStringLiteral("pDBRadioButtonParQ%1Sim").arg(i));
        auto* nao = findChild<TDBRadioButton*>(QStringLiteral("pDBRadioButtonParQ%1Nao").arg(i));
        liga(sim, anamnese, campo.constData());
        liga(nao, anamnese, campo.constData());
        sim->SetValue(QStringLiteral("True"));
        nao->SetValue(QStringLiteral("False"));
        connect(sim, &QAbstractButton::clicked, this, &TpFrmAnamnese::DBRadioButton6Click);
        connect(nao, &QAbstractButton::clicked, this, &TpFrmAnamnese::ExameAlterado);
    }

    // Look-up lists: a library entry chosen is written into the field the box beside shows.
    struct Lista
    {
        TDBLookupComboBox* lista;
        TDataSource* fonte;
        const char* campo;
        TDataSource* biblioteca;
        const char* texto;
    };
    const Lista listas[] = {
        {ui->pDBLookupComboBoxObjetivo, anamnese, "Objetivo", dm ? dm->pDataSourceObjetivosAn : nullptr, "Objetivo"},
        {ui->pDBLookupComboBoxAtividadeRecomendada, anamnese, "AtividadeRecomendada",
         dm ? dm->pDataSourceAtividadesAn : nullptr, "Atividade"},
        {ui->pDBLookupComboBoxAtividadeAtual, anamnese, "AtividadeAtual", dm ? dm->pDataSourceAtividadesAn : nullptr,
         "Atividade"},
        {ui->pDBLookupComboBoxAlimentacao, anamnese, "ObservacoesRefeicao", dm ? dm->pDataSourceAlimentacaoAn : nullptr,
         "Alimentacao"},
        {ui->pDBLookupComboBoxNotas, anamnese, "NotasGerais", dm ? dm->pDataSourceNotasAn : nullptr, "Nota"},
        {ui->pDBLookupComboBoxResponsavel, exames, "Responsavel", dm ? dm->pDataSourceResponsaveis : nullptr, "Nome"},
    };
    for (const Lista& l : listas) {
        liga(l.lista, l.fonte, l.campo);
        l.lista->SetListSource(l.biblioteca);
        l.lista->SetListField(QString::fromLatin1(l.texto));
        l.lista->SetKeyField(QString::fromLatin1(l.texto));
        if (l.lista != ui->pDBLookupComboBoxResponsavel) // that one reaches it through its box
            connect(l.lista, &QComboBox::activated, this, &TpFrmAnamnese::ExameAlterado);
    }

    // The boxes of the printed report.
    AjustarCaixaImpressa(ui->DBEdit10, 432, 11, 9, taCenter);
    AjustarCaixaImpressa(ui->DBEdit11, 432, 11, 9, taCenter);
    AjustarCaixaImpressa(ui->DBEdit7, 326, 11, 9, taCenter);
    AjustarCaixaImpressa(ui->DBEdit12, 431, 11, 9, taCenter);
    AjustarCaixaImpressa(ui->pDBMemoNotasGerais, 431, 64, 9, taLeftJustify);
    AjustarCaixaImpressa(ui->pDBMemoHistoricoPessoal, 212, 64, 9, taLeftJustify);
    AjustarCaixaImpressa(ui->pDBMemoHistoricoFamiliar, 211, 64, 9, taLeftJustify);
    AjustarCaixaImpressa(ui->pDBEditResponsavel, 263, 11, 8, taLeftJustify);
    AjustarCaixaImpressa(ui->pDBEditResponsavelRegistro, 87, 11, 8, taLeftJustify);
    // The memos tell when their limit is reached. Their text changes count as edits only while
    // they have the focus, so loading a row flags nothing. Their viewports take drops of history
    // items.
    for (TDBMemoImp* m : {ui->pDBMemoNotasGerais, ui->pDBMemoHistoricoPessoal, ui->pDBMemoHistoricoFamiliar}) {
        m->OnLimiteTexto = [this](QObject* s) { pDBMemoHistoricoPessoalLimiteTexto(s); };
        connect(m, &QPlainTextEdit::textChanged, this, [this, m] {
            if (m->hasFocus())
                ExameAlterado();
        });
        m->installEventFilter(this);
        m->viewport()->installEventFilter(this);
        m->viewport()->setAcceptDrops(true);
    }
    // These boxes are watched for Enter, for focus and, for four of them, for double clicks.
    for (TDBEditImp* e : {ui->DBEdit10, ui->DBEdit11, ui->DBEdit7, ui->DBEdit12, ui->pDBEditResponsavel,
                          ui->pDBEditResponsavelRegistro})
        e->installEventFilter(this);
    connect(ui->pDBEditResponsavelRegistro, &QLineEdit::textEdited, this, &TpFrmAnamnese::ExameAlterado);

    // Weight, height and index.
    for (TDBEdit* e : {ui->pDBEditPeso, ui->pDBEditAltura, ui->DBEdit1})
        connect(e, &QLineEdit::textEdited, this, &TpFrmAnamnese::pDBEditPesoChange);
    for (TDBEdit* e : {ui->pDBEditPeso, ui->pDBEditAltura})
        connect(e, &QLineEdit::editingFinished, this, &TpFrmAnamnese::pDBEditPesoExit);
    // The imperial height boxes take digits only; typing in them marks the height as typed, which
    // is what lets gravaAlturaDasCaixas store it.
    for (QLineEdit* e : {ui->EdFt, ui->Edin}) {
        e->installEventFilter(this);
        AcceptOnly(e, IsDigit); // digits only, typed or pasted
        connect(e, &QLineEdit::textEdited, this, [this] { m_alturaDigitada = true; });
    }
    if (dm) {
        // The data module reads the feet and inches from here; the call is true only when both
        // boxes hold a number, an empty box failing. The destructor unhooks it.
        dm->LeAlturaEmPesEPolegadas = [this](int* pes, int* polegadas) {
            bool ok1 = false, ok2 = false;
            *pes = ui->EdFt->text().toInt(&ok1);
            *polegadas = ui->Edin->text().toInt(&ok2);
            return ok1 && ok2;
        };
    }

    // activated follows the user's choice only; the evaluator box follows every text change, loads
    // included, and its handler ignores them until the form is shown.
    connect(ui->pDBComboBoxCondicionamento, &QComboBox::activated, this, &TpFrmAnamnese::pDBComboBoxCondicionamentoChange);
    connect(ui->pDBEditResponsavel, &QLineEdit::textChanged, this, &TpFrmAnamnese::pDBEditResponsavelChange);
    connect(ui->pComboBoxIntensidadeAtivAtual, &QComboBox::activated, this, &TpFrmAnamnese::pComboBoxIntensidadeAtivAtualChange);
    connect(ui->pPageControlAnamnese, &QTabWidget::currentChanged, this, &TpFrmAnamnese::pPageControlAnamneseChange);

    // Enter moves to the next control in the single-line boxes, the lists and the radio buttons
    // of the main page; the memos keep it for new lines.
    for (QWidget* w : ui->pPaginaPrincipal->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QRadioButton*>(w) || w == ui->pDBComboBoxCondicionamento ||
            w == ui->pDBLookupComboBoxResponsavel || w == ui->pComboBoxIntensidadeAtivAtual)
            w->installEventFilter(this);
    }

    // Medical history.
    TDBGridZAV* historico = ui->pDBGridHistorico;
    // One column of history items, 208 wide before FormCreate scales it for the screen.
    historico->SetColunas({{QStringLiteral("Historico"), Traduz(QStringLiteral("Histórico")), 208}});
    historico->SetDataSource(dm ? dm->pDataSourceHistMedicoCadast : nullptr);
    historico->verticalHeader()->hide();
    historico->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    historico->installEventFilter(this);
    historico->viewport()->installEventFilter(this);
    historico->setAcceptDrops(true);
    // A left click on a row arms a drag of the item; drags are accepted over the grid only when
    // they come from the grid itself, and dropping there does nothing.
    historico->OnCliqueDoMouse = [this](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        historicoCliqueDoMouse(b, x, y);
    };
    historico->OnDragOver = [historico](QObject*, QObject* fonte, int, int, bool& aceita) { aceita = fonte == historico; };
    historico->OnDragDrop = [](QObject*, QObject*, int, int) {};
    // pBotaoAdicionarPessoal and pBotaoAdicionarFamiliar add the current history item to a memo;
    // pBotaoAcrescentar appends an item and pBotaoAdicionarFamiliars removes the current one.
    connect(ui->pBotaoAdicionarPessoal, &QToolButton::clicked, this, &TpFrmAnamnese::pBotaoAdicionarPessoalClick);
    connect(ui->pBotaoAdicionarFamiliar, &QToolButton::clicked, this, &TpFrmAnamnese::pBotaoAdicionarFamiliarClick);
    connect(ui->pBotaoAcrescentar, &QPushButton::clicked, this, &TpFrmAnamnese::pBotaoAcrescentarClick);
    connect(ui->pBotaoAdicionarFamiliars, &QPushButton::clicked, this, &TpFrmAnamnese::pBotaoAdicionarFamiliarsClick);

    // Library pages.
    const std::pair<TDBGridZAV*, QList<TColunaGrid>> grades[] = {
        {ui->pDBGridResponsaveis,
         {{QStringLiteral("Nome"), QString(), 278}, {QStringLiteral("MATRICULA"), Traduz(QStringLiteral("Matrícula")), 67}}},
        {ui->pDBGridObjetivos, {{QStringLiteral("Objetivo"), QString(), 348}}},
        {ui->pDBGridAtividades, {{QStringLiteral("Atividade"), QString(), 348}}},
        {ui->pDBGridNotas, {{QStringLiteral("Nota"), QString(), 348}}},
        {ui->pDBGridAlimentacao, {{QStringLiteral("Alimentacao"), QString(), 348}}},
    };
    // Page k of pPaginasDaTabDados is library k, page 0 being the main page, and its buttons are
    // named with the same k. The five pages share handlers that find their table from the current
    // page index, so this order must match tabelaDaPagina and gradeDaPagina.
    for (int k = 1; k <= 5; ++k) {
        TDBGridZAV* g = grades[k - 1].first;
        g->SetColunas(grades[k - 1].second);
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
        connect(g, &QAbstractItemView::doubleClicked, this, &TpFrmAnamnese::pDBGridResponsaveisDblClick);
        connect(findChild<QPushButton*>(QStringLiteral("pBotaoInserir%1").arg(k)), &QPushButton::clicked, this,
                &TpFrmAnamnese::pBotaoInserirResponsavelClick);
        connect(findChild<QPushButton*>(QStringLiteral("pBotaoRetornar%1").arg(k)), &QPushButton::clicked, this,
                &TpFrmAnamnese::pBotaoRetornar2Click);
        connect(findChild<QPushButton*>(QStringLiteral("pBotaoDeletar%1").arg(k)), &QPushButton::clicked, this,
                &TpFrmAnamnese::pBotaoDeletarResponsavelClick);
    }
    if (dm) {
        ui->pDBGridResponsaveis->SetDataSource(dm->pDataSourceResponsaveis);
        ui->pDBGridObjetivos->SetDataSource(dm->pDataSourceObjetivosAn);
        ui->pDBGridAtividades->SetDataSource(dm->pDataSourceAtividadesAn);
        ui->pDBGridNotas->SetDataSource(dm->pDataSourceNotasAn);
        ui->pDBGridAlimentacao->SetDataSource(dm->pDataSourceAlimentacaoAn);
    }
    // Leaving a library grid posts its pending row.
    connect(qApp, &QApplication::focusChanged, this, &TpFrmAnamnese::focoMudou);
    // Each button opens its library page; BitBtn2 and BitBtn3 both open the activities, which feed
    // two boxes.
    connect(ui->pBotaoResponsaveis, &QPushButton::clicked, this, [this] { MostraBiblioteca(1); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { MostraBiblioteca(2); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { MostraBiblioteca(3); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { MostraBiblioteca(3); });
    connect(ui->BitBtn5, &QPushButton::clicked, this, [this] { MostraBiblioteca(4); });
    connect(ui->BitBtn4, &QPushButton::clicked, this, [this] { MostraBiblioteca(5); });

    connect(ui->pBotaoOK, &QPushButton::clicked, this, &TpFrmAnamnese::pBotaoOKClick);
    // Cancel goes through done, and so through FormCloseQuery.
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ui->pBotaoAjuda, &QPushButton::clicked, this, &TpFrmAnamnese::pBotaoAjudaClick);

    FormCreate();
}

TpFrmAnamnese::~TpFrmAnamnese()
{
    // Hiding the dialog as it is destroyed moves the focus and ends the edits of its boxes, when
    // this form is no longer whole: none of that reaches its handlers.
    disconnect(qApp, nullptr, this, nullptr);
    // Every connection from the controls to this form is cut before the children are destroyed.
    for (QObject* controle : findChildren<QObject*>())
        disconnect(controle, nullptr, this, nullptr);
    // Destroyed while shown: the shared rows and libraries are handed back as found.
    if (m_mostrado && pDataModule) {
        TpDataModule* dm = pDataModule;
        // Rows in edit are cancelled and the four libraries closed, as FormCloseQuery would have
        // done.
        for (TTable* t : {dm->pTableAnamneseEx, dm->pTableComposicoes, dm->pTableExames, dm->pTableHistMedicoCadast})
            if (EmEdicao(t))
                guarda(t, __LINE__, [t] { t->Cancel(); });
        for (TTable* t : {dm->pTableObjetivosAn, dm->pTableAtividadesAn, dm->pTableNotasAn, dm->pTableAlimentacaoAn})
            guarda(t, __LINE__, [t] { t->Close(); });
    }
    // The data module keeps no callback into a destroyed form.
    if (pDataModule)
        pDataModule->LeAlturaEmPesEPolegadas = nullptr;
    if (pFrmAnamnese == this)
        pFrmAnamnese = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers

template<typename F> bool TpFrmAnamnese::guarda(QObject* tabela, int linha, F&& operacao)
{
    // Here the caller decides whether the series of operations goes on.
    return GuardaOperacao(this, std::forward<F>(operacao),
                          [&](const EDatabaseError& e) { RelataErroBanco(e, tabela, QStringLiteral(__FILE__), linha); });
}

bool TpFrmAnamnese::imperial() const
{
    // A configuration unit of 0 is imperial; without a configuration the data module decides.
    if (pConfiguracao)
        return pConfiguracao->UnidadeDeMedida == 0;
    return pDataModule && pDataModule->Imperial();
}

// The library table of pages 1 to 5; the main page and anything else give null.
TTable* TpFrmAnamnese::tabelaDaPagina(int pagina) const
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return nullptr;
    switch (pagina) {
    case 1: return dm->pTableResponsaveis;
    case 2: return dm->pTableObjetivosAn;
    case 3: return dm->pTableAtividadesAn;
    case 4: return dm->pTableNotasAn;
    case 5: return dm->pTableAlimentacaoAn;
    default: return nullptr;
    }
}

// The grid of pages 1 to 5, in the same numbering as tabelaDaPagina.
TDBGridZAV* TpFrmAnamnese::gradeDaPagina(int pagina) const
{
    switch (pagina) {
    case 1: return ui->pDBGridResponsaveis;
    case 2: return ui->pDBGridObjetivos;
    case 3: return ui->pDBGridAtividades;
    case 4: return ui->pDBGridNotas;
    case 5: return ui->pDBGridAlimentacao;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Form lifecycle

void TpFrmAnamnese::FormCreate()
{
    // The history column is scaled by the screen's logical resolution against 96: at 144 the
    // factor is 1.5 and 208 becomes 312.
    const double escala = logicalDpiX() / 96.0;
    if (escala != 1.0)
        ui->pDBGridHistorico->setColumnWidth(0, int(ui->pDBGridHistorico->columnWidth(0) * escala));
    if (imperial())
        preencheAltura();
    // The dialog is centred on the available area of its screen.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TpFrmAnamnese::preencheAltura()
{
    // The boxes show the stored height as the height field shows it; no height, empty boxes.
    TTable* comp = pDataModule ? pDataModule->pTableComposicoes : nullptr;
    // The stored height is converted by the data module; a height of 0 or none leaves both boxes
    // empty.
    const double altura = valor(comp, "Altura");
    if (altura > 0) {
        int pes = 0, polegadas = 0;
        TpDataModule::AlturaEmPesEPolegadas(altura, &pes, &polegadas);
        ui->EdFt->setText(QString::number(pes));
        ui->Edin->setText(QString::number(polegadas));
    } else {
        ui->EdFt->clear();
        ui->Edin->clear();
    }
    // What the boxes show now was not typed, so it will not be written back.
    m_alturaDigitada = false;
}

void TpFrmAnamnese::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs once per showing; FormCloseQuery clears the flag, so the next opening runs it
    // again.
    if (!m_mostrado)
        FormShow();
}

void TpFrmAnamnese::FormShow()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    // The flag is set before the rows are put in edit, so a close after a failure below still
    // cancels what was put in edit.
    m_mostrado = true;
    ui->pPaginasDaTabDados->setCurrentWidget(ui->pPaginaPrincipal);
    ui->pPageControlAnamnese->setCurrentWidget(ui->pTabSheetDadosGerais);

    TTable* exames = dm->pTableExames;
    TTable* comp = dm->pTableComposicoes;
    TTable* anamnese = dm->pTableAnamneseEx;
    // The evaluation row is put in edit only when there is one; a failure stops the rest of the
    // setup.
    if (!EmEdicao(exames) && exames->Active() && !exames->IsEmpty()) {
        if (!guarda(exames, __LINE__, [exames] { exames->Edit(); }))
            return;
        ui->pDBEditPeso->setFocus(Qt::OtherFocusReason);
    }
    // Any failure to edit the composition or the anamnesis row stops here, leaving the flags, the
    // index and the unit labels as they were.
    for (TTable* t : {comp, anamnese}) {
        if (!EmEdicao(t) && !guarda(t, __LINE__, [t] { t->Edit(); }))
            return;
    }

    ParQSimMarcado = false;
    AnamneseAlterada = false;
    // The index is written from the stored weight and height, which can change the composition row
    // on showing.
    CalculaIMC();

    const TField* intensidade = anamnese->FieldByName(QStringLiteral("IntensidadeAtivAtual"));
    // A stored intensity outside the list shows no choice: with four items a stored 5 gives -1.
    const int item = intensidade->IsNull() ? -1 : intensidade->AsInteger();
    ui->pComboBoxIntensidadeAtivAtual->setCurrentIndex(item >= 0 && item < ui->pComboBoxIntensidadeAtivAtual->count() ? item : -1);

    for (TTable* t : {dm->pTableObjetivosAn, dm->pTableAtividadesAn, dm->pTableNotasAn, dm->pTableAlimentacaoAn})
        guarda(t, __LINE__, [t] { t->Open(); });

    // In imperial units the feet and inches boxes replace the height box, and the height's unit
    // label is empty.
    const bool imp = imperial();
    ui->LbKg->setText(imp ? QStringLiteral("lb") : QStringLiteral("kg"));
    ui->LbCm->setText(imp ? QString() : QStringLiteral("cm"));
    ui->PnFeet->setVisible(imp);
    ui->pDBEditAltura->setVisible(!imp);
}

bool TpFrmAnamnese::FormCloseQuery(int resultado)
{
    // Returns false only to leave a library page; every other path closes the dialog.
    TpDataModule* dm = pDataModule;
    // 1. A library page goes back to the main page instead.
    if (ui->pPaginasDaTabDados->currentWidget() != ui->pPaginaPrincipal) {
        ui->pPaginasDaTabDados->setCurrentWidget(ui->pPaginaPrincipal);
        return false;
    }
    // Without a data module, or when not shown, there is nothing to hand back.
    if (!dm || !m_mostrado) {
        m_mostrado = false;
        return true;
    }
    // Cleared before the rows are touched, so the evaluator's change handler ignores what the
    // teardown does and the destructor does not repeat it.
    m_mostrado = false;
    TTable* anamnese = dm->pTableAnamneseEx;
    TTable* comp = dm->pTableComposicoes;
    TTable* exames = dm->pTableExames;

    // 2.
    if (resultado == mrOk && ParQSimMarcado) {
        // Shown only after Ok, and only when a yes was clicked and at least one stored answer is
        // still yes; a yes changed back to no shows nothing.
        bool algumSim = false;
        for (int i = 1; i <= 7 && anamnese->Active() && !anamnese->IsEmpty(); ++i)
            algumSim = algumSim || anamnese->FieldByName(QStringLiteral("ParQ%1").arg(i))->AsBoolean();
        if (algumSim)
            MessageService::Show(Traduz(QStringLiteral("Tendo em vista as respostas do Par-Q, é necessário autorização\n"
                                                       "de um médico para a prática de exercícios físicos!")),
                                 Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONINFORMATION, this);
    }

    // 3. After a successful Ok nothing is pending.
    for (TTable* t : {anamnese, comp, exames}) {
        // A cancel that fails ends the handling there, and the dialog still closes.
        if (EmEdicao(t) && !guarda(t, __LINE__, [t] { t->Cancel(); }))
            return true;
    }

    // 4. An evaluation left without weight or height is abandoned.
    if (resultado == mrCancel && pFrmPrincipal && (valor(comp, "PesoCorporal") == 0 || valor(comp, "Altura") == 0)) {
        // Cancelling an evaluation that still lacks weight or height discards it and returns the
        // main form to state 0.
        pFrmPrincipal->DescartaAvaliacao();
        pFrmPrincipal->AtualizaEstado(0);
    }

    // 5.
    TTable* historico = dm->pTableHistMedicoCadast;
    if (EmEdicao(historico) && !guarda(historico, __LINE__, [historico] { historico->Cancel(); }))
        return true;
    for (TTable* t : {dm->pTableObjetivosAn, dm->pTableAtividadesAn, dm->pTableNotasAn, dm->pTableAlimentacaoAn})
        guarda(t, __LINE__, [t] { t->Close(); });
    AnamneseAlterada = false;
    return true;
}

void TpFrmAnamnese::done(int r)
{
    // Ok reaches here only after ValidaAnamnese has posted the rows.
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TpFrmAnamnese::reject()
{
    // The close box and Esc: as Cancelar.
    done(mrCancel);
}

void TpFrmAnamnese::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi refills the combo's items, so the chosen intensity is put back by its
        // index.
        const int intensidade = ui->pComboBoxIntensidadeAtivAtual->currentIndex();
        ui->retranslateUi(this);
        ui->pComboBoxIntensidadeAtivAtual->setCurrentIndex(intensidade);
    }
    QDialog::changeEvent(e);
}

void TpFrmAnamnese::pBotaoAjudaClick()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("help:HID_ANAMNESE")));
}

// ---------------------------------------------------------------------------------------------
// Events of the controls

bool TpFrmAnamnese::eventFilter(QObject* watched, QEvent* e)
{
    // Only controls this form has installed itself on arrive here.
    auto* w = qobject_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves to the next control in every watched control but the history grid, whose
        // keys go to historicoKeyDown, and the memos.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == ui->pDBGridHistorico) {
            bool tratado = false;
            historicoKeyDown(k, &tratado);
            return tratado;
        }
        if (qobject_cast<QPlainTextEdit*>(watched))
            break; // the memos keep Enter
        if (enter) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Entering a limited box refreshes its colour and hint.
        if (dynamic_cast<TEditLimitado*>(w))
            DBEdit10Enter(w);
        // The "0" that leaving the feet box put there goes when inches are typed after a click,
        // as after Tab: a click leaves the cursor after it, and "10" became "01".
        if (watched == ui->Edin && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason
            && ui->Edin->text() == QLatin1String("0"))
            QMetaObject::invokeMethod(ui->Edin, &QLineEdit::selectAll, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut:
        // Leaving a height box writes the height, when FocusLeavesControl tells that the focus has
        // really left it.
        if (FocusLeavesControl(static_cast<QFocusEvent*>(e))) {
            if (watched == ui->Edin)
                EdinExit();
            else if (watched == ui->EdFt)
                EdFtExit();
        }
        break;
    // A double click on a box opens the library that feeds it; the notes memo is watched through
    // its viewport. Other controls keep their double click.
    case QEvent::MouseButtonDblClick:
        if (watched == ui->DBEdit10)
            MostraBiblioteca(2);
        else if (watched == ui->DBEdit11 || watched == ui->DBEdit12)
            MostraBiblioteca(3);
        else if (watched == ui->pDBMemoNotasGerais->viewport())
            MostraBiblioteca(4);
        else if (watched == ui->DBEdit7)
            MostraBiblioteca(5);
        else
            break;
        return true;
    // A drag of the history item starts once the button is held and the mouse has moved the
    // platform's drag distance; a move without the button disarms it.
    case QEvent::MouseMove:
        if (watched == ui->pDBGridHistorico->viewport() && m_arrastoArmado) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (!(m->buttons() & Qt::LeftButton)) {
                m_arrastoArmado = false;
            } else if ((m->position().toPoint() - m_inicioArrasto).manhattanLength() >= QApplication::startDragDistance()) {
                arrastaHistorico();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == ui->pDBGridHistorico->viewport())
            m_arrastoArmado = false;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    // Only the two history memos take drops, and only of history items; the drop adds the history
    // grid's current row, as the buttons do.
    case QEvent::Drop: {
        const bool pessoal = watched == ui->pDBMemoHistoricoPessoal->viewport();
        const bool familiar = watched == ui->pDBMemoHistoricoFamiliar->viewport();
        auto* d = static_cast<QDropEvent*>(e);
        if ((pessoal || familiar) && d->mimeData()->hasFormat(kMimeHistorico)) {
            d->acceptProposedAction();
            if (e->type() == QEvent::Drop) {
                if (pessoal)
                    pBotaoAdicionarPessoalClick();
                else
                    pBotaoAdicionarFamiliarClick();
            }
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

void TpFrmAnamnese::DBEdit10Enter(QWidget* edit)
{
    // The hint says the text will not all be printed, only while that is so.
    auto* limitado = dynamic_cast<TEditLimitado*>(edit);
    if (!limitado)
        return;
    limitado->AplicarCor();
    edit->setToolTip(limitado->FbDentroDoLimite()
                         ? QString()
                         : Traduz(QStringLiteral("A quantidade de texto ultrapassa o limite. Retire uma parte para "
                                                 "garantir a impressão de todo o texto.")));
}

// Recorded here, the flag makes Ok post the rows instead of cancelling them.
void TpFrmAnamnese::ExameAlterado()
{
    AnamneseAlterada = true;
}

// ---------------------------------------------------------------------------------------------
// Weight, height, index

void TpFrmAnamnese::CalculaIMC()
{
    // Works only on an open composition table.
    TTable* comp = pDataModule ? pDataModule->pTableComposicoes : nullptr;
    if (!comp || !comp->Active())
        return;
    const double peso = valor(comp, "PesoCorporal");
    const double altura = valor(comp, "Altura");
    guarda(comp, __LINE__, [&] {
        if (!EmEdicao(comp))
            comp->Edit();
        TField* imc = comp->FieldByName(QStringLiteral("IMC"));
        // Weight over the square of the height in metres: weight 70 with height 175 gives 70 /
        // (1.75 × 1.75) = 22.86. Without weight or height the index is 0.
        if (peso > 0 && altura > 0)
            imc->SetAsFloat(float(peso / ((altura * 0.01) * (altura * 0.01))));
        else
            imc->SetAsFloat(0);
    });
}

void TpFrmAnamnese::pDBEditPesoChange()
{
    // Only the box with the focus counts, so text put there by a row being loaded flags nothing.
    auto* caixa = qobject_cast<QWidget*>(sender());
    if (!caixa || !caixa->hasFocus())
        return;
    AnamneseAlterada = true;
    // A new weight makes the data module recompute the composition.
    if (caixa == ui->pDBEditPeso && pDataModule)
        pDataModule->RecalcularComposicao = true;
}

void TpFrmAnamnese::pDBEditPesoExit()
{
    // The index is recomputed only when something has been edited.
    if (AnamneseAlterada)
        CalculaIMC();
}

bool TpFrmAnamnese::gravaAlturaDasCaixas()
{
    // Empty inches count as 0, and the box shows it.
    if (ui->Edin->text().isEmpty())
        ui->Edin->setText(QStringLiteral("0"));
    // Only a paste brings anything but digits: the text is refused as a typed number would be.
    auto numero = [this](QLineEdit* caixa, int* n) {
        bool ok = true;
        *n = caixa->text().isEmpty() ? 0 : caixa->text().toInt(&ok);
        if (!ok)
            if (TApplication* app = Application())
                app->HandleException(caixa, EConvertError(caixa->text() + Traduz(QStringLiteral(" não é um valor válido!")),
                                                          EConvertError::Kind::Number));
        return ok;
    };
    int polegadas = 0;
    int pes = 0;
    if (!numero(ui->Edin, &polegadas) || !numero(ui->EdFt, &pes))
        return false;
    // Inches run from 0 to 11: a 12 is refused, the box is emptied and the focus is sent back to
    // it.
    if (polegadas > 11) {
        MessageService::Show(Traduz(QStringLiteral("Valores entre 0 e 11")), Application() ? Application()->Title() : QString(),
                             MB_OK, this);
        ui->Edin->clear();
        // Not from inside the focus change that is running.
        QMetaObject::invokeMethod(ui->Edin, [e = ui->Edin] { e->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return false;
    }
    // Only what the user typed is stored: the boxes show the height rounded to whole inches,
    // and tabbing through them must not replace the stored centimetres by that rounding.
    if (ui->EdFt->text().isEmpty()) {
        // No feet, no height to store: the stored one stands (Ok asks for one when there is none).
        m_alturaDigitada = false;
        return false;
    }
    // Returns true only when a typed height was written; this form's IMC is then recomputed and
    // the evaluation marked changed.
    if (!m_alturaDigitada || !pDataModule)
        return false;
    TTable* comp = pDataModule->pTableComposicoes;
    const bool gravou = guarda(comp, __LINE__, [&] {
        if (!EmEdicao(comp))
            comp->Edit();
        // The centimetres come from the data module's conversion of the feet and inches typed.
        comp->FieldByName(QStringLiteral("Altura"))->SetAsFloat(TpDataModule::CentimetrosDeAltura(pes, polegadas));
    });
    if (!gravou)
        return false;
    m_alturaDigitada = false;
    pDataModule->AvaliacaoAlterada = true;
    AnamneseAlterada = true;
    CalculaIMC();
    return true;
}

void TpFrmAnamnese::EdinExit()
{
    gravaAlturaDasCaixas();
}

void TpFrmAnamnese::EdFtExit()
{
    gravaAlturaDasCaixas();
}

// ---------------------------------------------------------------------------------------------
// Condition, evaluator, intensity, PAR-Q

void TpFrmAnamnese::pDBComboBoxCondicionamentoChange()
{
    TpDataModule* dm = pDataModule;
    TTable* comp = dm ? dm->pTableComposicoes : nullptr;
    // A target weight is computed only when a lean weight is stored and a configuration exists;
    // when a target already exists the user is asked first.
    if (comp && comp->Active() && pConfiguracao && valor(comp, "PesoMagro") != 0) {
        int resposta = mrYes;
        if (valor(comp, "PesoIdeal") != 0)
            resposta = MessageService::Show(Traduz(QStringLiteral("Deseja re-calcular o peso alvo para esta avaliação?")),
                                            Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION, this);
        if (resposta == mrYes) {
            // The condition just chosen, not the one the row held before.
            const QString individuo = ui->pDBComboBoxCondicionamento->ComboText();
            const bool masculino = ehMasculino(dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString());
            const TConfiguracao& c = *pConfiguracao;
            float multiplicador;
            // Sedentary and active have their multipliers by sex, and any other condition takes
            // the athlete's. Lean weight 60 with a multiplier of 1.2 gives a target of 72.
            if (individuo == QStringLiteral("Sedentário") || individuo == QLatin1String("Sedentary"))
                multiplicador = masculino ? c.MultiplicadorSedentarioMasc : c.MultiplicadorSedentarioFem;
            else if (individuo == QLatin1String("Ativo") || individuo == QLatin1String("Active"))
                multiplicador = masculino ? c.MultiplicadorAtivoMasc : c.MultiplicadorAtivoFem;
            else
                multiplicador = masculino ? c.MultiplicadorAtletaMasc : c.MultiplicadorAtletaFem;
            // A target weight recomputed here is part of the anamnesis, not a change of its own.
            const bool alterada = dm->AvaliacaoAlterada;
            guarda(comp, __LINE__, [&] {
                if (!EmEdicao(comp))
                    comp->Edit();
                // The condition chosen is written to the row before the target is computed.
                ui->pDBComboBoxCondicionamento->UpdateRecord();
                comp->FieldByName(QStringLiteral("PesoIdeal"))->SetAsFloat(valor(comp, "PesoMagro") * multiplicador);
            });
            // The evaluation's changed flag is put back as it was before the target was written.
            dm->AvaliacaoAlterada = alterada;
        }
    }
    // Any choice flags the anamnesis as changed, even when no target is computed.
    AnamneseAlterada = true;
}

void TpFrmAnamnese::pDBEditResponsavelChange()
{
    TpDataModule* dm = pDataModule;
    // Ignored until the form is shown, and after close, when rows are being loaded or handed back.
    if (!dm || !m_mostrado)
        return;
    TTable* exames = dm->pTableExames;
    TTable* responsaveis = dm->pTableResponsaveis;
    if (EmEdicao(exames) && responsaveis->Active()) {
        const QString nome = ui->pDBEditResponsavel->text();
        guarda(responsaveis, __LINE__, [&] {
            // The evaluator's registration follows the name typed when that name is in the
            // evaluators' library; an unknown or empty name leaves it as it was.
            if (!nome.isEmpty() && responsaveis->Locate(QStringLiteral("Nome"), {nome}))
                exames->FieldByName(QStringLiteral("ID"))
                    ->SetAsString(responsaveis->FieldByName(QStringLiteral("MATRICULA"))->AsString());
        });
    }
    AnamneseAlterada = true;
}

void TpFrmAnamnese::pComboBoxIntensidadeAtivAtualChange(int indice)
{
    TTable* anamnese = pDataModule ? pDataModule->pTableAnamneseEx : nullptr;
    if (!anamnese)
        return;
    // The combo's position is stored, -1 clearing the field; FormShow reads it back as the
    // position.
    guarda(anamnese, __LINE__, [&] {
        if (!EmEdicao(anamnese))
            anamnese->Edit();
        TField* f = anamnese->FieldByName(QStringLiteral("IntensidadeAtivAtual"));
        if (indice < 0)
            f->Clear();
        else
            f->SetAsInteger(indice);
    });
    AnamneseAlterada = true;
}

// A yes to any of the seven questions.
void TpFrmAnamnese::DBRadioButton6Click()
{
    ParQSimMarcado = true;
    AnamneseAlterada = true;
}

bool TpFrmAnamnese::parQVazio() const
{
    // True when any of the seven answers is null; false when the table is closed.
    TTable* anamnese = pDataModule ? pDataModule->pTableAnamneseEx : nullptr;
    if (!anamnese || !anamnese->Active())
        return false;
    for (int i = 1; i <= 7; ++i)
        if (anamnese->FieldByName(QStringLiteral("ParQ%1").arg(i))->IsNull())
            return true;
    return false;
}

void TpFrmAnamnese::parQPadrao()
{
    // The answers shown as "NÃO" are the ones written.
    TTable* anamnese = pDataModule->pTableAnamneseEx;
    if (guarda(anamnese, __LINE__, [anamnese] {
            if (!EmEdicao(anamnese))
                anamnese->Edit();
            for (int i = 1; i <= 7; ++i)
                anamnese->FieldByName(QStringLiteral("ParQ%1").arg(i))->SetAsBoolean(false);
        }))
        AnamneseAlterada = true;
}

void TpFrmAnamnese::pPageControlAnamneseChange(int indice)
{
    // Opening the PAR-Q page with all seven answers null fills them as no; one answer given leaves
    // them all as they are.
    if (ui->pPageControlAnamnese->widget(indice) != ui->pTabSheetParQ || !pDataModule)
        return;
    TTable* anamnese = pDataModule->pTableAnamneseEx;
    if (!anamnese->Active())
        return;
    for (int i = 1; i <= 7; ++i)
        if (!anamnese->FieldByName(QStringLiteral("ParQ%1").arg(i))->IsNull())
            return;
    parQPadrao();
}

// ---------------------------------------------------------------------------------------------
// Medical history

void TpFrmAnamnese::adicionaHistorico(bool familiar)
{
    TpDataModule* dm = pDataModule;
    TTable* historico = dm ? dm->pTableHistMedicoCadast : nullptr;
    // Needs a current history item.
    if (!historico || !historico->Active() || historico->IsEmpty())
        return;
    TDBMemoImp* memo = familiar ? ui->pDBMemoHistoricoFamiliar : ui->pDBMemoHistoricoPessoal;
    const QString item = historico->FieldByName(QStringLiteral("Historico"))->AsString();
    const QString atual = memo->toPlainText();
    // The item goes on a new line after the memo's text: "Diabetes" then "Asma" gives
    // "Diabetes\nAsma".
    const QString novo = atual.isEmpty() ? item : atual + QLatin1Char('\n') + item;
    // The text is checked against the printed limit before anything is written; the message is the
    // one for a selected item, since the sender given is a tool button.
    if (!memo->InterfaceImpressora()->TextoDentroDoLimite(novo)) {
        pDBMemoHistoricoPessoalLimiteTexto(ui->pBotaoAdicionarPessoal);
        return;
    }
    TTable* anamnese = dm->pTableAnamneseEx;
    if (guarda(anamnese, __LINE__, [&] {
            if (!EmEdicao(anamnese))
                anamnese->Edit();
            // The field is written, not the memo, so the memo's own change handler does not flag
            // it.
            anamnese->FieldByName(familiar ? QStringLiteral("HistoricoFamiliar") : QStringLiteral("HistoricoPessoal"))
                ->SetAsString(novo);
        }))
        AnamneseAlterada = true;
}

void TpFrmAnamnese::pBotaoAdicionarPessoalClick()
{
    adicionaHistorico(false);
}

void TpFrmAnamnese::pBotaoAdicionarFamiliarClick()
{
    adicionaHistorico(true);
}

void TpFrmAnamnese::pDBMemoHistoricoPessoalLimiteTexto(QObject* Sender)
{
    // A tool button as sender means a selected history item; a memo reaching its own limit gets
    // the shorter message.
    const QString texto = qobject_cast<QToolButton*>(Sender)
        ? Traduz(QStringLiteral("O histório selecionado ultrapassa o limite de texto permitido."))
        : Traduz(QStringLiteral("Limite de texto atingido."));
    MessageService::Show(texto, Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONINFORMATION, this);
}

void TpFrmAnamnese::pBotaoAcrescentarClick()
{
    TTable* historico = pDataModule ? pDataModule->pTableHistMedicoCadast : nullptr;
    if (!historico)
        return;
    // The grid takes the focus to have the new item typed.
    if (guarda(historico, __LINE__, [historico] { historico->Append(); }))
        ui->pDBGridHistorico->setFocus(Qt::OtherFocusReason);
}

void TpFrmAnamnese::pBotaoAdicionarFamiliarsClick()
{
    TTable* historico = pDataModule ? pDataModule->pTableHistMedicoCadast : nullptr;
    if (!historico || !historico->Active())
        return;
    // An item being inserted is the one removed; otherwise the current stored item is deleted.
    if (historico->State() == TDataSetState::dsInsert) {
        // A new item not yet written is simply dropped.
        guarda(historico, __LINE__, [historico] { historico->Cancel(); });
        return;
    }
    if (!historico->IsEmpty())
        guarda(historico, __LINE__, [historico] { historico->Delete(); }); // the data module asks first
}

void TpFrmAnamnese::historicoKeyDown(QKeyEvent* e, bool* tratado)
{
    TTable* historico = pDataModule ? pDataModule->pTableHistMedicoCadast : nullptr;
    *tratado = false;
    if (!historico || !historico->Active())
        return;
    // Delete removes the current item and Enter posts it; both keys are consumed whether or not
    // the table was editing.
    if (e->key() == Qt::Key_Delete) {
        *tratado = true;
        pBotaoAdicionarFamiliarsClick();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        *tratado = true;
        if (EmEdicao(historico))
            guarda(historico, __LINE__, [historico] { historico->Post(); });
    }
}

void TpFrmAnamnese::historicoCliqueDoMouse(Qt::MouseButton botao, int x, int y)
{
    TTable* historico = pDataModule ? pDataModule->pTableHistMedicoCadast : nullptr;
    if (!historico)
        return;
    // A left click on a row arms a drag from the clicked point; a click elsewhere or with another
    // button posts any pending item.
    if (botao == Qt::LeftButton && ui->pDBGridHistorico->rowAt(y) >= 0) {
        // A drag of the item begins once the mouse moves.
        m_arrastoArmado = true;
        m_inicioArrasto = QPoint(x, y);
        return;
    }
    m_arrastoArmado = false;
    if (EmEdicao(historico))
        guarda(historico, __LINE__, [historico] { historico->Post(); });
}

void TpFrmAnamnese::arrastaHistorico()
{
    // Disarmed first, so the moves during the drag do not start another.
    m_arrastoArmado = false;
    TTable* historico = pDataModule ? pDataModule->pTableHistMedicoCadast : nullptr;
    if (!historico || !historico->Active() || historico->IsEmpty())
        return;
    auto* dados = new QMimeData;
    const QString item = historico->FieldByName(QStringLiteral("Historico"))->AsString();
    dados->setData(kMimeHistorico, item.toUtf8());
    auto* arrasto = new QDrag(ui->pDBGridHistorico);
    arrasto->setMimeData(dados);
    // exec returns after the drop; the memo's drop handler does the adding.
    arrasto->exec(Qt::CopyAction);
}

// ---------------------------------------------------------------------------------------------
// Library pages

void TpFrmAnamnese::MostraBiblioteca(int pagina)
{
    TDBGridZAV* grade = gradeDaPagina(pagina);
    if (!grade)
        return;
    // The page index is the library number, page 0 being the main page.
    ui->pPaginasDaTabDados->setCurrentIndex(pagina);
    grade->setFocus(Qt::OtherFocusReason);
}

void TpFrmAnamnese::pBotaoInserirResponsavelClick()
{
    const int pagina = ui->pPaginasDaTabDados->currentIndex();
    TTable* t = tabelaDaPagina(pagina);
    // No second row is appended while one is being inserted.
    if (!t || t->State() == TDataSetState::dsInsert)
        return;
    if (guarda(t, __LINE__, [t] { t->Append(); }))
        gradeDaPagina(pagina)->setFocus(Qt::OtherFocusReason);
}

void TpFrmAnamnese::pBotaoRetornar2Click()
{
    TTable* t = tabelaDaPagina(ui->pPaginasDaTabDados->currentIndex());
    // A new row is posted and the table read again before the main page returns.
    if (t && t->State() == TDataSetState::dsInsert && !guarda(t, __LINE__, [t] {
            t->Post();
            t->Refresh();
        }))
        return; // the row stays on its page to be corrected
    ui->pPaginasDaTabDados->setCurrentWidget(ui->pPaginaPrincipal);
}

void TpFrmAnamnese::pBotaoDeletarResponsavelClick()
{
    TTable* t = tabelaDaPagina(ui->pPaginasDaTabDados->currentIndex());
    // The current stored row is deleted; not while one is being inserted or the table is empty.
    if (!t || !t->Active() || t->IsEmpty() || t->State() == TDataSetState::dsInsert)
        return;
    guarda(t, __LINE__, [t] { t->Delete(); });
}

void TpFrmAnamnese::pDBGridResponsaveisExit(TDBGridZAV* grade)
{
    // Posts the grid's table when its row is being edited.
    auto* t = grade && grade->DataSource() ? qobject_cast<TTable*>(grade->DataSource()->DataSet()) : nullptr;
    if (EmEdicao(t))
        guarda(t, __LINE__, [t] { t->Post(); });
}

void TpFrmAnamnese::pDBGridResponsaveisDblClick()
{
    auto* grade = qobject_cast<TDBGridZAV*>(sender());
    auto* t = grade && grade->DataSource() ? qobject_cast<TTable*>(grade->DataSource()->DataSet()) : nullptr;
    // A double click on a stored row puts it in edit.
    if (t && t->Active() && !t->IsEmpty() && !EmEdicao(t))
        guarda(t, __LINE__, [t] { t->Edit(); });
}

void TpFrmAnamnese::focoMudou(QWidget* antes, QWidget* agora)
{
    // Leaving a library grid (its cell editor is part of it) posts its table.
    for (int k = 1; k <= 5; ++k) {
        TDBGridZAV* g = gradeDaPagina(k);
        // Focus on the cell editor counts as focus on its grid, so moving into the editor does not
        // post.
        const bool saiu = antes && (antes == g || g->isAncestorOf(antes));
        const bool ficou = agora && (agora == g || g->isAncestorOf(agora));
        if (saiu && !ficou)
            pDBGridResponsaveisExit(g);
    }
}

// ---------------------------------------------------------------------------------------------
// Ok

void TpFrmAnamnese::formulasPadrao()
{
    TpDataModule* dm = pDataModule;
    TTable* formulas = dm->pTableFormulas;
    TTable* comp = dm->pTableComposicoes;
    if (!formulas->Active())
        return;
    // The table's own filter is put back after, even when a step fails.
    const QString filtroAntes = formulas->Filter();
    // A male person gives the formulas for both sexes and for male: "(Tipo = 0 and (Sexo='Ambos'
    // or Sexo='Both' or Sexo='Masculino' or Sexo='Male'))".
    const QString condicaoSexo = QStringLiteral("(Sexo='Ambos' or Sexo='Both' or ") +
        (ehMasculino(dm->pTableAvaliados->FieldByName(QStringLiteral("Sexo"))->AsString())
             ? QStringLiteral("Sexo='Masculino' or Sexo='Male')")
             : QStringLiteral("Sexo='Feminino' or Sexo='Female')"));
    auto primeira = [&](int tipo) {
        formulas->SetFilter(QStringLiteral("(Tipo = %1 and ").arg(tipo) + condicaoSexo + QLatin1Char(')'));
        formulas->First();
        return formulas->IsEmpty() ? QString() : formulas->FieldByName(QStringLiteral("Nome"))->AsString();
    };
    auto preenche = [&](const char* campo, int tipo) {
        TField* f = comp->FieldByName(QString::fromLatin1(campo));
        // A formula already named stays; an empty field takes the first formula of its type, or
        // stays empty when there is none.
        if (!f->AsString().isEmpty())
            return;
        const QString nome = primeira(tipo);
        if (nome.isEmpty())
            return;
        f->SetAsString(nome);
        AnamneseAlterada = true; // a name filled in is written like anything typed
    };
    guarda(formulas, __LINE__, [&] {
        try {
            preenche("FormulaComposicao", 0);
            // Type 0 names the composition formula; types 1 and 2 are filled only when
            // Fracionamento is 1.
            if (comp->FieldByName(QStringLiteral("Fracionamento"))->AsInteger() == 1) {
                preenche("FormulaPesoOsseo", 1);
                preenche("FormulaPesoResidual", 2);
            }
        } catch (...) {
            formulas->SetFilter(filtroAntes);
            throw;
        }
        formulas->SetFilter(filtroAntes);
    });
}

bool TpFrmAnamnese::ValidaAnamnese()
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return false;
    TTable* anamnese = dm->pTableAnamneseEx;
    TTable* comp = dm->pTableComposicoes;
    TTable* exames = dm->pTableExames;

    // What is still pending in a box reaches its field first (Ok's shortcut leaves the focus
    // where it was), the feet and inches included.
    for (TTable* t : {anamnese, comp, exames})
        if (!guarda(t, __LINE__, [t] { t->UpdateRecord(); }))
            return false;
    // A height typed but not written stops here. Empty feet clear the typed flag, and the missing
    // height is then told below.
    if (imperial() && m_alturaDigitada && !gravaAlturaDasCaixas() && m_alturaDigitada)
        return false;

    // A refusal shows the main page, with the general tab and the box to fix, or the PAR-Q tab
    // when there is no box, and always returns false.
    auto recusa = [this](QWidget* foco, const QString& texto, const QString& titulo, unsigned icone) {
        ui->pPaginasDaTabDados->setCurrentWidget(ui->pPaginaPrincipal);
        ui->pPageControlAnamnese->setCurrentWidget(foco ? ui->pTabSheetDadosGerais : ui->pTabSheetParQ);
        if (foco)
            foco->setFocus(Qt::OtherFocusReason);
        MessageService::Show(texto, titulo, MB_OK | icone, this);
        return false;
    };
    const QString faltaPesoAltura = Traduz(QStringLiteral("O peso e a altura do avaliado devem ser informados."));
    if (valor(comp, "PesoCorporal") == 0)
        return recusa(ui->pDBEditPeso, faltaPesoAltura, Traduz(QStringLiteral("Atenção!")), MB_ICONERROR);
    if (valor(comp, "Altura") == 0)
        return recusa(imperial() ? static_cast<QWidget*>(ui->EdFt) : ui->pDBEditAltura, faltaPesoAltura,
                      Traduz(QStringLiteral("Atenção!")), MB_ICONERROR);
    if (comp->FieldByName(QStringLiteral("Individuo"))->AsString().isEmpty())
        return recusa(ui->pDBComboBoxCondicionamento, Traduz(QStringLiteral("O condicionamento do avaliado deve ser informado.")),
                      Traduz(QStringLiteral("Atenção!")), MB_ICONERROR);
    // An unanswered PAR-Q is filled with no and Ok is refused once, so that the answers are seen;
    // the next Ok passes.
    if (parQVazio()) {
        parQPadrao();
        return recusa(nullptr, Traduz(QStringLiteral("Dê atenção ao Par-Q! Ele existe para a sua segurança.")),
                      Traduz(QStringLiteral("Atenção")), MB_ICONINFORMATION);
    }

    // Only in state 10 of the main form and for the skinfold method.
    if (pFrmPrincipal && pFrmPrincipal->Estado == 10 &&
        comp->FieldByName(QStringLiteral("MetodoUsado"))->AsString() == kDobrasCutaneas)
        formulasPadrao();

    // A history item refused here keeps the form open with everything else still to write.
    TTable* historico = dm->pTableHistMedicoCadast;
    if (EmEdicao(historico) && !guarda(historico, __LINE__, [historico] { historico->Post(); }))
        return false;

    // With changes every row in edit is posted and the evaluation marked changed; without them the
    // edits are cancelled and the rows stay as they were.
    if (AnamneseAlterada) {
        for (TTable* t : {anamnese, comp, exames})
            if (EmEdicao(t) && !guarda(t, __LINE__, [t] { t->Post(); }))
                return false;
        dm->AvaliacaoAlterada = true;
        AnamneseAlterada = false;
    } else {
        if (anamnese->State() == TDataSetState::dsEdit && !guarda(anamnese, __LINE__, [anamnese] { anamnese->Cancel(); }))
            return false;
        for (TTable* t : {comp, exames})
            if (EmEdicao(t) && !guarda(t, __LINE__, [t] { t->Cancel(); }))
                return false;
    }
    return true;
}

void TpFrmAnamnese::pBotaoOKClick()
{
    // The dialog stays open whenever validation refused or a write failed.
    if (ValidaAnamnese())
        done(mrOk);
}
