/*
 * Runs the backup dialog: one page creates an archive of the database folder and the other
 * restores one, each page a folder tree beside a list of .zip files. A command takes the program's
 * instance lock, checks the folders and the database folder the alias leads to, asks for a name or
 * a confirmation, and then runs the archive work on this thread through executa. executa shows the
 * progress panels, hands the work a Progresso whose callbacks update the bars and pump events, and
 * turns an EBackup into a message. While a run is on, Cancel, Esc and the close box only set
 * m_cancelar, which the work reads through Progresso::Cancelado. A timer on its own thread counts
 * ticks and queues mostraTempo back to this thread.
 */
#include "UBackup.h"
#include "ui_UBackup.h"

#include "Application.h"
#include "ArquivoSeguro.h"
#include "Database.h"
#include "Dictionary.h"
#include "DvlTimer.h"
#include "FrmPrimeiraExecucao.h"
#include "InstanceLock.h"
#include "MessageService.h"
#include "PrivateFolder.h"
#include "Registry.h"
#include "TravaDaBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QScreen>

// The first form built, whose dictionary Traduz uses; the destructor clears it only when it still
// points to that form.
TpFormBackup* pFormBackup = nullptr;

namespace {

// Fixed heights of the form: idle, and with the file and total panels shown (565 - 423 = 142
// more).
constexpr int kAlturaParada = 423;
constexpr int kAlturaExecutando = 565;
// The alias TDatabase::AliasPath resolves to the database folder that both commands work on.
const QString kAlias = QStringLiteral("iNUSKKELVANO");
// Set by SetTravaDoPrograma; while it is empty, TravaDoPrograma falls back to
// TravaInstancia::CaminhoPadrao.
QString g_travaDoPrograma;

// Title of every error box, translated when it is shown.
QString caption()
{
    return backup::Traduz(QStringLiteral("Erro"));
}

} // namespace

namespace backup {
// Returns text unchanged when no form exists or it has no dictionary, so it can be called before
// the form is built or after it is gone.
QString Traduz(const QString& text)
{
    if (!pFormBackup || !pFormBackup->pDicionario())
        return text;
    return pFormBackup->pDicionario()->Translate(text);
}
} // namespace backup

using backup::Traduz;

