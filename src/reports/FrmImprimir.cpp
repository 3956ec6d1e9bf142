/*
 * Lets the user tick which report sections to print. Each entry of kCaixas ties a box to its
 * section and, for some boxes, to a flag set by the caller that says the evaluation has that
 * section's data. Every show ticks a box only when its section has data and the remembered
 * preference chooses it, and copies the ticks into a print centre that it creates as its child. A
 * click changes the centre and the in-memory preference at once. Ok prints through the centre,
 * asking for a PDF file when needed, and FormClose saves the preferences only after Ok and then
 * frees the centre.
 */
#include "FrmImprimir.h"
#include "ui_FrmImprimir.h"

#include "DataModuleKelvanu.h"
#include "DialogoDeArquivo.h"
#include "FrmCentralDeImpressao.h"
#include "MessageService.h"
#include "PreferenciasDoRelatorio.h"
#include "Printer.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtPrintSupport/QPrinter>

#include <memory>

TpFrmImprimir* pFrmImprimir = nullptr;

namespace {

// Each box, the section it chooses and the flag that tells whether the evaluation has its data
// (none: the box always shows the remembered choice).
struct TCaixa
{
    const char* Caixa;
    TSecao Secao;
    // Points to one of the dialog's bPossui flags and is read as this->*Possui; two boxes may
    // share one flag, as the two perimetry boxes and the two VO2 records boxes do.
    bool TpFrmImprimir::*Possui;
};

const TCaixa kCaixas[] = {
    {"pCheckBoxLaudo", TSecao::Laudo, &TpFrmImprimir::bPossuiLaudo},
    {"pCheckBoxAnamnese", TSecao::Anamnese, nullptr},
    {"pCheckBoxParQ", TSecao::ParQ, nullptr},
    {"pCheckBoxResultadoComposicao", TSecao::ResultadoComposicao, &TpFrmImprimir::bPossuiComposicao},
    {"pCheckBoxEvolucao", TSecao::Evolucao, nullptr},
    {"pCheckBoxParametros", TSecao::Parametros, &TpFrmImprimir::bPossuiParametros},
    {"pCheckBoxCarteira", TSecao::Carteira, nullptr},
    {"pCheckBoxProjecaoComp", TSecao::ProjecaoComp, &TpFrmImprimir::bPossuiPrescricao},
    {"pCheckBoxResultadoResistencia", TSecao::ResultadoResistencia, nullptr},
    {"pCheckBoxSomatotipo", TSecao::Somatotipo, &TpFrmImprimir::bPossuiSomatotipo},
    {"pCheckBoxFlexSA", TSecao::FlexSA, nullptr},
    {"pCheckBoxPerimetria", TSecao::Perimetria, &TpFrmImprimir::bPossuiPerimetria},
    {"pCheckBoxEvolucaoPerimetria", TSecao::EvolucaoPerimetria, &TpFrmImprimir::bPossuiPerimetria},
    {"pCheckBoxPostural", TSecao::Postural, &TpFrmImprimir::bPossuiPostural},
    {"pCheckBoxResultadosVO2", TSecao::ResultadosVO2, &TpFrmImprimir::bPossuiResultadosVO2},
    {"pCheckBoxRegistrosVO2", TSecao::RegistrosVO2, &TpFrmImprimir::bPossuiRegistrosVO2},
    {"pCheckBoxGraficosVO2", TSecao::GraficosVO2, &TpFrmImprimir::bPossuiRegistrosVO2},
    {"pCheckBoxFlexAngulos", TSecao::FlexAngulos, &TpFrmImprimir::bPossuiFlexAngulos},
    {"pCheckBoxIntervClass", TSecao::IntervClass, nullptr},
    {"pCheckBoxResPeriodizacao", TSecao::Periodizacao, &TpFrmImprimir::bPossuiPeriodizacao},
};

// Finds a box's entry by comparing object names; a box that is not listed gives null, and
// caixaClicada then ignores the click.
const TCaixa* caixaDe(const QCheckBox* caixa)
{
    for (const TCaixa& c : kCaixas)
        if (caixa->objectName() == QLatin1String(c.Caixa))
            return &c;
    return nullptr;
}

QString valorDe(TSecao s)
{
    // The section's name in the report configuration: the key of its remembered choice and the
    // value CaixaDaSecao searches for.
    return QString::fromLatin1(DefinicaoDaSecao(s).Valor);
}

// The program's printer writes a PDF file (none installed, or the printer set-up chose a file)
// and has no file name yet.
bool precisaDeArquivo()
{
    QPrinter& p = Printer().Device();
    return p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty();
}

} // namespace

