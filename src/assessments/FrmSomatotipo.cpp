/*
 * Runs the somatotype dialog: a grid of three measures per parameter bound to the somatotype
 * table, the parameter's picture, a note memo, and a somatochart of the person's recent
 * evaluations. A TSomatotipo calculator owned by the form receives each changed measure from the
 * data module through the EntregaAoSomatotipo callback. Its component signals refresh the labels
 * and move the chart's last point. Showing snapshots the rows and applies the configured chart
 * look. Every close passes through done and FormCloseQuery, which post or cancel both tables and
 * roll measures back on cancel.
 */
#include "FrmSomatotipo.h"
#include "ui_FrmSomatotipo.h"

#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBImage.h"
#include "DBMemoImp.h"
#include "DBText.h"
#include "DataModuleKelvanu.h"
#include "GradeDeMedidas.h"
#include "Formats.h"
#include "GuardaDoModulo.h"
#include "LegendaSomatocarta.h"
#include "MessageService.h"
#include "Somatocarta.h"
#include "Somatotipo.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QSignalBlocker>

// Global handle that the data module callback compares with the form before delivering a measure.
TpFrmSomatotipo* pFrmSomatotipo = nullptr;

namespace {

const QString kUnidade = QStringLiteral("FrmSomatotipo");
// Columns the grid's key filter applies to.
const QStringList kMedidas = {QStringLiteral("Medida1"), QStringLiteral("Medida2"), QStringLiteral("Medida3")};

// A component as shown: fixed, two decimals.
QString componente(double v)
{
    return FormatFloat(QStringLiteral("0.00"), v);
}

// A coordinate as the chart plots it: two decimals at most.
double arredonda(double v)
{
    // Rounds through the "0.##" text: 1.236 gives "1.24", read back as 1.24, so the plotted point
    // matches the two-decimal labels.
    return StrToFloat(FormatFloat(QStringLiteral("0.##"), v));
}

} // namespace

