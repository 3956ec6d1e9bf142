// The settings dialog's exercise-test page: the protocols of one ergometer at a time with their
// stages, the default protocol of each ergometer, each protocol's VO2 formula, the test options,
// and the page of the ventilatory-threshold search zones.
#include "frmDialogoConfigGerais.h"
#include "ui_frmDialogoConfigGerais.h"

#include "frmDialogoConfigGeraisInterno.h"

#include "Application.h"
#include "DBGridZAV.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "FrmInfoFormulasVO2.h"
#include "MessageService.h"
#include "Tconfiguracao.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

using namespace configgerais;

namespace {

// Compared with the text TipoDeProtocolo returns for a protocol kind.
const QString kRampa = QStringLiteral("Rampa");
// A null FormulaVO2 shows this item. Choosing it in pComboBoxFormulaVO2Change clears the field
// again.
constexpr int kFormulaPeloNome = 8; // "--- DE ACORDO COM O NOME DO PROTOCOLO ---"

// Appends a row and puts the grid's first cell of it current before the grid takes the focus: a
// grid that gets the focus with no current cell would go to its first row and post the new one.
void acrescentaLinha(TTable* t, TDBGridZAV* g, int linhaDoFonte)
{
    // When Guarda reports false, the grid's current cell and focus are left alone.
    if (!Guarda(t, linhaDoFonte, [t] { t->Append(); }))
        return;
    // While the new row is being inserted, it is taken as the model's last row. Otherwise the row
    // comes from RecNo, treated as one-based. std::max turns the -1 of an empty model into row 0.
    const int linha = t->State() == TDataSetState::dsInsert ? g->model()->rowCount() - 1 : t->RecNo() - 1;
    g->setCurrentIndex(g->model()->index(std::max(0, linha), 0));
    g->setFocus();
}

bool ehRampa(const QString& tipo)
{
    return pDataModule && pDataModule->TipoDeProtocolo(tipo) == kRampa;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

void TpFrmDialogoConfigGerais::ligaEsforco()
{
    // Both name grids share the protocol source and all four stage grids share the stage source.
    // Both sources are null without a data module.
    TpDataModule* d = pDataModule;
    TDataSource* protocolos = d ? d->pDataSourceProtocolosVO2 : nullptr;
    TDataSource* estagios = d ? d->pDataSourceEstagiosVO2 : nullptr;
    for (TDBGridZAV* g : {ui->pDBGridNomesProtocolosEsteira, ui->pDBGridNomesProtocolosBicicleta})
        g->SetDataSource(protocolos);
    for (TDBGridZAV* g : {ui->pDBGridProtocoloEsteira, ui->pDBGridProtocoloEsteiraRampa, ui->pDBGridProtocoloBicicleta,
                          ui->pDBGridProtocoloBicicletaRampa})
        g->SetDataSource(estagios);
    // Each edit is bound to one field of the current protocol. Their textChanged signals are used
    // as notices that the current protocol row moved or changed.
    const std::pair<TDBEdit*, const char*> verificacoes[] = {
        {ui->pDBEditVerificacaoNome, "Nome"},
        {ui->pDBEditVerificacaoTipo, "Tipo"},
        {ui->pDBEditVerificacaoTipoVelocidade, "Tipo_Velocidade"},
        {ui->DBEdit1, "Numero"},
    };
    for (const auto& [edit, campo] : verificacoes) {
        edit->SetDataSource(protocolos);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    connect(ui->pDBEditVerificacaoNome, &QLineEdit::textChanged, this, &TpFrmDialogoConfigGerais::pDBEditVerificacaoNomeChange);
    connect(ui->pDBEditVerificacaoTipo, &QLineEdit::textChanged, this, &TpFrmDialogoConfigGerais::pDBEditVerificacaoTipoChange);
    connect(ui->pDBEditVerificacaoTipoVelocidade, &QLineEdit::textChanged, this,
            &TpFrmDialogoConfigGerais::pDBEditVerificacaoTipoVelocidadeChange);
    connect(ui->DBEdit1, &QLineEdit::textChanged, this, &TpFrmDialogoConfigGerais::DBEdit1Change);
    // The commands follow the rows, whatever moved or changed them.
    if (protocolos && estagios) {
        for (TDataSource* s : {protocolos, estagios}) {
            connect(s, &TDataSource::dataChanged, this, [this](TField*) { AtualizaBotoesProtocolo(); });
            connect(s, &TDataSource::stateChanged, this, &TpFrmDialogoConfigGerais::AtualizaBotoesProtocolo);
            connect(s, &TDataSource::scrolled, this, &TpFrmDialogoConfigGerais::AtualizaBotoesProtocolo);
        }
    }

    // Passed as a function rather than a ready list, so the delegate obtains the translated texts
    // whenever it calls it.
    const auto tipos = [] { return QStringList{Traduz(QStringLiteral("Submáximo")), Traduz(QStringLiteral("Máximo"))}; };
    for (TDBGridZAV* g : {ui->pDBGridNomesProtocolosEsteira, ui->pDBGridNomesProtocolosBicicleta})
        g->setItemDelegateForColumn(1, new TDelegadoLista(g, tipos));
    // Column 2 exists only in the treadmill name grid, for the speed unit.
    ui->pDBGridNomesProtocolosEsteira->setItemDelegateForColumn(
        2, new TDelegadoLista(ui->pDBGridNomesProtocolosEsteira, [] { return QStringList{QStringLiteral("mph"), QStringLiteral("km/h")}; }));

    // The six grids edit in place; leaving one writes its row, or keeps the user there when the
    // row is refused. The grids' own write on leaving is replaced by this one.
    for (TDBGridZAV* g : {ui->pDBGridNomesProtocolosEsteira, ui->pDBGridNomesProtocolosBicicleta, ui->pDBGridProtocoloEsteira,
                          ui->pDBGridProtocoloEsteiraRampa, ui->pDBGridProtocoloBicicleta, ui->pDBGridProtocoloBicicletaRampa}) {
        g->setEditTriggers(kEdicaoNaGrade);
        g->setTabKeyNavigation(true);
        g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        g->installEventFilter(this);
        // Removes every connection from qApp's focusChanged to this grid, whatever its slot.
        disconnect(qApp, &QApplication::focusChanged, g, nullptr);
        // Enter in a cell editor writes the row.
        connect(g->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, g](QWidget*, QAbstractItemDelegate::EndEditHint h) {
            // SubmitModelCache is the hint a delegate gives when the editor is committed with
            // Enter. Other hints, such as Tab or Escape, leave the row unposted.
            if (h == QAbstractItemDelegate::SubmitModelCache)
                if (TDataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr; EmEdicao(ds))
                    Guarda(ds, __LINE__, [ds] { ds->Post(); });
        });
    }
    // For each grid that the focus left for a widget outside it, a row still being edited is
    // posted. Nothing is done while closing, when the focus goes to no widget, or when it goes to
    // Cancel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        for (TDBGridZAV* g : {ui->pDBGridNomesProtocolosEsteira, ui->pDBGridNomesProtocolosBicicleta, ui->pDBGridProtocoloEsteira,
                              ui->pDBGridProtocoloEsteiraRampa, ui->pDBGridProtocoloBicicleta, ui->pDBGridProtocoloBicicletaRampa}) {
            const auto dentro = [g](QWidget* w) { return w && (w == g || g->isAncestorOf(w)); };
            if (!dentro(antes) || dentro(agora) || !agora || m_fechando)
                continue;
            TDataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            if (!EmEdicao(ds))
                continue;
            // Cancel and the close box drop the row instead.
            if (agora == ui->pBotaoCancelar)
                continue;
            // A refused post that leaves the row in edit gives the focus back to the grid. This is
            // deferred by a zero timer so that it runs after the current focus change has
            // finished.
            if (!Guarda(ds, __LINE__, [ds] { ds->Post(); }) && EmEdicao(ds))
                QTimer::singleShot(0, g, [g] { g->setFocus(); });
        }
    });

    // Changes made while m_preenchendo is set do not run the handler, so filling the list does not
    // refilter the protocols.
    connect(ui->pComboBoxErgometro, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            pComboBoxErgometroChange();
    });
    connect(ui->pBotaoAdicionaProtocolo, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoAdicionaProtocoloClick);
    connect(ui->pBotaoApagaProtocolo, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoApagaProtocoloClick);
    connect(ui->pBotaoDefineProtocoloDefault, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoDefineProtocoloDefaultClick);
    connect(ui->Button3, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::Button3Click);
    connect(ui->pBotaoAdicionaEstagio, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoAdicionaEstagioClick);
    connect(ui->pBotaoApagaEstagio, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoApagaEstagioClick);
    connect(ui->pComboBoxFormulaVO2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_preenchendo)
            pComboBoxFormulaVO2Change();
    });
    connect(ui->ToolbarButton971, &QToolButton::clicked, this, &TpFrmDialogoConfigGerais::ToolbarButton971Click);
    for (QRadioButton* b : {ui->pRadioCooper, ui->pRadioAHA, ui->pRadioLA, ui->pRadioScore})
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioAptCardioClick);
    for (QRadioButton* b : {ui->pRadioFCMaxima, ui->pRadioReserva, ui->pRadioFCLimiar})
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioZonasClick);
    for (QRadioButton* b : {ui->pRadioEstagiosTodos, ui->pRadioEstagiosRegistrados})
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRadioEstagiosClick);
    // The calibration edit parses its value on focus out and on Enter, through filtroEsforco.
    ui->pMaskEditCalVE->installEventFilter(this);
    // The six zone edits accept digits only and mark the zones as changed when they lose focus.
    for (QLineEdit* e : {ui->pEdSedentaryLeft, ui->pEdSedentaryRight, ui->pEdActiveLeft, ui->pEdActiveRight, ui->pEdAthletLeft,
                         ui->pEdAthletRight})
        e->installEventFilter(this);
}

