// The settings dialog's frame: construction, show, activation and close with OK or Cancel, the
// page "Geral" and the body composition pages. The other pages live in frmDialogoConfigGerais*.cpp.
#include "frmDialogoConfigGerais.h"
#include "ui_frmDialogoConfigGerais.h"

#include "frmDialogoConfigGeraisInterno.h"

#include "Application.h"
#include "ArquivoSeguro.h"
#include "DialogoDeArquivo.h"
#include "ContextoImpressora.h"
#include "DBEditImp.h"
#include "DataModuleKelvanu.h"
#include "FiguraInteira.h"
#include "Formats.h"
#include "InterfaceImpressora.h"
#include "MessageService.h"
#include "RadioGroupBox.h"
#include "Tconfiguracao.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QShowEvent>

// Global handle to the most recently constructed dialog. The constructor sets it, and the
// destructor clears it only if it still points to that same instance.
TpFrmDialogoConfigGerais* pFrmDialogoConfigGerais = nullptr;

using namespace configgerais;

namespace {

// Names the system itself gives to the composition methods of its own rows.
const QStringList kNomesDoSistema = {QStringLiteral("Bioimpedancia_Tipo_Padrao"), QStringLiteral("Dobras_Cutaneas_Tipo_Padrao")};

// The largest logo accepted, in bytes.
constexpr qint64 kTamanhoMaximoLogo = 1024000;

// The font of a line of the report's letterhead.
QFont fonteDoCabecalho(const QStringList& familias, int pixels, bool negrito)
{
    QFont fonte;
    // The families are tried in order, so the later names serve as fallbacks when the first one is
    // not installed on the machine.
    fonte.setFamilies(familias);
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared helpers of the dialog's units

namespace configgerais {

// The result is the button the user chose, which callers compare with mrYes or mrOk.
int Mensagem(const QString& texto, const QString& titulo, unsigned estilo)
{
    return MessageService::Show(texto, titulo, estilo);
}

QString Atencao()
{
    // The translated title shared by the warning boxes of all the dialog's units.
    return Traduz(QStringLiteral("Atenção!"));
}

bool Guarda(QObject* tabela, int linha, const std::function<void()>& operacao)
{
    // The operation runs through GuardaOperacao, and the result comes from there. Only database
    // errors reach the lambda. Most are handed to RelataErroBanco with the table and the caller's
    // __LINE__. An engine error with code RecordChanged gets the warning below instead.
    return GuardaOperacao(nullptr, operacao, [&](const EDatabaseError& e) {
        const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
        if (!motor || motor->Code() != DbiErr::RecordChanged) {
            RelataErroBanco(e, tabela, QStringLiteral("frmDialogoConfigGerais"), linha);
            return;
        }
        // Nothing was written; the rows as stored now are shown again.
        Mensagem(Traduz(QStringLiteral("Outra estação de trabalho alterou estes dados depois que foram lidos aqui.\n"
                                       "Nada foi gravado. Confira os dados e repita a operação.")),
                 QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONWARNING);
        // After the warning, the table's pending edit is cancelled and its rows are reread. Any
        // exception from that recovery is swallowed so that it cannot escape the error handler. A
        // table that is not a TDataSet, or is not active, is left as it is.
        if (auto* t = qobject_cast<TDataSet*>(tabela)) {
            try {
                if (t->Active()) {
                    t->Cancel();
                    t->Refresh();
                }
            } catch (const Exception&) {
            }
        }
    });
}

QByteArray FiguraEscolhida(QFileDialog* Dialogo, qint64 Limite, const QString& MensagemDeGrande)
{
    // Returns empty if the file dialog is not accepted or nothing is selected. Every caller treats
    // empty bytes as "keep what is there".
    if (MessageService::Exec(Dialogo) != mrOk || Dialogo->selectedFiles().isEmpty())
        return {};
    const QString arquivo = Dialogo->selectedFiles().constFirst();
    QByteArray bytes;
    TErroDeArquivo erro;
    // The file is read with the size limit. When it is too big, the caller's own text is shown if
    // it gave one. Other failures get the generic description, except those of kind Sistema, which
    // get no message here. Every failure returns empty.
    if (!LeArquivoEscolhido(arquivo, Limite, &bytes, &erro)) {
        if (erro.Falha == TFalhaDeArquivo::GrandeDemais && !MensagemDeGrande.isEmpty())
            Mensagem(MensagemDeGrande, Atencao(), MB_OK);
        else if (erro.Falha != TFalhaDeArquivo::Sistema)
            Mensagem(DescricaoDaFalha(arquivo, erro, Traduz), Atencao(), MB_OK | MB_ICONERROR);
        return {};
    }
    // A bitmap cut short is no picture, like any other picture that does not read whole.
    if (DecodificaFigura(bytes).isNull())
        return {};
    return bytes;
}

} // namespace configgerais

// ---------------------------------------------------------------------------------------------
// Construction

TpFrmDialogoConfigGerais::TpFrmDialogoConfigGerais(QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TpFrmDialogoConfigGerais>())
{
    ui->setupUi(this);
    // The window gets a fixed-size frame and loses the "?" help button from its title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    pFrmDialogoConfigGerais = this;

    // The picker for a new logo accepts only bitmaps. The JPEG pickers serve the joint pictures on
    // the other pages.
    pOpenPictureDialog = DialogoDeArquivo(this, "pOpenPictureDialog", QStringLiteral("Bitmaps (*.bmp *.BMP)"), QFileDialog::AcceptOpen);
    pOpenPictureArticulacoes = DialogoDeArquivo(this, "pOpenPictureArticulacoes",
                                                QStringLiteral("JPEG (*.jpg *.jpeg *.JPG *.JPEG)"), QFileDialog::AcceptOpen);
    pSavePictureDialog = DialogoDeArquivo(this, "pSavePictureDialog", QStringLiteral("JPEG (*.jpg *.jpeg)"), QFileDialog::AcceptSave);
    pSavePictureDialog->setDefaultSuffix(QStringLiteral("jpg"));
    pColorDialog = new QColorDialog(this);
    pColorDialog->setObjectName(QStringLiteral("pColorDialog"));
    pColorDialog->setOption(QColorDialog::DontUseNativeDialog);
    pPopupCorPadraoTarjas = new QMenu(this);
    pPopupCorPadraoTarjas->setObjectName(QStringLiteral("pPopupCorPadraoTarjas"));
    // The context menu of the stripe colours has one entry. Its object name lets
    // IvTranslator1AfterTranslate find it again to retranslate its caption.
    QAction* recupera = pPopupCorPadraoTarjas->addAction(Traduz(QStringLiteral("Recuperar Cor Padrão")));
    recupera->setObjectName(QStringLiteral("RecuperarCorPadrao1"));
    connect(recupera, &QAction::triggered, this, &TpFrmDialogoConfigGerais::RecuperarCorPadrao1Click);

    // The data module can be absent. In that case every box is bound to a null source and the
    // table-based steps further on are skipped.
    TpDataModule* d = pDataModule;
    // Page "Geral": the clinic's row.
    TDataSource* usuario = d ? d->pDataSourceUsuario : nullptr;
    ui->pDBEditNome->SetDataSource(usuario);
    ui->pDBEditNome->SetDataField(QStringLiteral("Nome"));
    ui->pDBEditEndereco->SetDataSource(usuario);
    ui->pDBEditEndereco->SetDataField(QStringLiteral("Endereco"));
    ui->pDBEditTelefone->SetDataSource(usuario);
    ui->pDBEditTelefone->SetDataField(QStringLiteral("Telefone"));
    ui->pDBImageLogotipo->SetDataSource(usuario);
    ui->pDBImageLogotipo->SetDataField(QStringLiteral("Logotipo"));
    // The name and address boxes get the width, height, pixel font and centring of the printed
    // letterhead lines. Name: 316×29 with a 23 px bold serif. Address: 316×12 with a 9 px sans.
    AjustarCaixaImpressa(ui->pDBEditNome, 316, 29,
                         fonteDoCabecalho({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}, 23, true),
                         taCenter);
    AjustarCaixaImpressa(ui->pDBEditEndereco, 316, 12,
                         fonteDoCabecalho({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, 9, false),
                         taCenter);
    ui->pDBEditNome->setAlignment(Qt::AlignCenter);
    ui->pDBEditEndereco->setAlignment(Qt::AlignCenter);
    // The filter turns a double-click on the logo into the change command and the Delete key into
    // the delete command (see eventFilter).
    ui->pDBImageLogotipo->installEventFilter(this);
    connect(ui->pBotaoAlterarLogotipoClinica, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoAlterarLogotipoClinicaClick);
    connect(ui->pBotaoExcluirLogo, &QPushButton::clicked, this, &TpFrmDialogoConfigGerais::pBotaoExcluirLogoClick);
    connect(ui->pComboBoxIdioma, &QComboBox::currentIndexChanged, this, &TpFrmDialogoConfigGerais::pComboBoxIdiomaChange);
    for (QRadioButton* b : ui->pRgMedidas->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRgMedidasClick);
    for (QRadioButton* b : ui->pRgPotencia->Buttons())
        connect(b, &QRadioButton::clicked, this, &TpFrmDialogoConfigGerais::pRgPotenciaClick);

    // Body composition.
    connect(ui->pComboBoxMetodo, &QComboBox::currentIndexChanged, this, &TpFrmDialogoConfigGerais::pComboBoxMetodoChange);
    connect(ui->pEditNomeOutroMetodoComposicaoCorporal, &QLineEdit::textChanged, this,
            &TpFrmDialogoConfigGerais::pEditNomeOutroMetodoComposicaoCorporalChange);
    // Filtered so that leaving the box runs the check for names used by the system.
    ui->pEditNomeOutroMetodoComposicaoCorporal->installEventFilter(this);
    connect(ui->pComboBoxFormulaPadrao, &QComboBox::currentIndexChanged, this, &TpFrmDialogoConfigGerais::pComboBoxFormulaPadraoChange);
    connect(ui->pComboBoxPesoOsseoPadrao, &QComboBox::currentIndexChanged, this,
            &TpFrmDialogoConfigGerais::pComboBoxPesoOsseoPadraoChange);
    connect(ui->pComboBoxPesoResidualPadrao, &QComboBox::currentIndexChanged, this,
            &TpFrmDialogoConfigGerais::pComboBoxPesoResidualPadraoChange);
    connect(ui->pCheckBoxSelecionaFormula, &QCheckBox::clicked, this, &TpFrmDialogoConfigGerais::pCheckBoxSelecionaFormulaClick);
    // Each radio group is paired with its handler, so a click on any of the group's buttons stores
    // that group's ItemIndex.
    const std::pair<TRadioGroupBox*, void (TpFrmDialogoConfigGerais::*)()> grupos[] = {
        {ui->pRadioGroupTipoDeGrafico, &TpFrmDialogoConfigGerais::pRadioGroupTipoDeGraficoClick},
        {ui->pRadioGroupFracionamento, &TpFrmDialogoConfigGerais::pRadioGroupFracionamentoClick},
        {ui->pRadioGroupValorDasMedidas, &TpFrmDialogoConfigGerais::pRadioGroupValorDasMedidasClick},
    };
    for (const auto& [grupo, handler] : grupos)
        for (QRadioButton* b : grupo->Buttons())
            connect(b, &QRadioButton::clicked, this, handler);
    const QLineEdit* multiplicadores[] = {ui->pEditMultiplicadorSedentarioMasc, ui->pEditMultiplicadorAtivoMasc,
                                          ui->pEditMultiplicadorAtletaMasc,     ui->pEditMultiplicadorSedentarioFem,
                                          ui->pEditMultiplicadorAtivoFem,       ui->pEditMultiplicadorAtletaFem};
    // The Tag 0–5 is the index into the six multiplier fields in pEditMultiplicadorExit, so the
    // order here must match that array. A valid "Tag" property is also what eventFilter and
    // escreveEdicaoPendente use to recognise a multiplier box.
    for (int tag = 0; tag < 6; ++tag) {
        auto* e = const_cast<QLineEdit*>(multiplicadores[tag]);
        e->setProperty("Tag", tag);
        e->installEventFilter(this);
        // Every text change, whether typed, pasted by keys or pasted from the context menu, is
        // checked and undone if it is no number.
        connect(e, &QLineEdit::textChanged, this, [this, e] { multiplicadorMudou(e); });
    }

    // Pages: showing one focuses its first control.
    connect(ui->pPageControlConfig, &QTabWidget::currentChanged, this, [this](int) {
        // Showing the composition page also resets its inner tabs to the first one. That fires the
        // inner handler, which focuses the method list, unless that tab was already current.
        QWidget* pagina = ui->pPageControlConfig->currentWidget();
        if (pagina == ui->pTabSheetUsuario)
            ui->pDBEditNome->setFocus();
        else if (pagina == ui->TabSheet2)
            ui->pPageControlComposicao->setCurrentWidget(ui->pTabSheetConfiguracoesGerais);
    });
    connect(ui->pPageControlComposicao, &QTabWidget::currentChanged, this, [this](int) {
        QWidget* pagina = ui->pPageControlComposicao->currentWidget();
        if (pagina == ui->pTabSheetConfiguracoesGerais)
            ui->pComboBoxMetodo->setFocus();
        else if (pagina == ui->pTabSheetPesoIdeal)
            ui->pEditMultiplicadorSedentarioMasc->setFocus();
        else if (pagina == ui->TabSheet1)
            ui->pRadioGroupTipoImpressao->setFocus();
    });

    // Both buttons go through the overridden done, so FormClose decides whether the dialog may
    // close.
    connect(ui->pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    ligaCores();
    ligaSomatocarta();
    ligaEsforco();
    ligaListas();

    // The language in use, in the list and in the dictionary.
    if (pConfiguracao) {
        // Holding m_preenchendo keeps pComboBoxIdiomaChange from writing the index back into the
        // configuration. A stored Idioma of 1 selects item 1, and any other value selects item 0.
        QScopedValueRollback<bool> preenchendo(m_preenchendo, true);
        ui->pComboBoxIdioma->setCurrentIndex(pConfiguracao->Idioma == 1 ? 1 : 0);
        if (d && d->pIvDictionary->ActiveLanguage() != ui->pComboBoxIdioma->currentIndex())
            d->pIvDictionary->SetActiveLanguage(ui->pComboBoxIdioma->currentIndex());
    }
    // Runs last, once all controls are wired, so the translation pass reaches every list.
    FormCreate();
}

TpFrmDialogoConfigGerais::~TpFrmDialogoConfigGerais()
{
    // The focus moves while the controls are destroyed: the dialog no longer follows it.
    disconnect(qApp, nullptr, this, nullptr);
    // A dialog destroyed while shown hands the shared tables back as Cancel does.
    if (m_mostrado) {
        try {
            // Exceptions must not leave a destructor, so any failure of the Cancel path is dropped
            // here.
            FormClose(mrCancel);
        } catch (const Exception&) {
        }
        // Cleared even if FormClose raised, so nothing runs the close a second time.
        m_mostrado = false;
    }
    if (pFrmDialogoConfigGerais == this)
        pFrmDialogoConfigGerais = nullptr;
}

void TpFrmDialogoConfigGerais::FormCreate()
{
    // Qt scales the grids' columns with the screen itself; only the calibration's mask and the
    // pick lists depend on the machine and the language.
    const QChar separador = FormatSettings::Current().DecimalSeparator;
    // One digit, the separator and two digits.
    ui->pMaskEditCalVE->setInputMask(QStringLiteral("9") + separador + QStringLiteral("00;_"));
    // Fills the translated texts that retranslateUi does not cover, just as after a change of
    // language.
    IvTranslator1AfterTranslate();
}

// ---------------------------------------------------------------------------------------------
// Show, activation, close

void TpFrmDialogoConfigGerais::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example a restore from minimised,
    // and do not fill the dialog again. The m_mostrado flag keeps a second non-spontaneous show
    // from reloading over the user's edits before the dialog is closed.
    if (!e->spontaneous() && !m_mostrado)
        FormShow();
}

void TpFrmDialogoConfigGerais::FormShow()
{
    TpDataModule* d = pDataModule;
    TConfiguracao* c = pConfiguracao;
    // Without the data module or the configuration, m_mostrado stays false, and done then closes
    // without running FormClose.
    if (!d || !c)
        return;
    // From here until the close, done runs FormClose and the destructor hands the tables back.
    m_mostrado = true;
    m_fechando = false;
    // What is shown is what is stored: the configuration is read first, and nothing is stored
    // before OK.
    try {
        // A failed load is reported, and the pages are then filled from whatever the configuration
        // object holds.
        c->Carregar();
    } catch (const Exception& e) {
        if (TApplication* app = Application())
            app->HandleException(this, e);
    }
    // Held to the end of this method, FormActivate included. Every Change handler ignores the
    // signals raised while the controls are filled from the configuration.
    QScopedValueRollback<bool> preenchendo(m_preenchendo, true);

    // 1. The ideal logo size.
    mostraTituloLogo();
    // 2. Joints and levels.
    mostraFlexibilidade();
    // 3. Composition.
    ui->pComboBoxMetodo->setCurrentIndex(std::clamp(c->MetodoComposicao, -1, ui->pComboBoxMetodo->count() - 1));
    ui->pRadioGroupFracionamento->SetItemIndex(c->MetodoFracionamento);
    ui->pRadioGroupValorDasMedidas->SetItemIndex(c->ValorDasMedidas);
    ui->pEditNomeOutroMetodoComposicaoCorporal->setText(c->OutroMetodo);
    habilitaOutroMetodo();
    // 4. The formula lists.
    preencheFormulas();
    // 5. Chart, formula choice, colours, units, multipliers.
    ui->pRadioGroupTipoDeGrafico->SetItemIndex(c->TipoGraficoPadrao);
    ui->pCheckBoxSelecionaFormula->setChecked(c->SelecionaFormula);
    habilitaListasDeFormulas();
    mostraCores();
    ui->pRgMedidas->SetItemIndex(c->UnidadeDeMedida);
    ui->pRgPotencia->SetItemIndex(c->UnidadeDePotencia);
    const std::pair<QLineEdit*, float> multiplicadores[] = {
        {ui->pEditMultiplicadorSedentarioMasc, c->MultiplicadorSedentarioMasc},
        {ui->pEditMultiplicadorAtivoMasc, c->MultiplicadorAtivoMasc},
        {ui->pEditMultiplicadorAtletaMasc, c->MultiplicadorAtletaMasc},
        {ui->pEditMultiplicadorSedentarioFem, c->MultiplicadorSedentarioFem},
        {ui->pEditMultiplicadorAtivoFem, c->MultiplicadorAtivoFem},
        {ui->pEditMultiplicadorAtletaFem, c->MultiplicadorAtletaFem},
    };
    for (const auto& [edit, valor] : multiplicadores) {
        // With 1.5 stored, the box shows "1.50", using the machine's separator as FormatFloat
        // gives it. The textChanged this raises is ignored under m_preenchendo, so the valid text
        // is recorded by hand for multiplicadorMudou to restore.
        edit->setText(FormatFloat(QStringLiteral("0.00"), valor));
        edit->setProperty("TextoValido", edit->text());
    }
    // 6. The logo's delete command.
    habilitaExcluirLogo();
    // 7. The perimeter page and its snapshot.
    mostraPerimetros();
    // 8. Posture protocol.
    mostraProtocoloPostural();
    // 9. Exercise test.
    mostraEsforco();
    // 10. Somatochart: the screen look first.
    ui->pRadioGroupCartaEmEdicao->SetItemIndex(0);
    AplicaConfigSomatocarta(0);
    // 12. Search zones.
    mostraZonas();
    // Cleared after mostraZonas, so the filling of the zone boxes does not count as an edit that
    // leZonas must read back on OK.
    ZonaAlterada = false;

    FormActivate();
}

void TpFrmDialogoConfigGerais::FormActivate()
{
    // Once per showing: a later activation (back from a message or a child form) must not take
    // the user away from the page he is on.
    ui->pPageControlConfig->setCurrentWidget(ui->pTabSheetUsuario);
    // The clinic's row is put into edit, or appended if the table is empty, so the bound boxes
    // write into it. A table already in edit is left as it is, keeping its pending changes.
    ui->pDBEditNome->setFocus();
    TTable* u = pDataModule ? pDataModule->pTableUsuario : nullptr;
    if (!u || !u->Active() || EmEdicao(u))
        return;
    Guarda(u, __LINE__, [u] {
        if (u->IsEmpty())
            u->Append();
        else
            u->Edit();
    });
}

void TpFrmDialogoConfigGerais::done(int r)
{
    // A close with no FormShow behind it, or the second pass after FormClose has set m_fechando,
    // goes straight to Qt.
    if (!m_mostrado || m_fechando) {
        QDialog::done(r);
        return;
    }
    // A false from FormClose keeps the dialog open: a check failed or a table could not be posted.
    if (!FormClose(r))
        return;
    m_mostrado = false;
    QDialog::done(r);
}

void TpFrmDialogoConfigGerais::reject()
{
    // Esc and the window's close button take the same path as the Cancel button.
    done(mrCancel);
}

bool TpFrmDialogoConfigGerais::FormClose(int ModalResult)
{
    TpDataModule* d = pDataModule;
    TConfiguracao* c = pConfiguracao;
    if (!d || !c)
        return true;
    // Only mrOk stores anything. Every other result takes the Cancel path.
    const bool ok = ModalResult == mrOk;
    if (ok) {
        // What the focused box shows counts, as if the user had left it.
        if (!escreveEdicaoPendente())
            return false;
        // Index 2 of the method list is the one that enables the name box (see
        // habilitaOutroMetodo), so choosing it requires a name.
        if (c->MetodoComposicao == 2 && c->OutroMetodo.isEmpty()) {
            Mensagem(Traduz(QStringLiteral("O nome do método de cálculo da composição corporal não foi informado.")), Atencao(), MB_OK);
            return false;
        }
        if (!zonasValidas())
            return false;
        // Every pending edit of the settings tables is posted; one that cannot be leaves the
        // dialog open with nothing lost.
        for (TTable* t : {d->pTableArticulacoes, d->pTableNiveisClass, d->pTableUsuario, d->pTableConfigPerimetros,
                          d->pTableProtocoloVisual, d->pTableEstagiosVO2, d->pTableProtocolosVO2}) {
            // Tables are posted before the configuration is saved. If a post fails, the method
            // returns before Salvar, so nothing of the configuration is written.
            if (EmEdicao(t) && !Guarda(t, __LINE__, [t] { t->Post(); }))
                return false;
        }
        if (ZonaAlterada)
            leZonas();
        try {
            // A failed save is reported and keeps the dialog open. Any tables already posted stay
            // posted.
            c->Salvar();
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->HandleException(this, e);
            return false;
        }
    } else {
        for (TTable* t : {d->pTableArticulacoes, d->pTableNiveisClass, d->pTableUsuario, d->pTableConfigPerimetros,
                          d->pTableProtocoloVisual, d->pTableEstagiosVO2, d->pTableProtocolosVO2}) {
            // On Cancel, the result of each Cancel is not checked: a failure is reported by Guarda
            // but does not keep the dialog open.
            if (EmEdicao(t))
                Guarda(t, __LINE__, [t] { t->Cancel(); });
        }
        try {
            // Reloading undoes the values the handlers wrote into the configuration while the
            // dialog was open.
            c->Carregar();
        } catch (const Exception& e) {
            if (TApplication* app = Application())
                app->HandleException(this, e);
        }
        {
            QScopedValueRollback<bool> preenchendo(m_preenchendo, true);
            // The language list changes the dictionary as soon as it is picked, so Cancel puts
            // both the list and the dictionary back to the stored language.
            ui->pComboBoxIdioma->setCurrentIndex(c->Idioma == 1 ? 1 : 0);
        }
        if (d->pIvDictionary->ActiveLanguage() != ui->pComboBoxIdioma->currentIndex())
            d->pIvDictionary->SetActiveLanguage(ui->pComboBoxIdioma->currentIndex());
        restauraPerimetros();
    }
    // Set before the pages are closed. Focus-out events raised while controls are torn down then
    // skip the validations in eventFilter.
    m_fechando = true;
    fechaFlexibilidade();
    fechaPerimetros();
    BitmapAtivo = QImage();
    BitmapInativo = QImage();
    return true;
}

bool TpFrmDialogoConfigGerais::escreveEdicaoPendente()
{
    // On OK the focused box never got a focus-out, so its exit handler runs here. A failing check
    // returns false and blocks the close.
    QWidget* foco = focusWidget();
    auto* edit = qobject_cast<QLineEdit*>(foco);
    if (!edit)
        return true;
    if (edit->property("Tag").isValid())
        return pEditMultiplicadorExit(edit);
    if (edit == ui->pMaskEditCalVE)
        return pMaskEditCalVEExit();
    if (edit == ui->pEditNomeOutroMetodoComposicaoCorporal)
        return pEditNomeOutroMetodoComposicaoCorporalExit();
    // Zone boxes are only marked as changed. Their text is read later by leZonas on the OK path.
    if (ehZona(edit))
        ZonaAlterada = true;
    return true;
}

void TpFrmDialogoConfigGerais::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) {
        // retranslateUi resets the texts of the lists. Holding m_preenchendo keeps the resulting
        // index signals from reaching the configuration.
        QScopedValueRollback<bool> preenchendo(m_preenchendo, true);
        ui->retranslateUi(this);
        IvTranslator1AfterTranslate();
    }
    QDialog::changeEvent(e);
}

void TpFrmDialogoConfigGerais::IvTranslator1AfterTranslate()
{
    if (QAction* a = pPopupCorPadraoTarjas->findChild<QAction*>(QStringLiteral("RecuperarCorPadrao1")))
        a->setText(Traduz(QStringLiteral("Recuperar Cor Padrão")));
    // The logo title depends on the printer and on the loaded configuration, so it is rebuilt only
    // while the dialog is showing.
    if (m_mostrado)
        mostraTituloLogo();
    traduzEsforco();
    traduzListas();
}

bool TpFrmDialogoConfigGerais::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ui->pDBImageLogotipo) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            pBotaoAlterarLogotipoClinicaClick();
            return true;
        }
        // Delete is consumed even when the delete command is disabled, so the key never reaches
        // the image control itself.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            if (ui->pBotaoExcluirLogo->isEnabled())
                pBotaoExcluirLogoClick();
            return true;
        }
    } else if (watched == ui->pEditNomeOutroMetodoComposicaoCorporal) {
        // The exit check's return value is ignored here. On a rejected name it refocuses the box
        // itself.
        if (e->type() == QEvent::FocusOut && !m_fechando)
            pEditNomeOutroMetodoComposicaoCorporalExit();
    } else if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit->property("Tag").isValid()) {
        if (e->type() == QEvent::KeyPress)
            return multiplicadorTecla(edit, static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::FocusOut && !m_fechando)
            pEditMultiplicadorExit(edit);
    }
    // Events not consumed above, focus-outs included, still pass through the filters of the other
    // pages' units.
    if (filtroEsforco(watched, e) || filtroListas(watched, e) || filtroCores(watched, e))
        return true;
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Page "Geral"