TpFormBackup::TpFormBackup(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFormBackup>())
{
    ui->setupUi(this);
    // A second form does not take over the pointer, so Traduz keeps using the first form's
    // dictionary.
    if (!pFormBackup)
        pFormBackup = this;

    // The language of the three programs' shared setting; Portuguese when it cannot be read.
    m_dicionario = new TIvDictionary(QStringLiteral("backup"), this);
    m_dicionario->SetActiveLanguage(IdiomaGravado());
    Traduzir();

    // Tree model: folders only, hidden ones included, rooted at the file system root. Not
    // read-only, so renames and drops act on the disk.
    auto pastas = [this](QTreeView* tree) {
        auto* m = new QFileSystemModel(this);
        m->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
        m->setRootPath(QDir::rootPath());
        m->setReadOnly(false);
        tree->setModel(m);
        // Only the name column stays; size, type and date are hidden.
        for (int c = 1; c < m->columnCount(); ++c)
            tree->hideColumn(c);
        // Archives and folders are dragged between folders as in a file manager: moved within
        // the trees, copied when Ctrl is held.
        tree->setDragDropMode(QAbstractItemView::DragDrop);
        tree->setDefaultDropAction(Qt::MoveAction);
        tree->setDropIndicatorShown(true);
        // The folders load in the background: the chosen one is brought into view as they come.
        connect(m, &QFileSystemModel::directoryLoaded, tree, [tree] { tree->scrollTo(tree->currentIndex()); });
        return m;
    };
    // List model: files only, hidden ones included, filtered to *.zip.
    auto arquivos = [this](QListView* list) {
        auto* m = new QFileSystemModel(this);
        m->setFilter(QDir::Files | QDir::Hidden);
        m->setNameFilters({QStringLiteral("*.zip")});
        // With false, files that do not match are hidden rather than shown greyed out.
        m->setNameFilterDisables(false);
        m->setReadOnly(false);
        list->setModel(m);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::MoveAction);
        return m;
    };
    // Each page has its own tree and list models, so the two pages keep separate selections.
    m_pastasCriar = pastas(ui->pShellTreeCriar);
    m_arquivosCriar = arquivos(ui->pShellListCriar);
    m_pastasRestaurar = pastas(ui->pShellTreeRestaurar);
    m_arquivosRestaurar = arquivos(ui->pShellListRestaurar);
    // setRootPath returns the index of the new folder, which becomes the list's root, so the list
    // always shows the archives of the folder selected in the tree.
    connect(ui->pShellTreeCriar->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                const QString p = m_pastasCriar->filePath(i);
                ui->pShellListCriar->setRootIndex(m_arquivosCriar->setRootPath(p));
                ui->pLabelCriar->setText(QDir::toNativeSeparators(p));
            });
    connect(ui->pShellTreeRestaurar->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                const QString p = m_pastasRestaurar->filePath(i);
                ui->pShellListRestaurar->setRootIndex(m_arquivosRestaurar->setRootPath(p));
                ui->pLabelRestaurar->setText(QDir::toNativeSeparators(p));
            });

    // The two commands are the pages' speed buttons, never the form's default: Enter in a folder
    // tree or a file list (a rename in place ending there) starts neither.
    for (QPushButton* b : {ui->pSpeedButtonCriar, ui->pSpeedButtonRestaurar})
        b->setAutoDefault(false);
    connect(ui->pSpeedButtonCriar, &QPushButton::clicked, this, &TpFormBackup::pSpeedButtonCriarClick);
    connect(ui->pSpeedButtonRestaurar, &QPushButton::clicked, this, &TpFormBackup::pSpeedButtonRestaurarClick);
    connect(ui->pSpeedButtonCriarPasta, &QToolButton::clicked, this, &TpFormBackup::pSpeedButtonCriarPastaClick);
    connect(ui->pBitBtnCancelar, &QPushButton::clicked, this, &TpFormBackup::pBitBtnCancelarClick);

    // The clock ticks on its own thread; the label is set on this one.
    m_relogio = new TDvlTimer(this, 10, [this](QObject*) {
        // Atomic because the tick is counted on the timer thread and read on the form's thread.
        m_ticks.fetch_add(1);
        // Queued, so the label is set on the form's thread and never from the timer thread.
        QMetaObject::invokeMethod(this, &TpFormBackup::mostraTempo, Qt::QueuedConnection);
    });

    // The default folder is created if needed and selected on both pages before the form is shown.
    const QString padrao = PastaPadrao();
    CriaPastaPrivada(padrao);
    SelecionaPastaCriar(padrao);
    SelecionaPastaRestaurar(padrao);

    // The width keeps its designed size; only the height changes, between the two constants.
    setFixedWidth(width());
    setFixedHeight(kAlturaParada);
    ui->pPanelArquivo->setVisible(false);
    ui->pPanelTotal->setVisible(false);
    ui->pBitBtnCancelar->setVisible(false);
}

// The timer is stopped first, so its thread stops counting and queueing calls to this form.
TpFormBackup::~TpFormBackup()
{
    m_relogio->Desabilitar();
    if (pFormBackup == this)
        pFormBackup = nullptr;
}

// Only the tooltip goes through the dictionary; the rest of the UI text comes from retranslateUi.
void TpFormBackup::Traduzir()
{
    ui->pSpeedButtonCriarPasta->setToolTip(Traduz(QStringLiteral("Criar pasta...")));
}

void TpFormBackup::changeEvent(QEvent* event)
{
    // On a language change the generated texts are restored first, then the tooltip is translated
    // again.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        Traduzir();
    }
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Folders.

QString TpFormBackup::PastaPadrao()
{
    const QString exe = QCoreApplication::applicationDirPath();
    // The Backup folder next to the executable is used only when that folder is known and
    // writable; otherwise the default goes under XDG_DATA_HOME, or ~/.local/share when that
    // variable is unset.
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return QDir(exe).filePath(QStringLiteral("Backup"));
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Dornvell/Backup");
}

QString TpFormBackup::CaminhoDoAlias()
{
    return TDatabase::AliasPath(kAlias);
}

void TpFormBackup::SetTravaDoPrograma(const QString& caminho)
{
    g_travaDoPrograma = caminho;
}