// The two name grids and the bicycle stage grids are laid here. The treadmill stage grids get
// their titles from tituloDaVelocidade, which depends on the current protocol.
void TpFrmDialogoConfigGerais::traduzEsforco()
{
    // Titles built here follow the language.
    ui->pDBGridNomesProtocolosEsteira->SetColunas({{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 150},
                                                   {QStringLiteral("Tipo"), Traduz(QStringLiteral("Tipo")), 80},
                                                   {QStringLiteral("Tipo_Velocidade"), Traduz(QStringLiteral("Velocidade")), 70}});
    ui->pDBGridNomesProtocolosBicicleta->SetColunas(
        {{QStringLiteral("Nome"), Traduz(QStringLiteral("Nome")), 150}, {QStringLiteral("Tipo"), Traduz(QStringLiteral("Tipo")), 80}});
    ui->pDBGridProtocoloBicicleta->SetColunas(
        {{QStringLiteral("Tempo"), Traduz(QStringLiteral("Tempo")), 60}, {QStringLiteral("Velocidade"), Traduz(QStringLiteral("Carga (W)")), 80}});
    ui->pDBGridProtocoloBicicletaRampa->SetColunas({{QStringLiteral("Velocidade"), Traduz(QStringLiteral("Carga Ini (W)")), 80},
                                                    {QStringLiteral("Tempo"), Traduz(QStringLiteral("Tempo Reg")), 70},
                                                    {QStringLiteral("TempoRampaProva"), Traduz(QStringLiteral("Tempo Prova")), 70}});
    tituloDaVelocidade();
    ConfiguraTituloDoGrupo();
}

