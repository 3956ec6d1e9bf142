/*
 * Runs the program from start to end: KelvanoMain takes the per-folder instance lock, shows a
 * progress bar and then the splash, creates the configuration and the data module, checks the
 * display, creates the forms and runs the message loop. Most objects live in globals, and the
 * callbacks installed here read those globals each time they are called. That lets forms and
 * dialogs reach the configuration and the data module without holding them. Every failure is
 * caught in KelvanoMain, reported, and followed by the same shut-down, which deletes the forms and
 * the data module and then releases the lock.
 */
#include "Kelvano.h"

#include "Application.h"
#include "DataModuleKelvanu.h"
#include "FrmBarraDeProgresso.h"
#include "FrmConfigOnLine.h"
#include "FrmMsgOnLine.h"
#include "FrmPrimeiraExecucao.h"
#include "InstanceLock.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tconfiguracao.h"
#include "frmSplashKelvanu.h"
#include "main.h"

#include "FrmFlexibilidadeSA.h"
#include "FrmIntegrado.h"
#include "FrmPerimetria.h"
#include "FrmProgramarSensor.h"
#include "FrmResistencia.h"
#include "FrmVO2Manual.h"
#include "FrmTEOnline.h"
#include "TVE.h"
#include "frmMensagemDestacada.h"
#include "frmComposicao.h"
#include "DBLookupComboBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cerrno>
#include <cstring>

// Rules are checked in order and the first one that fails gives the message. For example, ppi 144
// fails the first rule, 1024x600 at 96 fails the second, and 800x768 at 120 fails the third
// because only one side has to be at the minimum. 1024x768 at 120 passes all three and returns an
// empty list.
QStringList VerificaTela(int ppi, int width, int height)
{
    const QString titulo = QStringLiteral("Configuração do Windows incompatível com o Kelvano!");
    if (ppi != 96 && ppi != 120)
        return {titulo, QStringLiteral("\n\nAjuste o tamanho da fonte para 96 ou 120 pixels por polegada.")};
    if (width < 800 || height < 600)
        return {titulo, QStringLiteral("\n\nAjuste a resolução para no mínimo 800 x 600.")};
    if ((width == 800 || height == 600) && ppi > 96)
        return {titulo, QStringLiteral("\n\nAumente a resolução ou diminua o tamanho da fonte.")};
    return {};
}

// Copies the configuration's test settings into a value for the manual VO2 form. Without a
// configuration the struct keeps its own defaults.
TAjustesTesteManual AjustesDoTesteManual()
{
    TAjustesTesteManual a;
    if (!pConfiguracao)
        return a;
    a.TipoErgometro = pConfiguracao->TipoErgometro;
    a.NumProtocoloAtivoEsteira = pConfiguracao->NumProtocoloAtivoEsteira;
    a.NumProtocoloAtivoBicicleta = pConfiguracao->NumProtocoloAtivoBicicleta;
    a.TipoClassAptCardio = pConfiguracao->TipoClassAptCardio;
    a.FormaDetZonaTrein = pConfiguracao->FormaDetZonaTrein;
    a.CalVE = pConfiguracao->CalVE;
    a.UnidadeDePotencia = pConfiguracao->UnidadeDePotencia;
    return a;
}

// Each argument is tested as a prefix, so "/p", "/pausa" and "/P..." differ: the last one does not
// match because the test is case-sensitive.
bool TemArgumentoP(const QStringList& arguments)
{
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1String("/p")))
            return true;
    return false;
}

// Starts from TMultiplicadores' own defaults and overwrites all six factors only when a
// configuration exists.
Composicao::TMultiplicadores LeMultiplicadoresDoPesoIdeal()
{
    Composicao::TMultiplicadores m;
    if (const TConfiguracao* c = pConfiguracao) {
        m.SedentarioMasc = c->MultiplicadorSedentarioMasc;
        m.AtivoMasc = c->MultiplicadorAtivoMasc;
        m.AtletaMasc = c->MultiplicadorAtletaMasc;
        m.SedentarioFem = c->MultiplicadorSedentarioFem;
        m.AtivoFem = c->MultiplicadorAtivoFem;
        m.AtletaFem = c->MultiplicadorAtletaFem;
    }
    return m;
}