QString TpFormBackup::TravaDoPrograma()
{
    // A path set through SetTravaDoPrograma wins over the lock's default path.
    return g_travaDoPrograma.isEmpty() ? TravaInstancia::CaminhoPadrao() : g_travaDoPrograma;
}

QString TpFormBackup::PastaCriar() const
{
    // Empty when no folder is selected; the callers treat empty as an invalid folder.
    const QModelIndex i = ui->pShellTreeCriar->currentIndex();
    return i.isValid() ? m_pastasCriar->filePath(i) : QString();
}

QString TpFormBackup::PastaRestaurar() const
{
    const QModelIndex i = ui->pShellTreeRestaurar->currentIndex();
    return i.isValid() ? m_pastasRestaurar->filePath(i) : QString();
}

void TpFormBackup::SelecionaPastaCriar(const QString& pasta)
{
    // The folder may not be loaded yet; the directoryLoaded handler scrolls it into view once it
    // arrives.
    const QModelIndex i = m_pastasCriar->index(pasta);
    ui->pShellTreeCriar->setCurrentIndex(i);
    ui->pShellTreeCriar->scrollTo(i);
}

void TpFormBackup::SelecionaPastaRestaurar(const QString& pasta)
{
    const QModelIndex i = m_pastasRestaurar->index(pasta);
    ui->pShellTreeRestaurar->setCurrentIndex(i);
    ui->pShellTreeRestaurar->scrollTo(i);
}

void TpFormBackup::SelecionaArquivoRestaurar(const QString& arquivo)
{
    // The folder is selected first, so the list is rooted there before the file's index is looked
    // up.
    SelecionaPastaRestaurar(QFileInfo(arquivo).absolutePath());
    ui->pShellListRestaurar->setCurrentIndex(m_arquivosRestaurar->index(QFileInfo(arquivo).absoluteFilePath()));
}

QString TpFormBackup::ArquivoRestaurar() const
{
    const QModelIndex i = ui->pShellListRestaurar->currentIndex();
    // Empty when nothing is selected or the selection is a folder, so the caller asks the user to
    // pick an archive.
    if (!i.isValid() || m_arquivosRestaurar->isDir(i))
        return {};
    return m_arquivosRestaurar->filePath(i);
}

void TpFormBackup::pSpeedButtonCriarPastaClick()
{
    const QModelIndex pai = ui->pShellTreeCriar->currentIndex();
    if (!pai.isValid())
        return;
    const QDir dir(m_pastasCriar->filePath(pai));
    QString nome = Traduz(QStringLiteral("Nova pasta"));
    // Picks the first free name: with "Nova pasta" and "Nova pasta (2)" present, the new folder is
    // "Nova pasta (3)". Both forms are translated.
    for (int n = 2; dir.exists(nome); ++n)
        nome = Traduz(QStringLiteral("Nova pasta")) + QStringLiteral(" (%1)").arg(n);
    if (!CriaPastaPrivada(dir.filePath(nome))) {
        erro(Traduz(QStringLiteral("Não foi possível criar a pasta.")));
        return;
    }
    const QModelIndex nova = m_pastasCriar->index(dir.filePath(nome));
    ui->pShellTreeCriar->setCurrentIndex(nova);
    // The new folder opens in a rename editor, so the user can name it straight away.
    ui->pShellTreeCriar->edit(nova);
}

// ---------------------------------------------------------------------------------------------
// Progress.

void TpFormBackup::erro(const QString& texto)
{
    MessageService::Show(texto, caption(), MB_OK | MB_ICONERROR, this);
}

bool TpFormBackup::travaPrograma(TravaInstancia& trava, const QString& mensagem)
{
    // Held for the whole action, so the main program cannot start in the middle of it.
    if (trava.Travar(TravaDoPrograma()) == TravaInstancia::Resultado::JaEmUso) {
        erro(mensagem);
        return false;
    }
    return true;
}

void TpFormBackup::atende()
{
    // The work runs on this thread: the window is repainted and Cancel heard now and then.
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    // Events are pumped at most once every 30 ms, so a Parte call every 5 ms processes them about
    // on every sixth call.
    if (agora - m_ultimoAtendimento < 30)
        return;
    m_ultimoAtendimento = agora;
    QCoreApplication::processEvents();
}