// ---------------------------------------------------------------------------------------------
// Show and zones

void TpFrmDialogoConfigGerais::mostraEsforco()
{
    TConfiguracao* c = pConfiguracao;
    // A TipoErgometro of 1 selects the bicycle and any other value selects the treadmill.
    ui->pComboBoxErgometro->setCurrentIndex(c->TipoErgometro == 1 ? 1 : 0);
    {
        // The change handler runs once, here, whatever the list showed before.
        QScopedValueRollback<bool> livre(m_preenchendo, false);
        pComboBoxErgometroChange();
    }
    // Synchronises the formula list with the current protocol's stored formula.
    DBEdit1Change();
    // Any value other than 0, 1 or 2 shows the Score choice, as does 3.
    switch (c->TipoClassAptCardio) {
    case 0: ui->pRadioCooper->setChecked(true); break;
    case 1: ui->pRadioAHA->setChecked(true); break;
    case 2: ui->pRadioLA->setChecked(true); break;
    default: ui->pRadioScore->setChecked(true); break;
    }
    switch (c->FormaDetZonaTrein) {
    case 0: ui->pRadioFCMaxima->setChecked(true); break;
    case 1: ui->pRadioReserva->setChecked(true); break;
    default: ui->pRadioFCLimiar->setChecked(true); break;
    }
    (c->VerEstagios == 0 ? ui->pRadioEstagiosTodos : ui->pRadioEstagiosRegistrados)->setChecked(true);
    // Shown with two decimals. Clearing the modified flag stops the next focus out from parsing
    // the value again.
    ui->pMaskEditCalVE->setText(FormatFloat(QStringLiteral("0.00"), c->CalVE));
    ui->pMaskEditCalVE->setModified(false);
}

void TpFrmDialogoConfigGerais::mostraZonas()
{
    TConfiguracao* c = pConfiguracao;
    const std::pair<QLineEdit*, int> zonas[] = {{ui->pEdSedentaryLeft, c->SedentaryLeft}, {ui->pEdSedentaryRight, c->SedentaryRight},
                                                {ui->pEdActiveLeft, c->ActiveLeft},       {ui->pEdActiveRight, c->ActiveRight},
                                                {ui->pEdAthletLeft, c->AthletLeft},       {ui->pEdAthletRight, c->AthletRight}};
    for (const auto& [e, v] : zonas)
        e->setText(QString::number(v));
}

// Matches by pointer against the six zone edits only.
bool TpFrmDialogoConfigGerais::ehZona(const QObject* o) const
{
    for (const QLineEdit* e : {ui->pEdSedentaryLeft, ui->pEdSedentaryRight, ui->pEdActiveLeft, ui->pEdActiveRight, ui->pEdAthletLeft,
                               ui->pEdAthletRight})
        if (o == e)
            return true;
    return false;
}

// Runs only after some zone edit has lost focus. The first edit whose text is not an integer, for
// example an empty one, is shown on its tab with the focus set.
bool TpFrmDialogoConfigGerais::zonasValidas()
{
    if (!ZonaAlterada)
        return true;
    // An empty zone is refused with the dialog kept open: a percentage has to be there.
    for (QLineEdit* e : {ui->pEdSedentaryLeft, ui->pEdSedentaryRight, ui->pEdActiveLeft, ui->pEdActiveRight, ui->pEdAthletLeft,
                         ui->pEdAthletRight}) {
        bool ok = false;
        e->text().toInt(&ok);
        if (!ok) {
            Mensagem(Traduz(QStringLiteral("Valor inválido")), Traduz(QStringLiteral("Erro!")), MB_OK | MB_ICONERROR);
            ui->pPageControlConfig->setCurrentWidget(ui->TabSheet11);
            e->setFocus();
            return false;
        }
    }
    return true;
}