void LigaVizinhosDoDataModule(TpDataModule& dm)
{
    // Each reads the global when it is needed: the forms come and go after the data module.
    dm.Vizinhos.ValorDasMedidas = [] { return pConfiguracao ? pConfiguracao->ValorDasMedidas : 0; };
    // Ergometer 1 is the bicycle; any other number sets the treadmill's active protocol. Without a
    // configuration the number is dropped.
    dm.Vizinhos.ProtocoloAtivo = [](int ergometro, int numero) {
        if (pConfiguracao)
            (ergometro == 1 ? pConfiguracao->NumProtocoloAtivoBicicleta : pConfiguracao->NumProtocoloAtivoEsteira) = numero;
    };
    dm.Vizinhos.MedidasDaComposicaoAlteradas = [] {
        if (pFrmComposicao)
            pFrmComposicao->MedidasAlteradas = true;
    };
    dm.Vizinhos.FormulaDaComposicaoAlterada = [] {
        if (pFrmComposicao)
            pFrmComposicao->FormulasAlteradas = true;
    };
    dm.Vizinhos.MedidasDaPerimetriaAlteradas = [] {
        if (pFrmPerimetria)
            pFrmPerimetria->MedidasAlteradas = true;
    };
    // True only while the composition form's formula box has keyboard focus and shows exactly this
    // text.
    dm.Vizinhos.FormulaNaCaixaDaComposicao = [](const QString& texto) {
        const QComboBox* caixa = pFrmComposicao ? pFrmComposicao->pDBLookupComboBoxFormula : nullptr;
        return caixa && caixa->hasFocus() && caixa->currentText() == texto;
    };
    // A modal question with its "No" button hidden. The result is true only when the dialog
    // returns mrYes.
    dm.Vizinhos.ConfirmaProtocolo = [](const QString& texto) {
        TpFrmMsgOnLine pergunta;
        pergunta.pBitBtnNao()->hide();
        pergunta.pLabelMensagem()->setText(texto);
        return MessageService::Exec(&pergunta) == mrYes;
    };
    dm.Vizinhos.MostraConversao = [](bool visivel, const QString& tabela) {
        if (pFrmSplashKelvanu)
            pFrmSplashKelvanu->MostraConversao(visivel, tabela);
    };
}

// Travado means the lock was taken, so there is nothing to report and the text is empty. For the
// other failures the text is the general line followed by a detail chosen from the error path and
// the errno code the lock kept.
QString MensagemDaTrava(const TravaInstancia& trava, TravaInstancia::Resultado resultado, const TIvDictionary& d)
{
    using R = TravaInstancia::Resultado;
    if (resultado == R::JaEmUso)
        return d.Translate(QStringLiteral("Já existe um iNUSK Kelvano sendo executado.\nEsta execução será encerrada."));
    if (resultado == R::Travado)
        return {};
    const bool criar = resultado == R::ErroCriar;
    QString texto = criar ? d.Translate(QStringLiteral("Erro ao criar dados da aplicação - 001.\nO aplicativo será encerrado."))
                          : d.Translate(QStringLiteral("Erro ao avaliar dados da aplicação - 002.\nO aplicativo será encerrado."));
    // What is wrong, and where.
    const QFileInfo onde(trava.CaminhoDoErro());
    // When creating fails and the error path is not a folder, the detail names its parent folder;
    // otherwise it names the path itself.
    const QString pasta = QDir::toNativeSeparators(criar && !onde.isDir() ? onde.absolutePath() : onde.absoluteFilePath());
    const QString arquivo = QDir::toNativeSeparators(onde.absoluteFilePath());
    const int codigo = trava.CodigoDoErro();
    QString detalhe;
    // Only the create failure separates permission and full-disk codes. Any other code, and any
    // read failure other than a permission error, adds the system's own text for the code.
    if (criar && (codigo == EACCES || codigo == EPERM || codigo == EROFS))
        detalhe = d.Translate(QStringLiteral("Este usuário não tem permissão para gravar na pasta:\n%1")).arg(pasta);
    else if (criar && (codigo == ENOSPC || codigo == EDQUOT))
        detalhe = d.Translate(QStringLiteral("Não há espaço livre no disco da pasta:\n%1")).arg(pasta);
    else if (criar)
        detalhe = d.Translate(QStringLiteral("Não foi possível gravar na pasta:\n%1")).arg(pasta) + QStringLiteral("\n(") +
                  QString::fromLocal8Bit(std::strerror(codigo)) + QLatin1Char(')');
    else if (codigo == EACCES || codigo == EPERM)
        detalhe = d.Translate(QStringLiteral("Este usuário não tem permissão para ler o arquivo:\n%1")).arg(arquivo);
    else
        detalhe = d.Translate(QStringLiteral("Não foi possível ler o arquivo:\n%1")).arg(arquivo) + QStringLiteral("\n(") +
                  QString::fromLocal8Bit(std::strerror(codigo)) + QLatin1Char(')');
    return texto + QStringLiteral("\n\n") + detalhe;
}

