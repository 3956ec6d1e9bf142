/*
 * Runs one print job over the sections chosen in the print dialog. ImprimeSelecionados checks that
 * some chosen section has a function, creates the report template, starts the document, prints the
 * card without a page header, then prints each other chosen section in SecoesDoRelatorio's order,
 * and finally ends or aborts the document. The section functions call back into AbreSecao,
 * IniciaSecao and ImprimeDadosDoAvaliado, which paint the bands and step the progress bar. Each
 * step runs pending events, so a Cancel click sets bCancelar and the next check stops the job. The
 * template is freed after every job and when the window is destroyed.
 */
#include "FrmCentralDeImpressao.h"
#include "ui_FrmCentralDeImpressao.h"
#include "ui_FrmRelatorio.h"

#include "ArquivoSeguro.h"
#include "DataModuleKelvanu.h"
#include "FrmRelatorio.h"
#include "MessageService.h"
#include "PreferenciasDoRelatorio.h"
#include "Printer.h"
#include "SecoesDoRelatorio.h"
#include "Shape.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

// Cleared by the destructor when it points at the window being destroyed.
TpFrmCentralDeImpressao* pFrmCentralDeImpressao = nullptr;

namespace {
// Why the report's file could not be written, on a line of its own; empty when it could.
QString motivoDoArquivo()
{
    const TErroDeArquivo& erro = Printer().FileError();
    // A failed file error yields a newline followed by its description, so the result can be
    // appended to a message.
    return erro ? QLatin1Char('\n') + DescricaoDaFalha(Printer().OutputFileName(), erro, Traduz) : QString();
}

// Whether the job's pages would take the place of a file already under the report's name.
bool substituiArquivo()
{
    const QString arquivo = Printer().OutputFileName();
    // An empty name means the job writes no file, so nothing can be replaced.
    return !arquivo.isEmpty() && QFileInfo::exists(arquivo);
}
} // namespace

const std::array<TDefinicaoDeSecao, kNumeroDeSecoes>& SecoesDoRelatorio()
{
    // Each entry sits at the index of its TSecao value, because DefinicaoDaSecao and the Secoes
    // flags index by that value. The table is built once, on first use.
    static const std::array<TDefinicaoDeSecao, kNumeroDeSecoes> secoes = {{
        {TSecao::Carteira, "Carteira", &ImprimeCarteira},
        {TSecao::Anamnese, "Anamnese", &ImprimeAnamnese},
        {TSecao::ParQ, "ParQ", &ImprimeParQ},
        {TSecao::ResultadoComposicao, "ResultadoComposicao", &ImprimeResultadoComposicao},
        {TSecao::Parametros, "Parametros", &ImprimeParametros},
        {TSecao::Evolucao, "Evolucao", &ImprimeEvolucao},
        {TSecao::ProjecaoComp, "ProjecaoComp", &ImprimeProjecaoComp},
        {TSecao::Perimetria, "Perimetria", &ImprimePerimetria},
        {TSecao::EvolucaoPerimetria, "EvolucaoPerimetria", &ImprimeEvolucaoPerimetria},
        {TSecao::ResultadoResistencia, "ResultadoResistencia", &ImprimeResultadoResistencia},
        {TSecao::FlexSA, "FlexSA", &ImprimeFlexSA},
        {TSecao::FlexAngulos, "FlexAngulos", &ImprimeFlexAngulos},
        {TSecao::IntervClass, "IntervClass", &ImprimeIntervClass},
        {TSecao::Somatotipo, "Somatotipo", &ImprimeSomatotipo},
        {TSecao::Postural, "Postural", &ImprimePostural},
        {TSecao::ResultadosVO2, "ResultadosVO2", &ImprimeResultadosVO2},
        {TSecao::RegistrosVO2, "RegistrosVO2", &ImprimeRegistrosVO2},
        {TSecao::GraficosVO2, "GraficosVO2", &ImprimeGraficosVO2},
        {TSecao::Periodizacao, "Periodizacao", &ImprimePeriodizacao},
        {TSecao::Laudo, "Laudo", &ImprimeLaudo},
    }};
    return secoes;
}