// An unparsable text becomes 0 through toInt.
void TpFrmDialogoConfigGerais::leZonas()
{
    TConfiguracao* c = pConfiguracao;
    c->SedentaryLeft = ui->pEdSedentaryLeft->text().toInt();
    c->SedentaryRight = ui->pEdSedentaryRight->text().toInt();
    c->ActiveLeft = ui->pEdActiveLeft->text().toInt();
    c->ActiveRight = ui->pEdActiveRight->text().toInt();
    c->AthletLeft = ui->pEdAthletLeft->text().toInt();
    c->AthletRight = ui->pEdAthletRight->text().toInt();
}

bool TpFrmDialogoConfigGerais::filtroEsforco(QObject* watched, QEvent* e)
{
    if (watched == ui->pMaskEditCalVE) {
        // The parse result is ignored here, so a refused value keeps its text and its modified
        // flag.
        if (e->type() == QEvent::FocusOut && !m_fechando) {
            pMaskEditCalVEExit();
        } else if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Enter is always consumed. The text is selected only when the value was accepted.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (pMaskEditCalVEExit())
                    ui->pMaskEditCalVE->selectAll();
                return true;
            }
        }
        return false;
    }
    if (ehZona(watched)) {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // Digits only; Backspace and the moving keys carry no printable text.
            if (t.size() == 1 && t[0].isPrint() && !(t[0] >= u'0' && t[0] <= u'9'))
                return true;
        } else if (e->type() == QEvent::FocusOut) {
            // Set on every focus out, even when the text did not change.
            ZonaAlterada = true;
        }
        return false;
    }
    auto* grade = qobject_cast<TDBGridZAV*>(watched);
    if (!grade || e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    TDataSet* ds = grade->DataSource() ? grade->DataSource()->DataSet() : nullptr;
    // Enter is consumed so the grid does not move to another cell. It posts the row only when the
    // row is being edited.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (EmEdicao(ds))
            Guarda(ds, __LINE__, [ds] { ds->Post(); });
        return true;
    }
    // The kind and the speed unit are chosen from their lists only.
    const QString t = k->text();
    // Printable keys are blocked only in the Tipo and Tipo_Velocidade columns of the two name
    // grids. Those values come from the delegates' lists.
    if (t.size() == 1 && t[0].isPrint()) {
        TField* f = grade->CampoDaColuna(grade->currentIndex().column());
        if (f && (grade == ui->pDBGridNomesProtocolosEsteira || grade == ui->pDBGridNomesProtocolosBicicleta) &&
            (f->FieldName() == QLatin1String("Tipo") || f->FieldName() == QLatin1String("Tipo_Velocidade")))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Grids of the chosen ergometer

TDBGridZAV* TpFrmDialogoConfigGerais::gradeDeProtocolos() const
{
    // Index 1 of the ergometer list is the bicycle. Every other index means the treadmill.
    return ui->pComboBoxErgometro->currentIndex() == 1 ? ui->pDBGridNomesProtocolosBicicleta : ui->pDBGridNomesProtocolosEsteira;
}

TDBGridZAV* TpFrmDialogoConfigGerais::gradeDeEstagios() const
{
    // A missing, inactive or empty protocol table counts as non-ramp. In that case the plain stage
    // grid of the current ergometer is chosen.
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    const bool rampa = p && p->Active() && !p->IsEmpty() && ehRampa(p->FieldByName(QStringLiteral("Tipo"))->AsString());
    if (ui->pComboBoxErgometro->currentIndex() == 1)
        return rampa ? ui->pDBGridProtocoloBicicletaRampa : ui->pDBGridProtocoloBicicleta;
    return rampa ? ui->pDBGridProtocoloEsteiraRampa : ui->pDBGridProtocoloEsteira;
}

int& TpFrmDialogoConfigGerais::protocoloPadrao() const
{
    // Returns a reference into the configuration, so assigning to the call changes the current
    // ergometer's default protocol number. pConfiguracao must not be null.
    return ui->pComboBoxErgometro->currentIndex() == 1 ? pConfiguracao->NumProtocoloAtivoBicicleta
                                                       : pConfiguracao->NumProtocoloAtivoEsteira;
}

// Exactly one of the four stage grids is left visible, the one gradeDeStagios picks.
void TpFrmDialogoConfigGerais::escolheGradeDeEstagios()
{
    TDBGridZAV* visivel = gradeDeEstagios();
    for (TDBGridZAV* g : {ui->pDBGridProtocoloEsteira, ui->pDBGridProtocoloEsteiraRampa, ui->pDBGridProtocoloBicicleta,
                          ui->pDBGridProtocoloBicicletaRampa})
        g->setVisible(g == visivel);
}

void TpFrmDialogoConfigGerais::ConfiguraTituloDoGrupo()
{
    ui->pGroupBoxTabelaNomesProtocolos->setTitle(ui->pComboBoxErgometro->currentIndex() == 1
                                                     ? Traduz(QStringLiteral("Protocolos Disponíveis (Cicloergômetro)"))
                                                     : Traduz(QStringLiteral("Protocolos Disponíveis (Esteira Rolante)")));
}

void TpFrmDialogoConfigGerais::tituloDaVelocidade()
{
    // The treadmill's speed column names the protocol's unit. Columns are laid again only when a
    // title changes, so that a cell being edited is left alone.
    const auto poe = [](TDBGridZAV* g, const QList<TColunaGrid>& colunas) {
        // Two column lists count as equal only when the column count and every header text match
        // in order.
        bool iguais = g->ColumnCount() == colunas.size();
        for (int c = 0; iguais && c < colunas.size(); ++c)
            iguais = g->model()->headerData(c, Qt::Horizontal).toString() == colunas[c].Titulo;
        if (!iguais)
            g->SetColunas(colunas);
    };
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    const bool temProtocolo = p && p->Active() && !p->IsEmpty();
    // The stored unit is passed through Traduz before it goes into the title.
    const QString u = temProtocolo ? Traduz(p->FieldByName(QStringLiteral("Tipo_Velocidade"))->AsString()) : QString();
    const bool rampa = temProtocolo && ehRampa(p->FieldByName(QStringLiteral("Tipo"))->AsString());
    QString velocidadeRampa = Traduz(QStringLiteral("Vel Ini (km/h)"));
    QString velocidade = Traduz(QStringLiteral("Velocidade (mph)"));
    // Example: a non-ramp treadmill protocol in km/h gives "Velocidade (km/h)" in the plain grid
    // and leaves the ramp grid as it is. With no protocol, both grids get the short generic
    // titles.
    if (!temProtocolo) {
        velocidadeRampa = Traduz(QStringLiteral("Ve Ini"));
        velocidade = Traduz(QStringLiteral("Velocidade"));
    } else if (rampa) {
        velocidadeRampa = Traduz(QStringLiteral("Vel Ini (")) + u + QStringLiteral(")");
    } else {
        velocidade = Traduz(QStringLiteral("Velocidade (")) + u + QStringLiteral(")");
    }
    // With no protocol, both treadmill grids are laid. Otherwise only the grid that the current
    // kind shows is laid.
    if (!temProtocolo || rampa)
        poe(ui->pDBGridProtocoloEsteiraRampa, {{QStringLiteral("Velocidade"), velocidadeRampa, 90},
                                               {QStringLiteral("Elevacao"), Traduz(QStringLiteral("El Ini (%)")), 70},
                                               {QStringLiteral("Tempo"), Traduz(QStringLiteral("Tempo Reg")), 70},
                                               {QStringLiteral("TempoRampaProva"), Traduz(QStringLiteral("Tempo Prova")), 70}});
    if (!temProtocolo || !rampa)
        poe(ui->pDBGridProtocoloEsteira, {{QStringLiteral("Tempo"), Traduz(QStringLiteral("Tempo")), 60},
                                          {QStringLiteral("Velocidade"), velocidade, 100},
                                          {QStringLiteral("Elevacao"), Traduz(QStringLiteral("Elevação (%)")), 80}});
}

// Shows the name of the current ergometer's default protocol. A number no longer found becomes -1
// and the name box is cleared.
void TpFrmDialogoConfigGerais::mostraProtocoloPadrao()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !p->Active() || !pConfiguracao)
        return;
    const QVariant nome = p->Lookup(QStringLiteral("Numero"), {protocoloPadrao()}, QStringLiteral("Nome"));
    if (nome.isValid() && !nome.isNull()) {
        ui->pEditProtocoloPadrao->setText(nome.toString());
    } else {
        protocoloPadrao() = -1;
        ui->pEditProtocoloPadrao->clear();
    }
}