void MostraPintado(QWidget* janela)
{
    // A window shown is on screen only once the display system has mapped it, which it does
    // while events are processed: until then a repaint paints nothing.
    janela->show();
    // With no native window yet, the loop is skipped and the repaint happens at once.
    QWindow* w = janela->windowHandle();
    const QDeadlineTimer prazo(kEsperaPelaTelaMs);
    // Waits at most kEsperaPelaTelaMs, handling events for up to 20 ms per round. User input is
    // excluded, so clicks made during the wait are not acted on here.
    while (w && !w->isExposed() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    janela->repaint();
}

namespace {
// Moves the progress bar when it exists and does nothing otherwise, so the steps after a failure
// can call it safely.
void progresso(int p)
{
    if (pFrmBarraDeProgresso)
        pFrmBarraDeProgresso->SetPosicao(p);
}

// Each pointer is nulled after deletion so that the later shut-down, which deletes the progress
// bar again, deletes nothing twice.
void liberaFormulariosDeInicio()
{
    delete pFrmBarraDeProgresso;
    pFrmBarraDeProgresso = nullptr;
    delete pConfiguracao;
    pConfiguracao = nullptr;
}
} // namespace

int KelvanoMain(TApplication& app)
{
    // 1. One copy per folder.
    TravaInstancia trava;
    // Any result other than Travado ends the run here, before any window or configuration exists.
    // No lock was taken, so none is released.
    const TravaInstancia::Resultado travada = trava.Travar();
    if (travada != TravaInstancia::Resultado::Travado) {
        // Before the language is settled: the one an earlier run stored, read without writing.
        TIvDictionary dicionario(QStringLiteral("kelvano"));
        // The language stored by an earlier run, since the data module and its dictionary do not
        // exist yet.
        dicionario.SetActiveLanguage(IdiomaGravado());
        MessageService::Show(MensagemDaTrava(trava, travada, dicionario), QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
        return 0;
    }

    int idioma = 0;
    try {
        // 2.
        pFrmBarraDeProgresso = new TpFrmBarraDeProgresso();
        MostraPintado(pFrmBarraDeProgresso);
        // 3.
        idioma = LeIdiomaDaExecucao();
        // 4.
        app.SetTitle(QStringLiteral("iNUSK Kelvano"));
        // 5.
        pConfiguracao = new TConfiguracao();
        // Without a configuration the online configuration form sees unit 1.
        TpFrmConfigOnLine::UnidadeDeMedida = [] { return pConfiguracao ? pConfiguracao->UnidadeDeMedida : 1; };
        CriaFrmVO2Manual = [](QWidget* dono) -> QDialog* { return new TpFrmVO2Manual(dono, AjustesDoTesteManual()); };
        TpFrmTEOnline::MensagemDestacada = [](QWidget* pai, const QString& texto, const QString& titulo) {
            TpFrmMensagemDestacada aviso(pai);
            aviso.setWindowTitle(titulo);
            aviso.pLabelMensagem()->setText(texto);
            MessageService::Exec(&aviso);
        };
        // The threshold's search zone of an activity class, from the configuration read afresh.
        TpFrmVE::LimitesDaConfiguracao = [](int condicionamento) {
            pConfiguracao->Carregar();
            const TConfiguracao& c = *pConfiguracao;
            if (condicionamento == 0)
                return std::pair<int, int>{c.SedentaryLeft, c.SedentaryRight};
            if (condicionamento == 1)
                return std::pair<int, int>{c.ActiveLeft, c.ActiveRight};
            return std::pair<int, int>{c.AthletLeft, c.AthletRight};
        };
        progresso(5);
        // 6.
        pDataModule = new TpDataModule(&app, idioma); // a database installed now speaks the language chosen
        LigaVizinhosDoDataModule(*pDataModule);
        // Set again after construction so that the data module's dictionary uses the language of
        // this run.
        pDataModule->pIvDictionary->SetActiveLanguage(idioma);
        // The units the user works in, read where the configuration keeps them.
        pDataModule->LeUnidadeDeMedida = [] { return pConfiguracao->UnidadeDeMedida; };
        pDataModule->LeUnidadeDePotencia = [] { return pConfiguracao->UnidadeDePotencia; };
        // 7.
        pFrmSplashKelvanu = new TpFrmSplashKelvanu();
        pFrmSplashKelvanu->CarregaImagem(QStringLiteral(":/resources/SPLASH.jpg"));
        // The bar is hidden while the splash appears, then shown again on top of it.
        pFrmBarraDeProgresso->hide();
        MostraPintado(pFrmSplashKelvanu);
        // Places the bar at the splash's right edge with its bottom 68 pixels above the splash's
        // bottom edge.
        pFrmBarraDeProgresso->move(pFrmSplashKelvanu->x() + pFrmSplashKelvanu->width() - pFrmBarraDeProgresso->width(),
                                   pFrmSplashKelvanu->y() + pFrmSplashKelvanu->height() - pFrmBarraDeProgresso->height() - 68);
        MostraPintado(pFrmBarraDeProgresso);
        progresso(20);
        // 8.
        if (!TemArgumentoP(app.arguments().mid(1))) {
            // 9.
            const QScreen* screen = QGuiApplication::primaryScreen();
            // Without a primary screen the check sees 96 ppi at 800x600, which passes every rule:
            // 800 is at the minimum, but the ppi is not above 96.
            const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
            const QSize size = screen ? screen->size() : QSize(800, 600);
            const QStringList erro = VerificaTela(ppi, size.width(), size.height());
            // When the check fails, the message is translated in two parts and the splash is
            // deleted. The run then ends through shut-down without any form.
            if (!erro.isEmpty()) {
                const TIvDictionary* d = pDataModule->pIvDictionary;
                MessageService::Show(d->Translate(erro[0]) + d->Translate(erro[1]), QStringLiteral("Kelvano"),
                                     MB_OK | MB_ICONERROR);
                delete pFrmSplashKelvanu;
                pFrmSplashKelvanu = nullptr;
            } else {
                // 10.
                progresso(30);
                // Forms are created in this order, with the bar advancing 10 per form from 30 to
                // 100.
                pFrmPrincipal = new TpFrmPrincipal();
                progresso(40);
                pFrmComposicao = new TpFrmComposicao();
                pFrmComposicao->LeMultiplicadores = LeMultiplicadoresDoPesoIdeal;
                progresso(50);
                pFrmPerimetria = new TpFrmPerimetria();
                progresso(60);
                pFrmResistencia = new TpFrmResistencia();
                progresso(70);
                pFrmFlexSA = new TpFrmFlexSA();
                progresso(80);
                pFrmIntegrado = new TpFrmIntegrado();
                pFrmIntegrado->CoresDosMarcadores = [] {
                    if (!pConfiguracao)
                        return TCoresDosMarcadores{};
                    return TCoresDosMarcadores{pConfiguracao->CorSim, pConfiguracao->CorMarcadorHorz, pConfiguracao->CorMarcadorVert};
                };
                progresso(90);
                pFrmProgSensor = new TpFrmProgSensor();
                progresso(100);
                pFrmPrincipal->show();
                // Blocks until the application quits. The forms created above stay alive until
                // shut-down.
                TApplication::Run();
            }
        }
    } catch (const EDatabaseError& e) {
        // The progress bar and the configuration are deleted before the message is shown.
        liberaFormulariosDeInicio();
        // pDataModule stays unset when its constructor raised, since the assignment never
        // happened. That is the case handled in the else branch.
        if (pDataModule) {
            if (BaseEmUso(e))
                MostraBaseEmUso(*pDataModule->pIvDictionary);
            else
                app.ShowException(e);
        } else {
            // The data module could not reach the database (missing or unwritable folder,
            // damaged file, or kept locked by another workstation, which may be installing it):
            // nothing was written; the program ends. The dictionary went with the data module,
            // so the message takes the chosen language from one of its own.
            TIvDictionary dicionario(QStringLiteral("kelvano"));
            // idioma holds the language read in step 3, or 0 if the failure came before that step.
            dicionario.SetActiveLanguage(idioma);
            if (BaseEmUso(e))
                MostraBaseEmUso(dicionario);
            else
                MessageService::Show(dicionario.Translate(QStringLiteral("Não foi possível abrir a base de dados do Kelvano.")) +
                                         QStringLiteral("\n\n") +
                                         DescreveFalhaDaBase(e, TDatabase::AliasPath(QStringLiteral("iNUSKKELVANO")), dicionario),
                                     QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONERROR);
        }
    } catch (const Exception& e) {
        liberaFormulariosDeInicio();
        app.ShowException(e);
    } catch (const std::exception& e) {
        liberaFormulariosDeInicio();
        // The standard exception's text is taken as UTF-8 and wrapped in the application's own
        // exception type for display.
        app.ShowException(Exception(QString::fromUtf8(e.what())));
    }

    // Shut-down: the forms and the data module go with the application object.
    delete pFrmProgSensor;
    delete pFrmIntegrado;
    delete pFrmFlexSA;
    delete pFrmResistencia;
    delete pFrmPerimetria;
    delete pFrmComposicao;
    delete pFrmPrincipal;
    delete pFrmSplashKelvanu;
    pFrmSplashKelvanu = nullptr;
    delete pFrmBarraDeProgresso;
    pFrmBarraDeProgresso = nullptr;
    delete pDataModule;
    // The lock is released last, after every form and the data module are gone.
    trava.Destravar();
    return 0;
}