const TDefinicaoDeSecao& DefinicaoDaSecao(TSecao Secao)
{
    return SecoesDoRelatorio()[size_t(Secao)];
}

TpFrmCentralDeImpressao::TpFrmCentralDeImpressao(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TpFrmCentralDeImpressao>())
{
    ui->setupUi(this);
    // The window is fixed at 288 by 102. With only a title bar and no close box, Cancel is the way
    // out.
    setFixedSize(288, 102);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSize(8);
    ui->pLabelRelatorio->setFont(fonte);
    connect(ui->pBotaoCancelar, &QPushButton::clicked, this, &TpFrmCentralDeImpressao::pBotaoCancelarClick);
    // While a job prints only this window takes input, so its Cancel is the one thing a click
    // can do.
    setWindowModality(Qt::ApplicationModal);
    // The window is centred on the primary screen's free area. Without a screen it keeps its
    // default place.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TpFrmCentralDeImpressao::~TpFrmCentralDeImpressao()
{
    LiberaRelatorio();
    if (pFrmCentralDeImpressao == this)
        pFrmCentralDeImpressao = nullptr;
}

QLabel* TpFrmCentralDeImpressao::pLabelRelatorio() const
{
    return ui->pLabelRelatorio;
}

QProgressBar* TpFrmCentralDeImpressao::pProgressBar() const
{
    return ui->pProgressBar;
}

QPushButton* TpFrmCentralDeImpressao::pBotaoCancelar() const
{
    return ui->pBotaoCancelar;
}

void TpFrmCentralDeImpressao::pBotaoCancelarClick()
{
    bCancelar = true;
}

// Esc and closing only raise the flag. The window stays up until ImprimeSelecionados hides it at
// the end of the job.
void TpFrmCentralDeImpressao::reject()
{
    pBotaoCancelarClick();
}

bool TpFrmCentralDeImpressao::HaSecoesParaImprimir() const
{
    // A section counts only when it is both chosen and has a function.
    for (const TDefinicaoDeSecao& d : SecoesDoRelatorio())
        if (d.Imprime && Secao(d.Secao))
            return true;
    return false;
}

bool TpFrmCentralDeImpressao::AtualizaProgresso(int Posicao)
{
    ui->pProgressBar->setValue(Posicao);
    // The progress shows, and a click on Cancel (the only window that takes input meanwhile)
    // is seen at once.
    QCoreApplication::processEvents();
    // The flag is read after the events ran, so a click processed just now already counts.
    return bCancelar;
}

void TpFrmCentralDeImpressao::CriaRelatorio(QWidget* Dono)
{
    if (!pFrmRelatorio)
        pFrmRelatorio = new TpFrmRelatorio(Dono);
}

void TpFrmCentralDeImpressao::LiberaRelatorio()
{
    // Deleting a null template does nothing, so this is called freely before and after jobs.
    delete pFrmRelatorio;
    pFrmRelatorio = nullptr;
}

TShape* TpFrmCentralDeImpressao::ProcuraCelula(QWidget* Container, int Tag)
{
    if (!Container)
        return nullptr;
    // Only direct children are searched. The tag must equal Tag as an integer.
    for (QObject* o : Container->children())
        if (auto* forma = qobject_cast<TShape*>(o); forma && forma->property("Tag") == QVariant(Tag))
            return forma;
    return nullptr;
}

void TpFrmCentralDeImpressao::mostraRotulo(const QString& Texto)
{
    ui->pLabelRelatorio->setText(Texto);
    // The label is painted at once, since the job keeps the event loop from doing it.
    ui->pLabelRelatorio->repaint();
}

void TpFrmCentralDeImpressao::iniciaDocumento(const QString& Titulo)
{
    mostraRotulo(Traduz(QStringLiteral("Carregando módulo de impressão...")));
    // The window shows and paints its message before the template is created.
    show();
    ui->pLabelRelatorio->repaint();
    CriaRelatorio(this);
    if (!pFrmRelatorio)
        throw Exception(Traduz(QStringLiteral("Não foi possível iniciar a impressão.")));
    // Both failures throw, and ImprimeSelecionados catches them. iniciado stays false, so no
    // document is ended.
    if (!pFrmRelatorio->IniciaImpressao(Titulo))
        throw Exception(Traduz(QStringLiteral("Não foi possível iniciar a impressão.")) + motivoDoArquivo());
}

bool TpFrmCentralDeImpressao::ImprimeSelecionados(const QString& Titulo)
{
    if (!HaSecoesParaImprimir())
        return false;
    // A fresh job: earlier cancels are cleared, and any leftover template is freed.
    bCancelar = false;
    LiberaRelatorio();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TPreferenciasDoRelatorio& preferencias = PreferenciasDoRelatorio();
    // The band colours are copied for every job, so changes to the preferences take effect on the
    // next print.
    CorTarjas = TShape::ParaQColor(preferencias.CorTarjasPrincipais());
    CorFonteTarjas = TShape::ParaQColor(preferencias.CorFonteTarjasPrincipais());
    // While the job prints, the joint table shows only the joints in use.
    TTable* articulacoes = pDataModule ? pDataModule->pTableArticulacoes : nullptr;
    // The joint table's earlier filter state is remembered so it can be restored after the job.
    const bool filtrada = articulacoes && articulacoes->Filtered();
    bool iniciado = false;
    bool completo = false;
    try {
        if (articulacoes)
            articulacoes->SetFiltered(true);
        const TDefinicaoDeSecao& carteira = DefinicaoDaSecao(TSecao::Carteira);
        if (Secao(TSecao::Carteira) && carteira.Imprime) {
            iniciaDocumento(Titulo);
            iniciado = true;
            pFrmRelatorio->pCabecalho = nullptr; // the card has no page header
            carteira.Imprime(this);
            pFrmRelatorio->pCabecalho = pFrmRelatorio->ui->pPanelCabecalho;
            pFrmRelatorio->pUltimoPainel = nullptr;
        }
        bool outras = false;
        for (const TDefinicaoDeSecao& d : SecoesDoRelatorio())
            outras = outras || (d.Secao != TSecao::Carteira && d.Imprime && Secao(d.Secao));
        if (!bCancelar && outras) {
            if (!iniciado) {
                iniciaDocumento(Titulo);
                iniciado = true;
            }
            pFrmRelatorio->ui->pLabelVO2Subscrito->hide();
            // Resets the bar. The loop reads bCancelar itself, so the result can be ignored.
            AtualizaProgresso(0);
            for (const TDefinicaoDeSecao& d : SecoesDoRelatorio()) {
                if (d.Secao == TSecao::Carteira)
                    continue;
                // Sections printed earlier may show the subscript, so it is hidden again before
                // the report section.
                if (d.Secao == TSecao::Laudo)
                    pFrmRelatorio->ui->pLabelVO2Subscrito->hide();
                // Once cancelled, the remaining sections are skipped, but the loop still resets
                // the bar.
                if (!bCancelar && Secao(d.Secao) && d.Imprime)
                    d.Imprime(this);
                AtualizaProgresso(0);
            }
        }
        // Reached only without an exception, and complete only when no Cancel came.
        completo = !bCancelar;
    } catch (const EAbort&) {
        // Already reported where it happened (a database failure).
    } catch (const Exception& e) {
        MessageService::Show(e.Message(), Traduz(QStringLiteral("Erro na impressão")), MB_OK | MB_ICONERROR, this);
    } catch (...) {
        MessageService::Show(Traduz(QStringLiteral("Erro na impressão.")), Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR, this);
    }
    // The pages printed so far are ended as a document, unless the job stopped short and they
    // would replace an earlier report: that one is kept whole.
    if (iniciado && pFrmRelatorio) {
        // Example: a job cancelled midway with the report's file already present aborts, and the
        // old file stays. The same job with no such file ends its partial pages as a document.
        if (!completo && substituiArquivo())
            Printer().Abort();
        else
            pFrmRelatorio->FinalizaImpressao();
        // The file keeps the report it held: the user is told why.
        if (Printer().FileError())
            MessageService::Show(Traduz(QStringLiteral("Não foi possível gravar o relatório.")) + motivoDoArquivo(),
                                 Traduz(QStringLiteral("Erro na impressão")), MB_OK | MB_ICONERROR, this);
    }
    hide();
    // Pairs with the setOverrideCursor above. Every exception is caught first, so this always
    // runs.
    QGuiApplication::restoreOverrideCursor();
    LiberaRelatorio();
    if (articulacoes) {
        try {
            articulacoes->SetFiltered(filtrada);
        } catch (const Exception&) {
            // The table is shown as it was at the next opening.
        }
    }
    return completo;
}

// ---------------------------------------------------------------------------------------------
// The section frame

bool TpFrmCentralDeImpressao::AbreSecao(const QString& Rotulo, const QString& Titulo, const QList<QWidget*>& Tarjas,
                                        TEstiloDoTitulo Estilo, bool bNovaPagina)
{
    // IniciaSecao returns false only on Cancel.
    if (!IniciaSecao(Rotulo, Titulo, Tarjas, Estilo))
        return false;
    if (!bNovaPagina)
        return true;
    pFrmRelatorio->NovaPagina();
    // After the new page the bar moves to 20. False means stop.
    return !AtualizaProgresso(20);
}

bool TpFrmCentralDeImpressao::IniciaSecao(const QString& Rotulo, const QString& Titulo, const QList<QWidget*>& Tarjas,
                                          TEstiloDoTitulo Estilo)
{
    mostraRotulo(Rotulo);
    // The bar is set to 10 and Cancel is checked before anything is painted.
    if (AtualizaProgresso(10))
        return false;
    TpFrmRelatorio* r = pFrmRelatorio;
    QLabel* titulo = r->ui->pLabelTitulo;
    titulo->setText(Titulo);
    QList<QWidget*> barras = {r->ui->pPanelTituloDadosAvaliado, r->ui->pPanelTituloDadosAvaliacao};
    barras += Tarjas;
    // With one configured colour, the title and every band take it. Otherwise the title's colour
    // follows the section's style, and the bands take one fixed colour.
    if (bCorUnica) {
        TpFrmRelatorio::PintaTarja(titulo, CorTarjas, CorFonteTarjas);
        for (QWidget* b : barras)
            TpFrmRelatorio::PintaTarja(b, CorTarjas, CorFonteTarjas);
    } else {
        switch (Estilo) {
        case TEstiloDoTitulo::Normal: TpFrmRelatorio::PintaTarja(titulo, QColor(0, 128, 128), Qt::white); break;
        case TEstiloDoTitulo::Comentarios: TpFrmRelatorio::PintaTarja(titulo, QColor(128, 128, 0), Qt::white); break;
        case TEstiloDoTitulo::VO2: TpFrmRelatorio::PintaTarja(titulo, QColor(255, 255, 0), Qt::black); break;
        }
        for (QWidget* b : barras)
            TpFrmRelatorio::PintaTarja(b, QColor(0, 0, 128), Qt::white);
    }
    return true;
}

bool TpFrmCentralDeImpressao::ImprimeDadosDoAvaliado(int ProgressoEntre, int ProgressoDepois)
{
    TpFrmRelatorio* r = pFrmRelatorio;
    r->ImprimePainel(r->ui->pPanelDadosAvaliado);
    // A negative step skips its progress check. Example: (-1, 30) prints both panels with no check
    // between them, then sets 30 and reports a Cancel.
    if (ProgressoEntre >= 0 && AtualizaProgresso(ProgressoEntre))
        return false;
    r->ImprimePainel(r->ui->pPanelDadosAvaliacao);
    return ProgressoDepois < 0 || !AtualizaProgresso(ProgressoDepois);
}