void TpFrmDialogoConfigGerais::pComboBoxErgometroChange()
{
    TpDataModule* d = pDataModule;
    TConfiguracao* c = pConfiguracao;
    if (!d || !c)
        return;
    // The stored ergometer follows the list at once, before the protocols are filtered.
    const short ergometro = ui->pComboBoxErgometro->currentIndex() == 1 ? 1 : 0;
    c->TipoErgometro = ergometro;
    // Filtering, grid set-up and the choice of the default row run under one Guarda. The refreshes
    // below run even when that fails.
    Guarda(d->pTableProtocolosVO2, __LINE__, [&] {
        d->FiltraProtocolos(ergometro);
        ConfiguraGradesProtocolo();
        d->SelecionaProtocolo(ergometro, ergometro == 1 ? c->NumProtocoloAtivoBicicleta : c->NumProtocoloAtivoEsteira, QString());
    });
    mostraProtocoloPadrao();
    escolheGradeDeEstagios();
    tituloDaVelocidade();
    DBEdit1Change();
    AtualizaBotoesProtocolo();
}

// Shows the name and stage grids of the chosen ergometer. The speed field's display format also
// becomes a whole number for the bicycle's load, or one decimal for the treadmill.
void TpFrmDialogoConfigGerais::ConfiguraGradesProtocolo()
{
    TpDataModule* d = pDataModule;
    const bool bicicleta = ui->pComboBoxErgometro->currentIndex() == 1;
    escolheGradeDeEstagios();
    ui->pDBGridNomesProtocolosBicicleta->setVisible(bicicleta);
    ui->pDBGridNomesProtocolosEsteira->setVisible(!bicicleta);
    ConfiguraTituloDoGrupo();
    if (d && d->pTableEstagiosVO2->Active())
        if (TField* v = d->pTableEstagiosVO2->FindField(QStringLiteral("Velocidade")))
            v->SetDisplayFormat(bicicleta ? QStringLiteral("###0") : QStringLiteral("#0.0"));
    mostraProtocoloPadrao();
}