TpFrmSomatotipo::TpFrmSomatotipo(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TpFrmSomatotipo>())
{
    ui->setupUi(this);
    pSomatocarta = ui->pSomatocarta;
    pPageControlSomatotipo = ui->pPageControlSomatotipo;
    pTabSheetMedidas = ui->pTabSheetMedidas;
    pDBGridZAVSomatotipo = ui->pDBGridZAVSomatotipo;
    pDBEditCodigoDaVariavel = ui->pDBEditCodigoDaVariavel;
    pDBJPEGImage = ui->pDBJPEGImage;
    pDBMemoNotas = ui->pDBMemoNotas;
    LbKg = ui->LbKg;
    pLabelEndomorfia = ui->pLabelEndomorfia;
    pLabelMesomorfia = ui->pLabelMesomorfia;
    pLabelEctomorfia = ui->pLabelEctomorfia;
    pLabelCoordSomatocarta = ui->pLabelCoordSomatocarta;
    pCheckBoxSomaCoord = ui->pCheckBoxSomaCoord;
    pCheckBoxSomaLinhas = ui->pCheckBoxSomaLinhas;
    pCheckBoxMostrarFiguras = ui->pCheckBoxMostrarFiguras;
    pCheckBoxLeg = ui->pCheckBoxLeg;
    pCheckBoxLegCoord = ui->pCheckBoxLegCoord;
    pBotaoOk = ui->pBotaoOk;
    pBotaoCancelar = ui->pBotaoCancelar;
    pBotaoComentarios = ui->pBotaoComentarios;

    // Parented to the form, so Qt deletes it with the form; its three component signals drive the
    // handlers below.
    pSomatotipo = new TSomatotipo(this);
    pSomatotipo->setObjectName(QStringLiteral("pSomatotipo"));
    pSomatotipo->setCalculoAutomatico(true);
    connect(pSomatotipo, &TSomatotipo::OnEndomorfiaAlterada, this, &TpFrmSomatotipo::pSomatotipoEndomorfiaAlterada);
    connect(pSomatotipo, &TSomatotipo::OnMesomorfiaAlterada, this, &TpFrmSomatotipo::pSomatotipoMesomorfiaAlterada);
    connect(pSomatotipo, &TSomatotipo::OnEctomorfiaAlterada, this, &TpFrmSomatotipo::pSomatotipoEctomorfiaAlterada);

    // The chart as the form lays it out; the configured look comes on each showing.
    pSomatocarta->AjustarTamanhoDaCarta(353);
    pSomatocarta->AjustarTamanhoDaCartaMM(142);
    pSomatocarta->AjustarFdOffsetCartaMultiplicador(3);
    pSomatocarta->AjustarFcCorDaCarta(QColor(0, 0, 128));
    pSomatocarta->AjustarFcCorDeFundo(QColor());
    pSomatocarta->AjustarFbMostrarFiguras(true);
    TLegendaSomatocarta* legenda = pSomatocarta->Legenda();
    legenda->AjustarCoordIniX(250);
    legenda->AjustarCoordIniY(5);
    legenda->AjustarFcCorDaBorda(QColor(0, 128, 0));
    legenda->AjustarNomeDaFonte(QStringLiteral("Times New Roman"));

    // Only 431 by 47 of the note is printed.
    pDBMemoNotas->AjustarFbInterfaceImpressoraAtiva(true);
    pDBMemoNotas->InterfaceImpressora()->AjustarFonte(QFont(QStringLiteral("Arial")));
    pDBMemoNotas->InterfaceImpressora()->SetLargura(431);
    pDBMemoNotas->InterfaceImpressora()->SetAltura(47);
    // The form filters the memo's events to catch its focus-in; see eventFilter.
    pDBMemoNotas->installEventFilter(this);

    connect(pBotaoOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(pBotaoComentarios, &QPushButton::clicked, this, &TpFrmSomatotipo::pBotaoComentariosClick);
    connect(pDBEditCodigoDaVariavel, &QLineEdit::textChanged, this, &TpFrmSomatotipo::pDBEditCodigoDaVariavelChange);
    pDBGridZAVSomatotipo->OnKeyPress = [this](QObject* s, QChar& k) { pDBGridZAVSomatotipoKeyPress(s, k); };
    // Each box drives one chart option directly; FormShow later sets the boxes from the chart, not
    // the other way round.
    connect(pCheckBoxSomaCoord, &QCheckBox::clicked, this, [this](bool v) { pSomatocarta->AjustarFbMostrarCoord(v); });
    connect(pCheckBoxSomaLinhas, &QCheckBox::clicked, this, [this](bool v) { pSomatocarta->AjustarFbMostrarLinhasInternas(v); });
    connect(pCheckBoxMostrarFiguras, &QCheckBox::clicked, this, [this](bool v) { pSomatocarta->AjustarFbMostrarFiguras(v); });
    connect(pCheckBoxLeg, &QCheckBox::clicked, this, [this](bool v) { pSomatocarta->Legenda()->AjustarFbVisivel(v); });
    connect(pCheckBoxLegCoord, &QCheckBox::clicked, this, [this](bool v) { pSomatocarta->Legenda()->AjustarFbMostrarCoord(v); });

    if (TpDataModule* dm = pDataModule) {
        pDBGridZAVSomatotipo->SetDataSource(dm->pDataSourceSomatotipo);
        pDBEditCodigoDaVariavel->SetDataSource(dm->pDataSourceSomatotipo);
        pDBMemoNotas->SetDataSource(dm->pDataSourceSomatotipoNotas);
        ui->pDBTextAltura->SetDataSource(dm->pDataSourceComposicoes);
        ui->pDBTextPeso->SetDataSource(dm->pDataSourceComposicoes);
        // While this is the somatotype form, each changed measure reaches its calculator.
        dm->EntregaAoSomatotipo = [this](short ordem, float media) {
            // A call is ignored unless this instance is the registered form.
            if (pFrmSomatotipo != this)
                return;
            // Marks that a cancelling close must restore the snapshot.
            MedidasAlteradas = true;
            EntregaMedidaAoSomatotipo(pSomatotipo, ordem, media);
        };
    }
    pDBEditCodigoDaVariavel->SetDataField(QStringLiteral("Codigo"));
    pDBMemoNotas->SetDataField(QStringLiteral("Notas"));
    ui->pDBTextAltura->SetDataField(QStringLiteral("Altura"));
    ui->pDBTextPeso->SetDataField(QStringLiteral("PesoCorporal"));
    FormCreate();
}

TpFrmSomatotipo::~TpFrmSomatotipo()
{
    // The data module tests the global before it feeds a measure: never leave it dangling.
    if (pFrmSomatotipo == this)
        pFrmSomatotipo = nullptr;
    // The callback captures this, so it is cleared together with the form.
    if (pDataModule)
        pDataModule->EntregaAoSomatotipo = nullptr;
}

void TpFrmSomatotipo::FormCreate()
{
    ColunasDeMedidas(pDBGridZAVSomatotipo, Traduz(QStringLiteral("Parâmetro")), 190, 58);
    TpDataModule* dm = pDataModule;
    // History loads only when an evaluation row exists; since FormCreate also runs on a language
    // change, the history is reloaded then too.
    if (dm && dm->pTableExames->Active() && !dm->pTableExames->IsEmpty()) {
        // The person's last four evaluations up to the open one; the calculator is left with the
        // open one, quietly.
        const QSignalBlocker quieto(pSomatotipo);
        guarda(dm->pTableSomatotipo, __LINE__, [&] { dm->CarregaHistoricoSomatotipo(pSomatotipo, pSomatocarta, 3); });
    }
    // The labels are written explicitly because the blocker suppressed the component signals
    // during the load.
    mostraComponentes();
}

bool TpFrmSomatotipo::guarda(QObject* tabela, int linha, const std::function<void()>& operacao)
{
    // Unlike the perimetry form, the guarded table is chosen per call: measures or notes.
    return GuardaDoModulo(this, tabela, kUnidade, linha, operacao);
}

void TpFrmSomatotipo::mostraComponentes()
{
    pLabelEndomorfia->setText(componente(pSomatotipo->Endomorfia));
    pLabelMesomorfia->setText(componente(pSomatotipo->Mesomorfia));
    pLabelEctomorfia->setText(componente(pSomatotipo->Ectomorfia));
    // Example: X 3.5 and Y -1.25 show as "X = 3.50 , Y = -1.25".
    pLabelCoordSomatocarta->setText(QStringLiteral("X = ") + componente(pSomatotipo->CoordSomatocartaX) + QStringLiteral(" , Y = ")
                                    + componente(pSomatotipo->CoordSomatocartaY));
}

// ---------------------------------------------------------------------------------------------
// The components move the open evaluation's point

void TpFrmSomatotipo::pSomatotipoEndomorfiaAlterada()
{
    mostraComponentes();
    TColecaoDePontos* pontos = pSomatocarta->Pontos();
    // The open evaluation's point is the last in the collection; with no points, nothing moves.
    if (pontos->Count() > 0)
        pontos->EditarPonto(pontos->Count() - 1, arredonda(pSomatotipo->CoordSomatocartaX), arredonda(pSomatotipo->CoordSomatocartaY),
                            TColecaoDePontos::ManterCor(), -1, -1, QString());
}

void TpFrmSomatotipo::pSomatotipoMesomorfiaAlterada()
{
    // All three components move the same point, so the other two handlers delegate here.
    pSomatotipoEndomorfiaAlterada();
}

void TpFrmSomatotipo::pSomatotipoEctomorfiaAlterada()
{
    pSomatotipoEndomorfiaAlterada();
}

// ---------------------------------------------------------------------------------------------
// Measures, picture and note

void TpFrmSomatotipo::pDBGridZAVSomatotipoKeyPress(QObject*, QChar& Key)
{
    FiltraTeclaNaGrade(pDBGridZAVSomatotipo, kMedidas, Key);
}

void TpFrmSomatotipo::pDBEditCodigoDaVariavelChange()
{
    MostraFotoDoParametro(pDBJPEGImage, pDBEditCodigoDaVariavel->text());
}

void TpFrmSomatotipo::pDBMemoNotasEnter()
{
    // The note is kept on the evaluation's first row.
    TpDataModule* dm = pDataModule;
    if (!dm)
        return;
    TTable* notas = dm->pTableSomatotipoNotas;
    // Moves only when the table is active, not empty and not already on its first row.
    if (notas->Active() && notas->RecNo() != 1 && !notas->IsEmpty())
        guarda(notas, __LINE__, [notas] { notas->First(); });
}

bool TpFrmSomatotipo::eventFilter(QObject* watched, QEvent* event)
{
    // A focus-in on the memo stands for its enter event, and the event is still passed on to the
    // base filter.
    if (watched == pDBMemoNotas && event->type() == QEvent::FocusIn)
        pDBMemoNotasEnter();
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Show and close

void TpFrmSomatotipo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TpFrmSomatotipo::FormShow()
{
    TpDataModule* dm = pDataModule;
    // The unit label follows the data module's imperial setting.
    LbKg->setText(dm && dm->Imperial() ? Traduz(QStringLiteral("(lb):")) : Traduz(QStringLiteral("(kg):")));
    // Kept so that a cancelling close can put the data module's flag back.
    AvaliacaoAlteradaAoMostrar = dm && dm->AvaliacaoAlterada;
    if (dm) {
        // Snapshot of the measure columns keyed by Ordem, taken before any edit so that a cancel
        // can restore it.
        CopiaSomatotipo.Toma(dm->pTableSomatotipo, QStringLiteral("Ordem"),
                             {QStringLiteral("Medida1"), QStringLiteral("Medida2"), QStringLiteral("Medida3"), QStringLiteral("Media")});
        CopiaSomatotipo.Vigia(dm->pTableSomatotipo);
    }
    pPageControlSomatotipo->setCurrentWidget(pTabSheetMedidas);
    if (dm && dm->pTableSomatotipo->Active() && !dm->pTableSomatotipo->IsEmpty()) {
        guarda(dm->pTableSomatotipo, __LINE__, [dm] { dm->pTableSomatotipo->First(); });
        pDBGridZAVSomatotipo->setCurrentIndex(pDBGridZAVSomatotipo->model()->index(0, 1));
    }
    pDBGridZAVSomatotipo->setFocus(Qt::OtherFocusReason);
    // Called directly because the code text may be unchanged between showings, so textChanged
    // would not fire.
    pDBEditCodigoDaVariavelChange();
    // Changes made before this showing are never rolled back.
    MedidasAlteradas = false;
    // The configured look, and the boxes as it leaves the chart.
    if (AjustarSomatocarta)
        AjustarSomatocarta(pSomatocarta, 0);
    // setChecked does not emit clicked, so the boxes follow the chart without setting it again.
    pCheckBoxSomaCoord->setChecked(pSomatocarta->MostrarCoord());
    pCheckBoxSomaLinhas->setChecked(pSomatocarta->MostrarLinhasInternas());
    pCheckBoxMostrarFiguras->setChecked(pSomatocarta->MostrarFiguras());
    pCheckBoxLeg->setChecked(pSomatocarta->Legenda()->Visivel());
    pCheckBoxLegCoord->setChecked(pSomatocarta->Legenda()->MostrarCoord());
}

bool TpFrmSomatotipo::FormCloseQuery(int resultado)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return true;
    TTable* medidas = dm->pTableSomatotipo;
    TTable* notas = dm->pTableSomatotipoNotas;
    // OK and comments both commit the pending edits of measures and notes.
    if (resultado == mrOk || resultado == mrComentarios) {
        if (EmEdicao(medidas) && !guarda(medidas, __LINE__, [medidas] { medidas->Post(); }))
            return false;
        if (EmEdicao(notas) && !guarda(notas, __LINE__, [notas] { notas->Post(); }))
            return false;
    } else {
        // On this path, any failed cancel or rollback keeps the form open.
        if (EmEdicao(medidas) && !guarda(medidas, __LINE__, [medidas] { medidas->Cancel(); }))
            return false;
        if (EmEdicao(notas) && !guarda(notas, __LINE__, [notas] { notas->Cancel(); }))
            return false;
        // Only the rows this form wrote go back, and only while no other workstation wrote them since.
        if (MedidasAlteradas && !guarda(medidas, __LINE__, [&] { CopiaSomatotipo.Restaura(medidas, true); }))
            return false;
        // Restores the evaluation's changed flag to what it was when the form was shown.
        dm->AvaliacaoAlterada = AvaliacaoAlteradaAoMostrar;
    }
    // Both paths release and empty the snapshot.
    CopiaSomatotipo.Solta();
    CopiaSomatotipo.Limpa();
    return true;
}

void TpFrmSomatotipo::done(int r)
{
    // Every close route ends here; a false FormCloseQuery keeps the dialog open.
    if (!FormCloseQuery(r))
        return;
    QDialog::done(r);
}

void TpFrmSomatotipo::pBotaoComentariosClick()
{
    done(mrComentarios);
}

void TpFrmSomatotipo::reject()
{
    done(mrCancel);
}

void TpFrmSomatotipo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // FormCreate re-lays the columns with the translated title and reloads the history.
        FormCreate();
    }
    QDialog::changeEvent(event);
}