TpFrmImprimir::TpFrmImprimir(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmImprimir>())
{
    ui->setupUi(this);
    setFixedSize(490, 410);
    for (const TCaixa& c : kCaixas) {
        QCheckBox* caixa = findChild<QCheckBox*>(QLatin1String(c.Caixa));
        // clicked fires for user clicks but not for setChecked, so the ticking in FormShow leaves
        // the preferences and bConfigAlterada alone.
        connect(caixa, &QCheckBox::clicked, this, [this, caixa] { caixaClicada(caixa); });
    }
    connect(ui->pBotaoOk, &QPushButton::clicked, this, &TpFrmImprimir::pBotaoOkClick);
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, &TpFrmImprimir::reject);
}

TpFrmImprimir::~TpFrmImprimir()
{
    // The centre is deleted here only while it is this dialog's child.
    if (pFrmCentralDeImpressao && pFrmCentralDeImpressao->parent() == this) {
        delete pFrmCentralDeImpressao;
        pFrmCentralDeImpressao = nullptr;
    }
    if (pFrmImprimir == this)
        pFrmImprimir = nullptr;
}

QCheckBox* TpFrmImprimir::CaixaDaSecao(const QString& Valor) const
{
    for (const TCaixa& c : kCaixas)
        if (valorDe(c.Secao) == Valor)
            return findChild<QCheckBox*>(QLatin1String(c.Caixa));
    return nullptr;
}

void TpFrmImprimir::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TpFrmImprimir::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(e);
}

void TpFrmImprimir::FormShow()
{
    // A centre left from an earlier show is reused; otherwise one is created as this dialog's
    // child, and FormClose frees it again.
    if (!pFrmCentralDeImpressao)
        pFrmCentralDeImpressao = new TpFrmCentralDeImpressao(this);
    m_fechado = false;
    const TPreferenciasDoRelatorio& preferencias = PreferenciasDoRelatorio();
    for (const TCaixa& c : kCaixas) {
        QCheckBox* caixa = findChild<QCheckBox*>(QLatin1String(c.Caixa));
        // A section without data shows unticked; its remembered choice stays as it is. Every
        // box can still be ticked.
        const bool disponivel = !c.Possui || this->*c.Possui;
        // For example, with bPossuiLaudo false and Laudo remembered as chosen, the box shows
        // unticked and the centre's Laudo flag is false, while the preference still reads chosen.
        caixa->setChecked(disponivel && preferencias.Escolha(valorDe(c.Secao)));
        caixa->setEnabled(true);
        pFrmCentralDeImpressao->Secao(c.Secao) = caixa->isChecked();
    }
    bConfigAlterada = false;
    ui->pGroupBoxGenericos->setFocus();
}

void TpFrmImprimir::caixaClicada(QCheckBox* Caixa)
{
    const TCaixa* c = caixaDe(Caixa);
    if (!c)
        return;
    if (pFrmCentralDeImpressao)
        pFrmCentralDeImpressao->Secao(c->Secao) = Caixa->isChecked();
    // This changes the preference only in memory; FormClose writes it, and only after Ok.
    PreferenciasDoRelatorio().Escolher(valorDe(c->Secao), Caixa->isChecked());
    bConfigAlterada = true;
}