void TpFrmDialogoConfigGerais::mostraTituloLogo()
{
    TConfiguracao* c = pConfiguracao;
    if (!c || !c->ImpressoraInstalada) {
        ui->pGroupBoxLogotipo->setTitle(Traduz(QStringLiteral("  Logo (Ideal: -- X --) : Impressora não Instalada")));
        return;
    }
    if (TContextoImpressora* contexto = CriaContextoImpressora()) {
        const int dpi = contexto->Resolucao();
        // The ideal logo is 6 cm × 2.4 cm at the printer's resolution. At 300 dpi: 300×2.4/2.54 =
        // 283.46 gives a height of 283, and 300×6/2.54 = 708.66 gives a width of 708, both
        // truncated. When no context can be created, the sizes keep the values they already held.
        AlturaIdealLogo = int(dpi * 2.4 / 2.54);
        LarguraIdealLogo = int(dpi * 6 / 2.54);
        LiberaContextoImpressora(contexto);
    }
    ui->pGroupBoxLogotipo->setTitle(Traduz(QStringLiteral("   Logotipo   (Ideal: ")) + QString::number(LarguraIdealLogo) +
                                    QStringLiteral("X") + QString::number(AlturaIdealLogo) + QStringLiteral(") "));
}

void TpFrmDialogoConfigGerais::habilitaExcluirLogo()
{
    TTable* u = pDataModule ? pDataModule->pTableUsuario : nullptr;
    // Enabled only when the clinic's row exists and its Logotipo field is neither null nor empty.
    ui->pBotaoExcluirLogo->setEnabled(u && u->Active() && !u->IsEmpty() && !u->FieldByName(QStringLiteral("Logotipo"))->IsNull() &&
                                      !u->FieldByName(QStringLiteral("Logotipo"))->AsBytes().isEmpty());
}