// Following the current protocol.

void TpFrmDialogoConfigGerais::pDBEditVerificacaoNomeChange()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !p->Active() || p->IsEmpty() || !pConfiguracao)
        return;
    escolheGradeDeEstagios();
    // The default name box follows a rename only in browse state, so it shows names that are
    // already stored, not text being typed.
    if (p->FieldByName(QStringLiteral("Numero"))->AsInteger() == protocoloPadrao() && p->State() == TDataSetState::dsBrowse)
        ui->pEditProtocoloPadrao->setText(p->FieldByName(QStringLiteral("Nome"))->AsString());
    tituloDaVelocidade();
    AtualizaBotoesProtocolo();
}

void TpFrmDialogoConfigGerais::pDBEditVerificacaoTipoChange()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !p->Active() || p->IsEmpty())
        return;
    escolheGradeDeEstagios();
    tituloDaVelocidade();
    AtualizaBotoesProtocolo();
}

void TpFrmDialogoConfigGerais::pDBEditVerificacaoTipoVelocidadeChange()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    // Bicycle stage grids have no speed unit in their titles, so nothing is redone for them.
    if (!p || !p->Active() || p->IsEmpty() || ui->pComboBoxErgometro->currentIndex() == 1)
        return;
    tituloDaVelocidade();
}

// Shows the current protocol's formula. A null value or an index outside the list shows item 8.
// m_preenchendo is set so that the list's change handler does not write the value back.
void TpFrmDialogoConfigGerais::DBEdit1Change()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !p->Active() || p->IsEmpty())
        return;
    TField* f = p->FieldByName(QStringLiteral("FormulaVO2"));
    const int item = f->IsNull() ? kFormulaPeloNome : f->AsInteger();
    QScopedValueRollback<bool> preenchendo(m_preenchendo, true);
    ui->pComboBoxFormulaVO2->setCurrentIndex(item >= 0 && item < ui->pComboBoxFormulaVO2->count() ? item : kFormulaPeloNome);
}