void TpFormBackup::mostraTempo()
{
    // A tick queued after the run has ended leaves the label alone.
    if (!m_executando)
        return;
    // Written in the user's locale with one decimal place, e.g. 1234 ticks show as "12.3 s".
    ui->pLabelTempoDecorrido->setText(QLocale().toString(m_ticks.load() * 0.01, 'f', 1) + QStringLiteral(" s"));
}

void TpFormBackup::mostraPorcentagens()
{
    // Porcentagem gives 100 when the size is 0, so an empty file shows as complete.
    const int arquivo = backup::Porcentagem(m_bytesArquivo, m_tamanhoArquivo);
    const int total = backup::Porcentagem(m_bytesTotal, m_tamanhoTotal);
    ui->pProgressBarArquivo->setValue(arquivo);
    ui->pProgressBarTotal->setValue(total);
    ui->pLabelPorcentagemArquivo->setText(QStringLiteral("%1 %").arg(arquivo));
    ui->pLabelPorcentagemTotal->setText(QStringLiteral("%1 %").arg(total));
}

backup::Progresso TpFormBackup::progresso()
{
    backup::Progresso p;
    p.TotalDeArquivos = [this](int n) { ui->pLabelTotalArquivos->setText(QString::number(n)); };
    // A new total resets every byte counter and the total bar.
    p.TotalDeBytes = [this](quint64 n) {
        ui->pLabelTotalBytes->setText(backup::FormataTamanho(n));
        ui->pLabelPorcentagemTotal->setText(QStringLiteral("0%"));
        ui->pProgressBarTotal->setValue(0);
        m_tamanhoTotal = n;
        m_bytesTotal = 0;
        m_bytesArquivo = 0;
    };
    // A new file resets only the per-file counter; the total keeps adding up.
    p.NovoArquivo = [this](const QString& nome, quint64 tamanho) {
        ui->pLabelNomeArquivo->setText(nome);
        ui->pLabelPorcentagemArquivo->setText(QStringLiteral("0%"));
        ui->pProgressBarArquivo->setValue(0);
        m_tamanhoArquivo = tamanho;
        m_bytesArquivo = 0;
        atende();
    };
    p.Parte = [this](quint64 n) {
        // The same chunk counts toward both the file bar and the total bar.
        m_bytesArquivo += n;
        m_bytesTotal += n;
        mostraPorcentagens();
        atende();
    };
    p.Cancelado = [this] {
        // Events are pumped before reading the flag, so a pending click on Cancel is handled
        // first.
        atende();
        return m_cancelar;
    };
    return p;
}

void TpFormBackup::IniciaProgresso()
{
    // Paired with restoreOverrideCursor in FinalizaProgresso.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_executando = true;
    m_cancelar = false;
    for (QLabel* l : {ui->pLabelNomeArquivo, ui->pLabelPorcentagemArquivo, ui->pLabelPorcentagemTotal,
                      ui->pLabelTotalArquivos, ui->pLabelTotalBytes, ui->pLabelTempoDecorrido})
        l->clear();
    ui->pProgressBarArquivo->setValue(0);
    ui->pProgressBarTotal->setValue(0);
    m_bytesArquivo = m_tamanhoArquivo = m_bytesTotal = m_tamanhoTotal = 0;
    // With the pages disabled, neither command nor any tree can be used mid-run; Cancel becomes
    // the default button with focus, so Enter cancels.
    ui->pPageControl->setEnabled(false);
    setFixedHeight(kAlturaExecutando);
    ui->pPanelArquivo->setVisible(true);
    ui->pPanelTotal->setVisible(true);
    ui->pBitBtnCancelar->setVisible(true);
    ui->pBitBtnCancelar->setEnabled(true);
    ui->pBitBtnCancelar->setDefault(true);
    ui->pBitBtnCancelar->setFocus();
    // Reset before the timer starts, so the elapsed time is counted from zero.
    m_ticks = 0;
    m_relogio->Habilitar();
}

void TpFormBackup::FinalizaProgresso()
{
    m_relogio->Desabilitar();
    // Called while m_executando is still true, so the final elapsed time is shown.
    mostraTempo();
    ui->pBitBtnCancelar->setEnabled(false);
    ui->pBitBtnCancelar->setDefault(false);
    ui->pPageControl->setEnabled(true);
    // When the work reported no totals, it stopped before counting anything, and no time is shown.
    if (ui->pLabelTotalArquivos->text().isEmpty() && ui->pLabelTotalBytes->text().isEmpty())
        ui->pLabelTempoDecorrido->clear();
    m_executando = false;
    setFixedHeight(kAlturaParada);
    ui->pPanelArquivo->setVisible(false);
    ui->pPanelTotal->setVisible(false);
    ui->pBitBtnCancelar->setVisible(false);
    QApplication::restoreOverrideCursor();
}