void TpFrmDialogoConfigGerais::pBotaoAlterarLogotipoClinicaClick()
{
    TTable* u = pDataModule ? pDataModule->pTableUsuario : nullptr;
    if (!u || !u->Active())
        return;
    // The old logo stays unless the new one reads whole as a picture.
    const QByteArray bytes =
        FiguraEscolhida(pOpenPictureDialog, kTamanhoMaximoLogo,
                        Traduz(QStringLiteral("Imagem muito grande ! \nO tamanho da imagem não pode ser superior a 1 MegaByte. \n"
                                              "Redimencione a sua imagem e tente novamente")));
    // An empty result means cancelled, too big, unreadable or not a picture. In every case the
    // stored logo stays untouched.
    if (bytes.isEmpty())
        return;
    // The new bytes go into the row's edit buffer and are stored only when OK posts the table.
    // Cancel discards them.
    Guarda(u, __LINE__, [&] {
        if (!EmEdicao(u)) {
            if (u->IsEmpty())
                u->Append();
            else
                u->Edit();
        }
        // The limit of 1024000 bytes is 1000 × 1024.
        u->FieldByName(QStringLiteral("Logotipo"))->SetAsBytes(bytes);
    });
    habilitaExcluirLogo();
}

void TpFrmDialogoConfigGerais::pBotaoExcluirLogoClick()
{
    TTable* u = pDataModule ? pDataModule->pTableUsuario : nullptr;
    if (!u || !u->Active())
        return;
    // MB_DEFBUTTON2 makes "No" the default, so Enter alone does not delete.
    if (Mensagem(Traduz(QStringLiteral("Deseja excluir o logotipo atual?")), Atencao(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != mrYes)
        return;
    Guarda(u, __LINE__, [u] {
        if (!EmEdicao(u))
            u->Edit();
        // Clearing makes the field null, so habilitaExcluirLogo then disables the command.
        u->FieldByName(QStringLiteral("Logotipo"))->Clear();
    });
    habilitaExcluirLogo();
}

void TpFrmDialogoConfigGerais::pComboBoxIdiomaChange()
{
    if (m_preenchendo || !pConfiguracao || !pDataModule)
        return;
    // The item's position is the language number stored in Idioma. Index 1 is reloaded as 1, and
    // anything else as 0.
    const int idioma = ui->pComboBoxIdioma->currentIndex();
    pConfiguracao->Idioma = idioma;
    // Every open form follows at once.
    pDataModule->pIvDictionary->SetActiveLanguage(idioma);
}

void TpFrmDialogoConfigGerais::pRgMedidasClick()
{
    if (pConfiguracao)
        pConfiguracao->UnidadeDeMedida = ui->pRgMedidas->ItemIndex();
}

void TpFrmDialogoConfigGerais::pRgPotenciaClick()
{
    if (pConfiguracao)
        pConfiguracao->UnidadeDePotencia = ui->pRgPotencia->ItemIndex();
}

// ---------------------------------------------------------------------------------------------
// Body composition pages

void TpFrmDialogoConfigGerais::preencheFormulas()
{
    TConfiguracao* c = pConfiguracao;
    TTable* f = pDataModule ? pDataModule->pTableFormulas : nullptr;
    // Each list is paired with the formula type its rows carry in the Tipo column and with the
    // configuration field holding the chosen position. Bone weight is 1, residual weight is 2 and
    // composition is 0.
    const struct
    {
        QComboBox* lista;
        int tipo;
        int* valor;
    } listas[] = {
        {ui->pComboBoxPesoOsseoPadrao, 1, &c->FormulaPesoOsseo},
        {ui->pComboBoxPesoResidualPadrao, 2, &c->FormulaPesoResidual},
        {ui->pComboBoxFormulaPadrao, 0, &c->FormulaComposicao},
    };
    for (const auto& l : listas) {
        l.lista->clear();
        if (f && f->Active()) {
            Guarda(f, __LINE__, [&] {
                // The filter leaves only that type's rows, and their names are added in the
                // table's order. So a stored position refers to an index among the rows of that
                // one type.
                f->SetFilter(QStringLiteral("Tipo=%1").arg(l.tipo));
                f->SetFiltered(true);
                TField* nome = f->FieldByName(QStringLiteral("Nome"));
                for (int i = 0; i < f->RecordCount(); ++i)
                    l.lista->addItem(f->RowFieldValue(i, nome).toString());
            });
        }
        // The stored position is used if it is in range, and -1 otherwise.
        l.lista->setCurrentIndex(*l.valor >= 0 && *l.valor < l.lista->count() ? *l.valor : -1);
        // A position past the end (formulas deleted since) falls back to the first formula; the
        // change is kept in memory and stored with OK like any other.
        if (l.lista->currentText().isEmpty()) {
            l.lista->setCurrentIndex(l.lista->count() > 0 ? 0 : -1);
            *l.valor = 0;
        }
    }
}

void TpFrmDialogoConfigGerais::habilitaOutroMetodo()
{
    const bool outro = ui->pComboBoxMetodo->currentIndex() == 2;
    QLineEdit* e = ui->pEditNomeOutroMetodoComposicaoCorporal;
    e->setEnabled(outro);
    QPalette p = e->palette();
    // The disabled box takes the button colour as its background, so it reads as inactive.
    p.setColor(QPalette::Base, palette().color(outro ? QPalette::Base : QPalette::Button));
    e->setPalette(p);
}

void TpFrmDialogoConfigGerais::habilitaListasDeFormulas()
{
    // When checked, the system chooses the formula itself, and the three default lists are
    // disabled.
    const bool sistema = ui->pCheckBoxSelecionaFormula->isChecked();
    for (QComboBox* l : {ui->pComboBoxFormulaPadrao, ui->pComboBoxPesoOsseoPadrao, ui->pComboBoxPesoResidualPadrao})
        l->setEnabled(!sistema);
}

void TpFrmDialogoConfigGerais::pComboBoxMetodoChange()
{
    if (m_preenchendo || !pConfiguracao)
        return;
    pConfiguracao->MetodoComposicao = ui->pComboBoxMetodo->currentIndex();
    habilitaOutroMetodo();
}

void TpFrmDialogoConfigGerais::pEditNomeOutroMetodoComposicaoCorporalChange()
{
    if (m_preenchendo || !pConfiguracao)
        return;
    pConfiguracao->OutroMetodo = ui->pEditNomeOutroMetodoComposicaoCorporal->text();
}

bool TpFrmDialogoConfigGerais::pEditNomeOutroMetodoComposicaoCorporalExit()
{
    // The comparison is exact and case-sensitive against the names in kNomesDoSistema. Any other
    // name, or an empty one, passes this check.
    if (!pConfiguracao || !kNomesDoSistema.contains(pConfiguracao->OutroMetodo))
        return true;
    Mensagem(Traduz(QStringLiteral("Este nome é utilizado pelo sistema! Escolha outro nome.")), Atencao(), MB_OK | MB_ICONINFORMATION);
    // Focus returns to the box. The false result makes FormClose keep the dialog open.
    ui->pEditNomeOutroMetodoComposicaoCorporal->setFocus();
    return false;
}

void TpFrmDialogoConfigGerais::pComboBoxFormulaPadraoChange()
{
    if (!m_preenchendo && pConfiguracao)
        pConfiguracao->FormulaComposicao = ui->pComboBoxFormulaPadrao->currentIndex();
}

void TpFrmDialogoConfigGerais::pComboBoxPesoOsseoPadraoChange()
{
    if (!m_preenchendo && pConfiguracao)
        pConfiguracao->FormulaPesoOsseo = ui->pComboBoxPesoOsseoPadrao->currentIndex();
}

void TpFrmDialogoConfigGerais::pComboBoxPesoResidualPadraoChange()
{
    if (!m_preenchendo && pConfiguracao)
        pConfiguracao->FormulaPesoResidual = ui->pComboBoxPesoResidualPadrao->currentIndex();
}

void TpFrmDialogoConfigGerais::pCheckBoxSelecionaFormulaClick()
{
    if (pConfiguracao)
        pConfiguracao->SelecionaFormula = ui->pCheckBoxSelecionaFormula->isChecked();
    habilitaListasDeFormulas();
}

void TpFrmDialogoConfigGerais::pRadioGroupTipoDeGraficoClick()
{
    if (pConfiguracao)
        pConfiguracao->TipoGraficoPadrao = ui->pRadioGroupTipoDeGrafico->ItemIndex();
}

void TpFrmDialogoConfigGerais::pRadioGroupFracionamentoClick()
{
    if (pConfiguracao)
        pConfiguracao->MetodoFracionamento = ui->pRadioGroupFracionamento->ItemIndex();
}

void TpFrmDialogoConfigGerais::pRadioGroupValorDasMedidasClick()
{
    if (pConfiguracao)
        pConfiguracao->ValorDasMedidas = ui->pRadioGroupValorDasMedidas->ItemIndex();
}

// The multipliers: digits and one decimal separator, typed or pasted.

bool TpFrmDialogoConfigGerais::multiplicadorValido(const QString& texto) const
{
    // The machine's decimal separator is the only non-digit accepted, and at most once. With ','
    // as separator: "1,25" and "" pass, while "1,2,3", "1.5" and "-1" fail.
    const QChar separador = FormatSettings::Current().DecimalSeparator;
    int separadores = 0;
    for (QChar ch : texto) {
        if (ch == separador)
            ++separadores;
        else if (ch < u'0' || ch > u'9')
            return false;
    }
    return separadores <= 1;
}

bool TpFrmDialogoConfigGerais::multiplicadorTecla(QLineEdit* edit, QKeyEvent* k)
{
    // Held Ctrl: the edit's own shortcuts (copy, paste, undo); a paste is examined afterwards.
    FiltrarTeclas = !(k->modifiers() & Qt::ControlModifier);
    if (!FiltrarTeclas) {
        if (k->key() == Qt::Key_V) {
            // The text before a Ctrl+V is kept so that multiplicadorMudou can restore it if the
            // paste brings no number.
            TextoAntesDeColar = edit->text();
            ColagemPendente = true;
        }
        return false;
    }
    const QString t = k->text();
    // Keys with no single printable character, such as Backspace, arrows and Tab, reach the edit
    // unchanged.
    if (t.size() != 1 || !t[0].isPrint())
        return false; // Backspace, arrows, Tab and the like
    const QChar ch = t[0];
    if (ch >= u'0' && ch <= u'9')
        return false;
    // Both '.' and ',' type the machine's separator. It is inserted only if none remains outside
    // the selection. With ',' as separator, "1,5" fully selected and '.' typed, the remaining text
    // is empty, so ',' replaces the selection.
    if (ch == u',' || ch == u'.') {
        const QChar separador = FormatSettings::Current().DecimalSeparator;
        QString semSelecao = edit->text();
        if (edit->hasSelectedText())
            semSelecao.remove(edit->selectionStart(), edit->selectedText().size());
        if (!semSelecao.contains(separador))
            edit->insert(QString(separador));
    }
    // Every other printable key, and the original '.' or ',' key, is swallowed.
    return true;
}

void TpFrmDialogoConfigGerais::multiplicadorMudou(QLineEdit* edit)
{
    // Whatever put the text there (a paste by keys or by the context menu), a text that is no
    // number gives back the one it replaced.
    if (m_preenchendo)
        return;
    if (multiplicadorValido(edit->text())) {
        edit->setProperty("TextoValido", edit->text());
    } else {
        const QString antes = ColagemPendente ? TextoAntesDeColar : edit->property("TextoValido").toString();
        // Blocked so that restoring the text does not raise textChanged and run this check again.
        QSignalBlocker bloqueio(edit);
        edit->setText(antes);
    }
    // Cleared after every change, so the pre-paste text is used only for the change right after
    // Ctrl+V.
    ColagemPendente = false;
}

bool TpFrmDialogoConfigGerais::pEditMultiplicadorExit(QLineEdit* Edit)
{
    TConfiguracao* c = pConfiguracao;
    if (!c)
        return true;
    float* campos[] = {&c->MultiplicadorSedentarioMasc, &c->MultiplicadorAtivoMasc, &c->MultiplicadorAtletaMasc,
                       &c->MultiplicadorSedentarioFem,  &c->MultiplicadorAtivoFem,  &c->MultiplicadorAtletaFem};
    const int tag = Edit->property("Tag").toInt();
    // Only edits tagged 0–5 map to a field. Any other tag is accepted without storing anything.
    if (tag < 0 || tag > 5)
        return true;
    double valor = 0;
    try {
        // An empty box counts as 0. A text that StrToFloat cannot convert shows an error and
        // returns false, which blocks a close by OK.
        valor = Edit->text().trimmed().isEmpty() ? 0 : StrToFloat(Edit->text());
    } catch (const EConvertError&) {
        Mensagem(Traduz(QStringLiteral("Valor inválido")), Traduz(QStringLiteral("Erro!")), MB_OK | MB_ICONERROR);
        return false;
    }
    // The value is compared and stored as float, the type of the configuration fields, so a change
    // that vanishes in the conversion writes nothing.
    if (float(valor) != *campos[tag])
        *campos[tag] = float(valor);
    return true;
}