// Only the visible stage grid, and only with a protocol present, may be edited in place. The other
// three never take edits.
void TpFrmDialogoConfigGerais::AtualizaBotoesProtocolo()
{
    TpDataModule* d = pDataModule;
    if (!d || !pConfiguracao || m_fechando)
        return;
    TTable* p = d->pTableProtocolosVO2;
    TTable* e = d->pTableEstagiosVO2;
    const bool bicicleta = ui->pComboBoxErgometro->currentIndex() == 1;
    const bool temProtocolo = p->Active() && !p->IsEmpty();
    TDBGridZAV* estagios = gradeDeEstagios();
    const bool rampa = temProtocolo && ehRampa(p->FieldByName(QStringLiteral("Tipo"))->AsString());
    for (TDBGridZAV* g : {ui->pDBGridProtocoloEsteira, ui->pDBGridProtocoloEsteiraRampa, ui->pDBGridProtocoloBicicleta,
                          ui->pDBGridProtocoloBicicletaRampa})
        g->setEditTriggers(g == estagios && temProtocolo ? kEdicaoNaGrade : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
    // While a protocol is being inserted, its stages are treated as absent.
    const bool temEstagios = temProtocolo && e->Active() && !e->IsEmpty() && p->State() != TDataSetState::dsInsert;
    ui->pBotaoApagaProtocolo->setEnabled(temProtocolo);
    ui->pBotaoDefineProtocoloDefault->setEnabled(temProtocolo);
    ui->pBotaoApagaEstagio->setEnabled(temEstagios);
    // A ramp protocol has one stage.
    ui->pBotaoAdicionaEstagio->setEnabled(temProtocolo && !(rampa && temEstagios));
    // With no protocol left, the default becomes -1 and its name is cleared. The treadmill titles
    // go back to their generic form.
    if (!temProtocolo) {
        protocoloPadrao() = -1;
        ui->pEditProtocoloPadrao->clear();
        if (!bicicleta)
            tituloDaVelocidade();
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void TpFrmDialogoConfigGerais::pBotaoAdicionaProtocoloClick()
{
    if (pDataModule)
        acrescentaLinha(pDataModule->pTableProtocolosVO2, gradeDeProtocolos(), __LINE__);
}

// Three cases. A row being inserted is cancelled after a question. A row being edited has its
// edits cancelled and is deleted after a question. A browsed row is deleted with no question asked
// here.
void TpFrmDialogoConfigGerais::pBotaoApagaProtocoloClick()
{
    TpDataModule* d = pDataModule;
    TConfiguracao* c = pConfiguracao;
    if (!d || !c)
        return;
    TTable* p = d->pTableProtocolosVO2;
    TTable* e = d->pTableEstagiosVO2;
    if (!p->Active() || (p->IsEmpty() && p->State() == TDataSetState::dsBrowse))
        return;
    if (p->State() == TDataSetState::dsInsert) {
        // A row never written: it goes with no trace.
        if (Mensagem(Traduz(QStringLiteral("Deseja deletar este protocolo e todos os seus estágios?")), Atencao(), MB_YESNO) != mrYes)
            return;
        Guarda(p, __LINE__, [p] { p->Cancel(); });
    } else if (p->State() == TDataSetState::dsEdit) {
        // A stored protocol being edited is deleted with its stages, as the question says.
        if (Mensagem(Traduz(QStringLiteral("Deseja deletar este protocolo e todos os seus estágios?")), Atencao(), MB_YESNO) != mrYes)
            return;
        // ConfirmaExclusaoProtocolo is held false only while Cancel and Delete run, then restored
        // whether or not they succeeded.
        const bool confirma = d->ConfirmaExclusaoProtocolo;
        d->ConfirmaExclusaoProtocolo = false;
        const bool ok = Guarda(p, __LINE__, [p] {
            p->Cancel();
            p->Delete();
        });
        d->ConfirmaExclusaoProtocolo = confirma;
        if (!ok)
            return;
    } else if (!Guarda(p, __LINE__, [p] { p->Delete(); })) {
        return;
    }
    // The ergometer's default protocol may have gone with it.
    p->DisableControls();
    e->DisableControls();
    QString aviso;
    if (p->IsEmpty()) {
        aviso = Traduz(QStringLiteral("Não há nenhum Protocolo Ativo no momento!"));
        protocoloPadrao() = -1;
        ui->pEditProtocoloPadrao->clear();
    } else {
        // Example: deleting default protocol 3 while other rows remain. The lookup finds nothing,
        // so the current row's number becomes the default and the user is told its name.
        const QVariant nome = p->Lookup(QStringLiteral("Numero"), {protocoloPadrao()}, QStringLiteral("Nome"));
        if (!nome.isValid() || nome.isNull()) {
            protocoloPadrao() = p->FieldByName(QStringLiteral("Numero"))->AsInteger();
            ui->pEditProtocoloPadrao->setText(p->FieldByName(QStringLiteral("Nome"))->AsString());
            aviso = Traduz(QStringLiteral("O novo Protocolo Ativo é ")) + p->FieldByName(QStringLiteral("Nome"))->AsString() + QStringLiteral(".");
        }
    }
    // Both tables are refreshed under one Guarda. A failure there still re-enables the controls
    // below.
    Guarda(p, __LINE__, [p, e] {
        p->Refresh();
        e->Refresh();
    });
    e->EnableControls();
    p->EnableControls();
    if (!aviso.isEmpty())
        Mensagem(aviso, Atencao(), MB_OK);
    AtualizaBotoesProtocolo();
}

// A pending edit is posted first, and a refused post leaves the default unchanged. With no rows,
// the default becomes -1.
void TpFrmDialogoConfigGerais::pBotaoDefineProtocoloDefaultClick()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !pConfiguracao)
        return;
    if (p->Active() && !p->IsEmpty()) {
        if (EmEdicao(p) && !Guarda(p, __LINE__, [p] { p->Post(); }))
            return;
        protocoloPadrao() = p->FieldByName(QStringLiteral("Numero"))->AsInteger();
        ui->pEditProtocoloPadrao->setText(p->FieldByName(QStringLiteral("Nome"))->AsString());
    } else {
        protocoloPadrao() = -1;
        ui->pEditProtocoloPadrao->clear();
    }
}

void TpFrmDialogoConfigGerais::Button3Click()
{
    TpDataModule* d = pDataModule;
    if (!d || !pConfiguracao)
        return;
    const short ergometro = ui->pComboBoxErgometro->currentIndex() == 1 ? 1 : 0;
    const QString pergunta = Traduz(QStringLiteral("Deseja realmente restaurar a configuração de fábrica\n")) +
        (ergometro == 1 ? Traduz(QStringLiteral("para os protocolos de Bicicleta?")) : Traduz(QStringLiteral("para os protocolos de Esteira?")));
    // MB_DEFBUTTON2 makes No the default answer.
    if (Mensagem(pergunta, Atencao(), MB_YESNO | MB_DEFBUTTON2) != mrYes)
        return;
    Guarda(d->pTableProtocolosVO2, __LINE__, [&] {
        // Pending edits are dropped, stages first and then protocols, before the stock protocols
        // of this ergometer are copied in.
        if (EmEdicao(d->pTableEstagiosVO2))
            d->pTableEstagiosVO2->Cancel();
        if (EmEdicao(d->pTableProtocolosVO2))
            d->pTableProtocolosVO2->Cancel();
        d->CopiaProtocolosPadrao(ergometro);
        d->SelecionaProtocolo(ergometro, -1, QString());
    });
    mostraProtocoloPadrao();
    escolheGradeDeEstagios();
    DBEdit1Change();
    AtualizaBotoesProtocolo();
}

void TpFrmDialogoConfigGerais::pBotaoAdicionaEstagioClick()
{
    if (pDataModule)
        acrescentaLinha(pDataModule->pTableEstagiosVO2, gradeDeEstagios(), __LINE__);
}

// Deletes with no question. A stage still being inserted is cancelled instead, and an empty table
// is left alone.
void TpFrmDialogoConfigGerais::pBotaoApagaEstagioClick()
{
    TTable* e = pDataModule ? pDataModule->pTableEstagiosVO2 : nullptr;
    if (!e || !e->Active())
        return;
    Guarda(e, __LINE__, [e] {
        if (e->State() == TDataSetState::dsInsert)
            e->Cancel();
        else if (!e->IsEmpty())
            e->Delete();
    });
    AtualizaBotoesProtocolo();
}

// Puts the protocol in edit if needed, writes the chosen formula and posts it. Item 8 or no
// selection stores null. A failure re-reads the stored formula into the list.
void TpFrmDialogoConfigGerais::pComboBoxFormulaVO2Change()
{
    TTable* p = pDataModule ? pDataModule->pTableProtocolosVO2 : nullptr;
    if (!p || !p->Active() || p->IsEmpty())
        return;
    const int item = ui->pComboBoxFormulaVO2->currentIndex();
    const bool ok = Guarda(p, __LINE__, [p, item] {
        if (!EmEdicao(p))
            p->Edit();
        TField* f = p->FieldByName(QStringLiteral("FormulaVO2"));
        if (item == kFormulaPeloNome || item < 0)
            f->Clear();
        else
            f->SetAsInteger(item);
        p->Post();
    });
    if (!ok)
        DBEdit1Change();
}

void TpFrmDialogoConfigGerais::ToolbarButton971Click()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    // The form is deleted by the unique_ptr when this method returns.
    pFrmInfoFormulasVO2 = new TpFrmInfoFormulasVO2(this);
    std::unique_ptr<TpFrmInfoFormulasVO2> form(pFrmInfoFormulasVO2);
    // The information form opens on the page of the formula currently chosen in the list.
    form->MostraPaginaDaFormula(ui->pComboBoxFormulaVO2->currentIndex());
    form->AjustarFatores(c->FatorCorrecao1, c->FatorCorrecao2);
    MessageService::Exec(form.get());
    if (form->FatoresAlterados) {
        // Each factor that reads as a number is taken; the application tells of one that does not.
        try {
            // The two assignments run in order. If Fator2 throws, FatorCorrecao1 already holds its
            // new value. If Fator1 throws, neither factor changes.
            c->FatorCorrecao1 = float(form->Fator1());
            c->FatorCorrecao2 = float(form->Fator2());
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->HandleException(this, e);
        }
    }
}