// Returns an empty string on success; only an EBackup is caught and turned into text through
// mensagem.
QString TpFormBackup::executa(const std::function<void(const backup::Progresso&)>& acao,
                              const std::function<QString(const backup::EBackup&)>& mensagem)
{
    IniciaProgresso();
    QString falha;
    try {
        acao(progresso());
    } catch (const backup::EBackup& e) {
        falha = mensagem(e);
    }
    FinalizaProgresso();
    return falha;
}

void TpFormBackup::pBitBtnCancelarClick()
{
    // Only sets the flag; the running work stops at its next Cancelado check.
    if (m_executando)
        m_cancelar = true;
}

void TpFormBackup::reject()
{
    // Esc and the close box cancel a running action instead of leaving it half done.
    if (m_executando) {
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}

void TpFormBackup::closeEvent(QCloseEvent* event)
{
    if (m_executando) {
        m_cancelar = true;
        // The window stays open; the close request only asks the run to stop.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TpFormBackup::showEvent(QShowEvent* event)
{
    // The form always opens on the first page. It is centred horizontally on the primary screen
    // and placed vertically by a fixed height.
    ui->pPageControl->setCurrentIndex(0);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect tela = s->geometry();
        move((tela.width() - width()) / 2, (tela.height() - 595) / 2);
    }
    QDialog::showEvent(event);
}

void TpFormBackup::GravarDataBackup()
{
    TRegistry reg;
    // The caller reports a failure here after a complete archive, so the archive is kept either
    // way.
    if (!reg.OpenKey(QStringLiteral("Software\\Dornvell\\iNUSKKelvano\\Geral"), true))
        throw ERegistryException(QStringLiteral("Failed to open the key Geral"));
    reg.WriteDate(QStringLiteral("Data Ultimo Backup"), QDate::currentDate());
    reg.CloseKey();
}

// ---------------------------------------------------------------------------------------------
// Backup and restore.

void TpFormBackup::pSpeedButtonCriarClick()
{
    if (m_executando)
        return;
    // The lock lives until the method returns, so it is held across the dialog, the archive and
    // the messages.
    TravaInstancia trava;
    if (!travaPrograma(trava, Traduz(QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para efetuar backup"))))
        return;
    const QString destino = PastaCriar();
    if (destino.isEmpty() || !QFileInfo(destino).isDir()) {
        erro(Traduz(QStringLiteral("Pasta inválida!")));
        return;
    }
    // Never the current folder: a database folder the alias does not lead to is refused.
    const QString base = CaminhoDoAlias();
    // The database must exist where the alias points; the folder selected in the tree is only the
    // archive's destination.
    if (base.isEmpty() || !TDatabase::DatabaseExists(base)) {
        erro(Traduz(QStringLiteral("Não há base de dados na pasta:")) + QStringLiteral("\n") + QDir::toNativeSeparators(base));
        return;
    }

    QInputDialog pergunta(this);
    pergunta.setObjectName(QStringLiteral("pInputNomeArquivo"));
    pergunta.setWindowTitle(QStringLiteral("Backup"));
    pergunta.setLabelText(Traduz(QStringLiteral("Nome do Arquivo:")));
    pergunta.setTextValue(backup::NomePadrao(QDate::currentDate()));
    pergunta.setOkButtonText(Traduz(QStringLiteral("OK")));
    pergunta.setCancelButtonText(Traduz(QStringLiteral("Cancelar")));
    if (MessageService::Exec(&pergunta) != mrOk)
        return;
    // Spaces around the name are trimmed before it is checked, e.g. " semanal " becomes "semanal".
    const QString nome = pergunta.textValue().trimmed();
    if (!backup::NomeDeArquivoValido(nome)) {
        erro(Traduz(QStringLiteral("Nome de arquivo inválido!\nO nome não pode conter barras nem começar por ponto.")));
        return;
    }
    // ".zip" is always appended: "semanal" in the folder /x becomes /x/semanal.zip.
    const QString arquivo = QDir(destino).filePath(nome + QStringLiteral(".zip"));
    // An existing archive is replaced only after a Yes; CriaBackup swaps it only for a complete
    // new one.
    if (QFileInfo::exists(arquivo)
        && MessageService::Show(Traduz(QStringLiteral("Arquivo selecionado já existente.\n\nDeseja atualizar arquivo?")),
                                Traduz(QStringLiteral("Confirmação")), MB_YESNO | MB_ICONQUESTION, this)
               != mrYes)
        return;

    // base and arquivo are captured by reference; this is safe because executa runs the action
    // before returning.
    const QString falha = executa([&](const backup::Progresso& p) { backup::CriaBackup(base, arquivo, p); },
                                  [](const backup::EBackup& e) {
                                      switch (e.tipo()) {
                                      case backup::EBackup::Tipo::Cancelado:
                                          return Traduz(QStringLiteral("Operação cancelada. Nenhum arquivo foi gravado."));
                                      case backup::EBackup::Tipo::SemBase:
                                          return Traduz(QStringLiteral("Não há base de dados na pasta:")) + QStringLiteral("\n") +
                                                 e.Detalhe();
                                      default:
                                          return Traduz(QStringLiteral("Erro ao adicionar arquivos")) + QStringLiteral("\n\n") +
                                                 e.Detalhe();
                                      }
                                  });
    if (!falha.isEmpty()) {
        erro(falha);
        return;
    }
    // The date of the last backup only for a complete archive.
    try {
        GravarDataBackup();
    } catch (const ERegistryException& e) {
        erro(Traduz(QStringLiteral("O backup foi criado, mas a data do último backup não pôde ser gravada.")) +
             QStringLiteral("\n\n") + e.Message());
        return;
    }
    QString concluido = Traduz(QStringLiteral("Operação concluída com sucesso!"));
    // Files whose names no restore would take are not in the archive: the user is told which.
    const QStringList deixados = backup::ArquivosDeixados(base);
    if (!deixados.isEmpty())
        concluido += QStringLiteral("\n\n") +
                     Traduz(QStringLiteral("Estes arquivos da pasta da base de dados ficaram fora do backup, porque o nome "
                                           "deles não pode ser restaurado:")) +
                     QStringLiteral("\n") + deixados.join(QLatin1Char('\n'));
    MessageService::Show(concluido, QStringLiteral("Backup"), MB_OK | MB_ICONINFORMATION, this);
}

void TpFormBackup::pSpeedButtonRestaurarClick()
{
    if (m_executando)
        return;
    TravaInstancia trava;
    // Same program lock as for a backup, held until this method returns.
    if (!travaPrograma(trava,
                       Traduz(QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para restaurar backup"))))
        return;
    if (MessageService::Show(Traduz(QStringLiteral("Toda a base de dados será sobrescrita.\n\nDeseja realmente continuar?")),
                             Traduz(QStringLiteral("Confirmação")), MB_YESNO | MB_ICONQUESTION, this)
        != mrYes)
        return;
    const QString arquivo = ArquivoRestaurar();
    if (arquivo.isEmpty()) {
        erro(Traduz(QStringLiteral("Selecione um arquivo de backup.")));
        return;
    }
    const QString base = CaminhoDoAlias();
    // Restore needs only the folder to exist; whether an archive holds a database is checked by
    // VerificaBackup.
    if (base.isEmpty() || !QFileInfo(base).isDir()) {
        erro(Traduz(QStringLiteral("A pasta da base de dados não foi encontrada:")) + QStringLiteral("\n") +
             QDir::toNativeSeparators(base));
        return;
    }
    // No workstation may have the database open, and none may open it until the restore ends.
    TravaInstancia travaDaBase;
    // An exclusive use lock on the database folder, held until this method returns.
    switch (TravaUsoDaBase(travaDaBase, base, TravaInstancia::Modo::Exclusivo)) {
    case TravaInstancia::Resultado::Travado: break;
    case TravaInstancia::Resultado::JaEmUso:
        erro(Traduz(QStringLiteral("A base de dados está sendo usada em outra estação de trabalho.\n"
                                   "Feche o iNUSKKelvano em todas as estações e tente novamente.")));
        return;
    case TravaInstancia::Resultado::ErroCriar:
    case TravaInstancia::Resultado::ErroAbrir:
        // When the lock file cannot be created or opened, its path is shown so the user can see
        // which file failed.
        erro(Traduz(QStringLiteral("Erro ao restaurar arquivos")) + QStringLiteral("\n\n") +
             QDir::toNativeSeparators(ArquivoDeTravaDeUso(base)));
        return;
    }

    // One message builder serves both the check and the restore; every failure after the check
    // says nothing was restored.
    auto mensagem = [](const backup::EBackup& e) {
        switch (e.tipo()) {
        case backup::EBackup::Tipo::Invalido:
            return Traduz(QStringLiteral("Esse arquivo não é válido para restauração, \n selecione um arquivo de backup válido!"));
        case backup::EBackup::Tipo::NaoComum:
            // The member's name and a NaoComum failure are turned into text by DescricaoDaFalha
            // with the same translation function.
            return DescricaoDaFalha(e.Detalhe(), {TFalhaDeArquivo::NaoComum, {}, 0}, Traduz) + QStringLiteral("\n\n") +
                   Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::MembroInvalido:
            return Traduz(QStringLiteral("Esse arquivo contém um nome que não pode ser restaurado:")) + QStringLiteral("\n") +
                   e.Detalhe() + QStringLiteral("\n\n") + Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::TamanhoInvalido:
            return Traduz(QStringLiteral("Esse arquivo contém um membro cujo tamanho não confere com os dados compactados:")) +
                   QStringLiteral("\n") + e.Detalhe() + QStringLiteral("\n\n") + Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::SemEspaco:
            return Traduz(QStringLiteral("Não há espaço livre suficiente no disco da base de dados para restaurar esse arquivo.")) +
                   QStringLiteral("\n\n") + Traduz(QStringLiteral("Necessário:")) + QStringLiteral(" ") +
                   backup::FormataTamanho(e.Necessario) + QStringLiteral("\n") + Traduz(QStringLiteral("Disponível:")) +
                   QStringLiteral(" ") + backup::FormataTamanho(e.Disponivel) + QStringLiteral("\n\n") +
                   Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::SemBaseNoArquivo:
            return Traduz(QStringLiteral("Esse arquivo não contém a base de dados.")) + QStringLiteral("\n\n") +
                   Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::BaseDanificada:
            return Traduz(QStringLiteral("A base de dados desse arquivo está danificada ou não é do iNUSKKelvano.")) +
                   QStringLiteral("\n\n") + e.Detalhe() + QStringLiteral("\n\n") + Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::Cancelado:
            return Traduz(QStringLiteral("Operação cancelada.")) + QStringLiteral("\n\n") +
                   Traduz(QStringLiteral("Nada foi restaurado."));
        case backup::EBackup::Tipo::SemBase:
            return Traduz(QStringLiteral("A pasta da base de dados não foi encontrada:")) + QStringLiteral("\n") + e.Detalhe();
        // Falhou falls through to the generic restore error message below.
        case backup::EBackup::Tipo::Falhou: break;
        }
        return Traduz(QStringLiteral("Erro ao restaurar arquivos")) + QStringLiteral("\n\n") + e.Detalhe() +
               QStringLiteral("\n\n") + Traduz(QStringLiteral("Nada foi restaurado."));
    };

    // An archive that is no backup of this system is refused before anything shows or moves.
    try {
        // Checked before executa, so a refused archive shows no progress panel and moves nothing.
        backup::VerificaBackup(arquivo, base);
    } catch (const backup::EBackup& e) {
        erro(mensagem(e));
        return;
    }
    const QString falha = executa([&](const backup::Progresso& p) { backup::RestauraBackup(arquivo, base, p); }, mensagem);
    if (!falha.isEmpty()) {
        erro(falha);
        return;
    }
    MessageService::Show(Traduz(QStringLiteral("Operação concluída com sucesso!")), QStringLiteral("Backup"),
                         MB_OK | MB_ICONINFORMATION, this);
}

// ---------------------------------------------------------------------------------------------

int BackupMain()
{
    LeIdiomaDaExecucao();
    auto form = std::make_unique<TpFormBackup>();
    form->show();
    TApplication::Run();
    return 0;
}