QString TpFrmImprimir::ArquivoPdfSugerido()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    QString nome = Traduz(QStringLiteral("Relatório"));
    QDate data = QDate::currentDate();
    // The name and date are used only when their tables are open and hold a row; without an exam
    // row the date stays today's.
    if (pDataModule && pDataModule->pTableAvaliados->Active() && !pDataModule->pTableAvaliados->IsEmpty()) {
        nome = pDataModule->pTableAvaliados->FieldByName(QStringLiteral("Nome"))->AsString();
        if (pDataModule->pTableExames->Active() && !pDataModule->pTableExames->IsEmpty())
            data = pDataModule->pTableExames->FieldByName(QStringLiteral("Data"))->AsDate();
    }
    // The person's name makes the file's name: nothing in it may lead out of the folder.
    for (QChar& c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // For example, " ..a/b: " becomes " ..a_b_ " in the loop and then "a_b_" after trimming and
    // dropping the leading dots; a name made only of dots or spaces falls back to the default.
    nome = nome.trimmed();
    while (nome.startsWith(QLatin1Char('.')))
        nome.remove(0, 1);
    if (nome.isEmpty())
        nome = Traduz(QStringLiteral("Relatório"));
    if (data.isValid())
        nome += QLatin1Char(' ') + data.toString(Qt::ISODate);
    return QDir(pasta).filePath(nome + QStringLiteral(".pdf"));
}

bool TpFrmImprimir::escolheArquivoPdf(QString* Arquivo)
{
    const std::unique_ptr<QFileDialog> dialogo(
        DialogoDeArquivo(this, "pSaveDialogPdf", Traduz(QStringLiteral("Documentos PDF (*.pdf)")), QFileDialog::AcceptSave));
    dialogo->setWindowTitle(Traduz(QStringLiteral("Gravar o relatório em PDF")));
    dialogo->setDefaultSuffix(QStringLiteral("pdf"));
    const QString sugerido = ArquivoPdfSugerido();
    // Folder and file name are set separately, so the dialog opens in that folder with only the
    // name filled in.
    dialogo->setDirectory(QFileInfo(sugerido).absolutePath());
    dialogo->selectFile(QFileInfo(sugerido).fileName());
    // A cancelled dialog or an empty selection returns false and leaves Arquivo untouched.
    if (MessageService::Exec(dialogo.get()) != mrOk || dialogo->selectedFiles().isEmpty())
        return false;
    *Arquivo = dialogo->selectedFiles().constFirst();
    return !Arquivo->isEmpty();
}

void TpFrmImprimir::pBotaoOkClick()
{
    TpFrmCentralDeImpressao* centro = pFrmCentralDeImpressao;
    if (!centro)
        FormShow();
    centro = pFrmCentralDeImpressao;
    centro->bCorUnica = PreferenciasDoRelatorio().CorUnicaParaTarjas();
    // When no section is ticked nothing prints, but the dialog still closes with Ok.
    if (centro->HaSecoesParaImprimir()) {
        QString arquivo;
        if (precisaDeArquivo()) {
            // Without a file the user may choose again, or cancel.
            if (!escolheArquivoPdf(&arquivo))
                return;
            Printer().SetOutputFileName(arquivo);
        }
        centro->ImprimeSelecionados(Traduz(QStringLiteral("Relatorio do iNUSK Kelvano")));
        // Only a name set here is cleared, so the next print to a PDF printer with no file name
        // asks again.
        if (!arquivo.isEmpty())
            Printer().SetOutputFileName(QString());
    }
    done(mrOk);
}

void TpFrmImprimir::reject()
{
    done(mrCancel);
}

void TpFrmImprimir::done(int r)
{
    // The result is set before FormClose, which saves the preferences only when result() is
    // already mrOk; QDialog::done would set it too late for that.
    setResult(r);
    FormClose();
    QDialog::done(r);
}

void TpFrmImprimir::FormClose()
{
    // After the first call, further calls do nothing until the next show resets m_fechado.
    if (m_fechado)
        return;
    m_fechado = true;
    // The destructor of Libera frees the centre when FormClose returns, and also when Salvar
    // throws.
    struct Libera
    {
        ~Libera()
        {
            delete pFrmCentralDeImpressao;
            pFrmCentralDeImpressao = nullptr;
        }
    } libera;
    if (bConfigAlterada && result() == mrOk) {
        bConfigAlterada = false;
        PreferenciasDoRelatorio().Salvar();
    }
}