// Test options.

void TpFrmDialogoConfigGerais::pRadioAptCardioClick()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    // Maps the checked button to 0 to 3. The value is written only when it differs from the stored
    // one.
    const int v = ui->pRadioCooper->isChecked() ? 0 : ui->pRadioAHA->isChecked() ? 1 : ui->pRadioLA->isChecked() ? 2 : 3;
    if (v != c->TipoClassAptCardio)
        c->TipoClassAptCardio = v;
}

void TpFrmDialogoConfigGerais::pRadioZonasClick()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    // Maps maximum heart rate to 0, reserve to 1 and threshold to 2.
    const int v = ui->pRadioFCMaxima->isChecked() ? 0 : ui->pRadioReserva->isChecked() ? 1 : 2;
    if (v != c->FormaDetZonaTrein)
        c->FormaDetZonaTrein = v;
}

void TpFrmDialogoConfigGerais::pRadioEstagiosClick()
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return;
    // All stages map to 0 and recorded stages only to 1.
    const int v = ui->pRadioEstagiosTodos->isChecked() ? 0 : 1;
    if (v != c->VerEstagios)
        c->VerEstagios = v;
}

bool TpFrmDialogoConfigGerais::pMaskEditCalVEExit()
{
    TConfiguracao* c = pConfiguracao;
    QLineEdit* e = ui->pMaskEditCalVE;
    // Returns true with no work when the text was not changed since it was last shown or accepted.
    if (!c || !e->isModified())
        return true;
    double valor = 0;
    try {
        valor = StrToFloat(e->text());
    } catch (const Exception& erro) {
        if (TApplication* app = Application())
            app->HandleException(this, erro);
        // On a parse error, CalVE and the modified flag are left as they were, so the next focus
        // out or Enter tries again.
        return false;
    }
    c->CalVE = valor;
    e->setModified(false);
    // Any accepted factor other than 1 sets MsgCorrecaoVE. Nothing here ever clears it.
    if (c->CalVE != 1)
        c->MsgCorrecaoVE = true;
    return true;
}
