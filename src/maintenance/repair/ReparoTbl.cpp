/*
 * Runs the repair program's main window, which verifies, repairs, rebuilds indexes, rebuilds
 * tables or compacts, over one chosen table or every table of TabelasDoReparo. The combo box and
 * the menu set m_tabela, and tabelasDaOperacao turns it into the tables of a run. Handlers that
 * change data first take the main program's lock and an exclusive lock on the database folder,
 * held until the handler returns, then pass each table to an operation; executa verifies each
 * table after it. Per-run flags reset by the handlers keep whole-file recovery, file checks and
 * packing to at most once per run. Copies go to ReparadorBAK in the database folder, and errors go
 * into the memo through the data module.
 */
#include "ReparoTbl.h"
#include "ui_ReparoTbl.h"

#include "Application.h"
#include "DataModuleReparo.h"
#include "Database.h"
#include "DatabaseFile.h"
#include "Dictionary.h"
#include "FrmPrimeiraExecucao.h"
#include "ImprimeLinhas.h"
#include "Printer.h"
#include "InstanceLock.h"
#include "MessageService.h"
#include "PrivateFolder.h"
#include "Registry.h"
#include "Restructure.h"
#include "Salvage.h"
#include "TravaDaBase.h"
#include "VerificaEstrutura.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>

// Set by the first form; ReportaErroBanco writes into this form's memo through it.
TpFrmPrincipalReparador* pFrmPrincipalReparador = nullptr;

using reparo::Traduz;

namespace {

// Empty means TravaInstancia's default path; SetTravaDoPrograma fills it.
QString g_travaDoPrograma;
// When set, EspacoLivreNoDisco returns its value instead of asking the file system.
std::function<qint64()> g_espacoLivre;

// The most backups of one table: numbers 0 to 1001.
constexpr int kUltimoNumero = 1001;

// The table name up to and including its first dot ("Avaliados." of "Avaliados.db").
QString nomeCurto(const QString& tabela)
{
    const qsizetype ponto = tabela.indexOf(QLatin1Char('.'));
    // A name with no dot is returned whole, so its prefix then has no dot to end it.
    return ponto < 0 ? tabela : tabela.left(ponto + 1);
}

// The first number for which no backup "BK<n><curto>..." is in the folder; -1 when all are taken.
int numeroLivre(const QString& pasta, const QString& curto)
{
    // Hidden and system files are listed too, so such a file still takes its number.
    const QStringList nomes = QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (int n = 0; n <= kUltimoNumero; ++n) {
        // Example: n=3 with curto "Avaliados." gives "BK3Avaliados.", matching "BK3Avaliados.db"
        // in any case; the dot keeps it from matching "BK3AvaliadosEx.db", and "BK1Avaliados."
        // does not match "BK10Avaliados.db".
        const QString prefixo = QStringLiteral("BK%1%2").arg(n).arg(curto);
        if (std::none_of(nomes.cbegin(), nomes.cend(), [&](const QString& f) { return f.startsWith(prefixo, Qt::CaseInsensitive); }))
            return n;
    }
    // Every number from 0 to 1001, 1002 in all, is already used.
    return -1;
}

// Shows the wait cursor for the life of the object and restores it when the scope ends, also when
// an exception leaves it.
struct Ocupado
{
    Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ocupado() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TpFrmPrincipalReparador::TpFrmPrincipalReparador(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TpFrmPrincipalReparador>())
{
    ui->setupUi(this);
    if (!pFrmPrincipalReparador)
        pFrmPrincipalReparador = this;

    // 1. The language of the three programs' shared setting; Portuguese when it cannot be read.
    if (reparo::pDataModule)
        reparo::pDataModule->pDicionario->SetActiveLanguage(IdiomaGravado());

    // 3. One item per table in the menu and the list, with its position as its tag.
    ui->pMenuTodasAsBases->setData(0);
    connect(ui->pMenuTodasAsBases, &QAction::triggered, this, [this] { Selecionar(0); });
    // Opening the menu is choosing all tables, as it has always been.
    connect(ui->pMenuBaseDeDados, &QMenu::aboutToShow, this, [this] { Selecionar(0); });
    // Entry 0 is the all-tables item, given its text by Traduzir; table k of the list becomes
    // entry k, the same number as its menu tag.
    ui->pComboBoxTabelas->addItem(QString());
    int tag = 0;
    for (const TTableDef& t : reparo::TabelasDoReparo()) {
        // Tags start at 1, because 0 stands for all tables.
        ++tag;
        QAction* a = ui->pMenuBaseDeDados->addAction(t.TableName);
        a->setData(tag);
        // The tag is captured by value, so each action keeps its own number.
        connect(a, &QAction::triggered, this, [this, tag] { Selecionar(tag); });
        ui->pComboBoxTabelas->addItem(t.TableName);
    }
    ui->pMenuBaseDeDados->addSeparator();
    // Created without text and found again by object name in Traduzir, which gives it its
    // translated text.
    QAction* sair = ui->pMenuBaseDeDados->addAction(QString());
    sair->setObjectName(QStringLiteral("pMenuBaseSair"));
    connect(sair, &QAction::triggered, this, &QWidget::close);
    connect(ui->pMenuSair, &QAction::triggered, this, &QWidget::close);
    Traduzir();

    // activated is emitted only for a choice made by the user, not for setCurrentIndex, which is
    // why Selecionar calls pComboBoxTabelasChange itself.
    connect(ui->pComboBoxTabelas, &QComboBox::activated, this, &TpFrmPrincipalReparador::pComboBoxTabelasChange);
    connect(ui->pBotaoVerificar, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoVerificarClick);
    connect(ui->pBotaoRepararTabela, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoRepararTabelaClick);
    connect(ui->pBotaoRefazerIndices, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoRefazerIndicesClick);
    connect(ui->pBotaoReconstruir, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoReconstruirClick);
    connect(ui->pBotaoCompactar, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoCompactarClick);
    connect(ui->pBotaoImprimirMensagem, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pBotaoImprimirMensagemClick);
    connect(ui->pButtonLimpar, &QPushButton::clicked, this, &TpFrmPrincipalReparador::pButtonLimparClick);
    connect(ui->pMenuVerificar, &QAction::triggered, this, &TpFrmPrincipalReparador::pBotaoVerificarClick);
    connect(ui->pMenuReconstruirIndices, &QAction::triggered, this, &TpFrmPrincipalReparador::pBotaoRefazerIndicesClick);
    connect(ui->pMenuRepararTabela, &QAction::triggered, this, &TpFrmPrincipalReparador::pBotaoRepararTabelaClick);
    connect(ui->pMenuReconstruirTabela, &QAction::triggered, this, &TpFrmPrincipalReparador::pBotaoReconstruirClick);
    connect(ui->pMenuCompactarTabela, &QAction::triggered, this, &TpFrmPrincipalReparador::pBotaoCompactarClick);

    ui->pMemoMensagem->setPlainText(Traduz(QStringLiteral("Selecione uma base de dados.")));
    // The window keeps at least its size hint and cannot be resized afterwards.
    setFixedSize(sizeHint().expandedTo(size()));
    // Centred on the primary screen; without one it stays where it was put.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

TpFrmPrincipalReparador::~TpFrmPrincipalReparador()
{
    // Cleared only when the global points at this form, so a second form does not clear the first
    // one's pointer.
    if (pFrmPrincipalReparador == this)
        pFrmPrincipalReparador = nullptr;
}

void TpFrmPrincipalReparador::Traduzir()
{
    // These two texts are set in code, not in the form file, so retranslateUi does not cover them.
    ui->pComboBoxTabelas->setItemText(0, Traduz(QStringLiteral("Todas as bases")));
    if (auto* sair = findChild<QAction*>(QStringLiteral("pMenuBaseSair")))
        sair->setText(Traduz(QStringLiteral("&Sair")));
}

void TpFrmPrincipalReparador::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form file's texts first, so Traduzir must come after it.
        ui->retranslateUi(this);
        Traduzir();
    }
    QMainWindow::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

TDatabase* TpFrmPrincipalReparador::base() const
{
    // Needs reparo::pDataModule to exist; ReparoMain builds the module before the form.
    return reparo::pDataModule->pDatabaseKelvano;
}

QString TpFrmPrincipalReparador::Diretorio() const
{
    // Normalized and ending in a slash, so file names can be appended directly, as in Diretorio()
    // + "ReparadorBAK".
    return QDir(base()->Directory()).path() + QLatin1Char('/');
}

QString TpFrmPrincipalReparador::PastaDeBackup() const
{
    return Diretorio() + QStringLiteral("ReparadorBAK");
}

QStringList TpFrmPrincipalReparador::Linhas() const
{
    const QString text = ui->pMemoMensagem->toPlainText();
    // An empty memo gives no lines at all instead of one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TpFrmPrincipalReparador::AdicionaLinha(const QString& linha)
{
    AdicionaLinhas({linha});
}

void TpFrmPrincipalReparador::AdicionaLinhas(const QStringList& linhas)
{
    for (const QString& l : linhas)
        ui->pMemoMensagem->appendPlainText(l);
}

void TpFrmPrincipalReparador::SetTravaDoPrograma(const QString& caminho)
{
    g_travaDoPrograma = caminho;
}

QString TpFrmPrincipalReparador::TravaDoPrograma()
{
    // Falls back to the lock path TravaInstancia uses when none was set.
    return g_travaDoPrograma.isEmpty() ? TravaInstancia::CaminhoPadrao() : g_travaDoPrograma;
}

void TpFrmPrincipalReparador::SetEspacoLivre(std::function<qint64()> espaco)
{
    g_espacoLivre = std::move(espaco);
}

void TpFrmPrincipalReparador::erro(const QString& texto, const QString& titulo)
{
    // Uses the translated "Erro" when no title is given.
    MessageService::Show(texto, titulo.isEmpty() ? Traduz(QStringLiteral("Erro")) : titulo, MB_OK | MB_ICONERROR, this);
}

void TpFrmPrincipalReparador::barraVerificacao(int valor)
{
    ui->pProgressBarVerificacao->setValue(valor);
    // Lets the bar repaint during long work; clicks and keys are not handled meanwhile, so no
    // second action can start in the middle of one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TpFrmPrincipalReparador::barraReconstrucao(int valor)
{
    ui->pProgressBarReconstrucao->setValue(valor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TpFrmPrincipalReparador::barras(int verificacao, int reconstrucao)
{
    ui->pProgressBarVerificacao->setValue(verificacao);
    // Sets the first bar without processing events, so the two bars are redrawn together once.
    barraReconstrucao(reconstrucao);
}

bool TpFrmPrincipalReparador::conecta()
{
    // Returns true at once when already connected; an open failure of type EDatabaseError goes
    // into the memo and gives false.
    if (base()->Connected())
        return true;
    try {
        base()->Open();
        return true;
    } catch (const EDatabaseError& e) {
        reparo::pDataModule->ReportaErroBanco(e);
        return false;
    }
}

QList<TTableDef> TpFrmPrincipalReparador::tabelasDaOperacao() const
{
    // A null m_tabela means every table, in list order; otherwise a list holding only the chosen
    // one.
    return m_tabela ? QList<TTableDef>{*m_tabela} : reparo::TabelasDoReparo();
}

// ---------------------------------------------------------------------------------------------
// Selection.

void TpFrmPrincipalReparador::Selecionar(int tag)
{
    // Moving the index in code does not emit activated, so the change handler is called here.
    ui->pComboBoxTabelas->setCurrentIndex(tag);
    pComboBoxTabelasChange();
}

void TpFrmPrincipalReparador::pComboBoxTabelasChange()
{
    ui->pMemoMensagem->clear();
    const int i = ui->pComboBoxTabelas->currentIndex();
    const QList<TTableDef>& tabelas = reparo::TabelasDoReparo();
    // Entry 0, or any index past the list, selects all tables.
    if (i <= 0 || i > tabelas.size()) {
        m_tabela = nullptr;
        AdicionaLinha(Traduz(QStringLiteral("Base de dados selecionada : Todas as bases")));
    } else {
        // A pointer into the static list, which stays valid for the whole run of the program.
        m_tabela = &tabelas[i - 1];
        AdicionaLinha(Traduz(QStringLiteral("Base de dados selecionada : ")) + m_tabela->TableName);
    }
    AdicionaLinha(Traduz(QStringLiteral("Selecione a ação a ser tomada.")));
    for (QWidget* w : {static_cast<QWidget*>(ui->pBotaoVerificar), static_cast<QWidget*>(ui->pBotaoRefazerIndices),
                       static_cast<QWidget*>(ui->pBotaoReconstruir), static_cast<QWidget*>(ui->pBotaoRepararTabela)})
        w->setEnabled(true);
    ui->pMenuOperacao->setEnabled(true);
    // Both bars go back to 0 for the new selection.
    barras(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Locks, space and backups.

bool TpFrmPrincipalReparador::travaParaAlterar(TravaInstancia& programa, TravaInstancia& pasta, bool compactando)
{
    // Held for the whole operation: the main program cannot start in the middle of it, here or
    // on another workstation sharing the folder.
    if (programa.Travar(TravaDoPrograma()) == TravaInstancia::Resultado::JaEmUso) {
        // The two TravaInstancia objects belong to the caller, so the locks stay held until the
        // caller's scope ends.
        erro(Traduz(QStringLiteral("O iNUSKKelvano está aberto !,\n É necessário fechar o iNUSKKelvano para reparar a base de dados")));
        return false;
    }
    // The folder must exist before it can be locked; an empty Directory is refused here too.
    const QString dir = base()->Directory();
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        erro(Traduz(QStringLiteral("A pasta da base de dados não foi encontrada:")) + QStringLiteral("\n") + QDir::toNativeSeparators(dir));
        return false;
    }
    switch (TravaUsoDaBase(pasta, dir, TravaInstancia::Modo::Exclusivo)) {
    case TravaInstancia::Resultado::Travado: return true;
    case TravaInstancia::Resultado::JaEmUso:
        if (compactando)
            erro(Traduz(QStringLiteral("Para continuar com a compactação é necessário\nque todos os usuários saiam do iNoskKelvano.")),
                 Traduz(QStringLiteral("Tabela ocupada!")));
        else
            erro(Traduz(QStringLiteral("A base de dados está sendo usada em outra estação de trabalho.\n"
                                       "Feche o iNUSKKelvano em todas as estações e tente novamente.")));
        return false;
    case TravaInstancia::Resultado::ErroCriar:
    case TravaInstancia::Resultado::ErroAbrir: break;
    }
    // Reached only when the lock file could not be created or opened; the message names that file.
    erro(Traduz(QStringLiteral("Não foi possível travar a base de dados:")) + QStringLiteral("\n") +
         QDir::toNativeSeparators(ArquivoDeTravaDeUso(dir)));
    return false;
}

qint64 TpFrmPrincipalReparador::EspacoNecessario(const TTableDef& tabela)
{
    // When connected the table's own size is needed; otherwise the size of the whole database file
    // is used as the amount needed.
    if (base()->Connected())
        return dbfile::TableSize(base(), tabela.TableName);
    return QFileInfo(Diretorio() + TDatabase::DatabaseFileName()).size();
}

qint64 TpFrmPrincipalReparador::EspacoLivreNoDisco() const
{
    if (g_espacoLivre)
        return g_espacoLivre();
    return QStorageInfo(Diretorio()).bytesAvailable();
}

// Whether a copy of the table fits on the disk; if not, says how much must be freed.
bool TpFrmPrincipalReparador::cabeCopia(const TTableDef& tabela, const QString& titulo)
{
    const qint64 necessario = EspacoNecessario(tabela);
    const qint64 livre = EspacoLivreNoDisco();
    // Example: 5000 bytes needed with 3000 free fails, and the message asks to free at least 2000
    // more bytes.
    if (necessario <= livre)
        return true;
    erro(Traduz(QStringLiteral("Não foi possível fazer backup da tabela ")) + tabela.TableName +
             Traduz(QStringLiteral(",\npor falta de espaço no HD.\n")) +
             Traduz(QStringLiteral("É necessário liberar, pelo menos, mais ")) + QString::number(necessario - livre) +
             Traduz(QStringLiteral(" bytes.")),
         titulo);
    return false;
}

// Returns 0 when saved, with the path in nome; 100 when there is no room; 110 when all numbers are
// taken; 120 when the table does not exist; 130 when the folder, the connection or the save fails.
// ReconstruirTabela treats 120 as a table to create empty.
int TpFrmPrincipalReparador::CopiaDeSegurancaTabela(const TTableDef& tabela, QString* nome)
{
    // Cleared first, so every failed return leaves nome empty.
    if (nome)
        nome->clear();
    if (!cabeCopia(tabela, Traduz(QStringLiteral("Erro no backup"))))
        return 100;
    const QString pasta = PastaDeBackup();
    QString motivo;
    if (!CriaPastaPrivada(pasta, &motivo)) {
        reparo::pDataModule->ReportaErroBanco(Exception(motivo), tabela.TableName);
        return 130;
    }
    // The number is chosen by the short name, so copies of tables with one name before the dot
    // share one sequence.
    const int n = numeroLivre(pasta, nomeCurto(tabela.TableName));
    if (n < 0) {
        erro(Traduz(QStringLiteral("Muitos backups no diretório '")) + Diretorio() + QStringLiteral("ReparadorBAK"),
             Traduz(QStringLiteral("Erro no backup")));
        return 110;
    }
    if (!conecta())
        return 130;
    // The full table name follows the number, for example "BK3Avaliados.db".
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("BK%1%2").arg(n).arg(tabela.TableName));
    try {
        // Checked only after connecting, so 120 always means an open database without this table.
        if (!base()->TableExists(tabela.TableName))
            return 120;
        dbfile::SaveTable(base(), tabela.TableName, arquivo);
    } catch (const EDatabaseError& e) {
        reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
        return 130;
    }
    if (nome)
        *nome = arquivo;
    return 0;
}

// Gives 1 when a stored field is auto-increment, 0 when none is, and -1 when the table is missing
// or cannot be read; only 1 stops a rebuild.
int TpFrmPrincipalReparador::PossuiAutoIncremento(const TTableDef& tabela)
{
    try {
        if (!conecta() || !base()->TableExists(tabela.TableName))
            return -1;
        base()->ForgetStructure(tabela.TableName);
        const TTableDef guardada = base()->StoredTableDef(tabela.TableName);
        for (const TFieldDef& f : guardada.Fields)
            if (f.DataType == TFieldType::ftAutoInc)
                return 1;
        return 0;
    } catch (const EDatabaseError&) {
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// The operations on one table.

void TpFrmPrincipalReparador::VerificarTabela(const TTableDef& tabela)
{
    try {
        // Opened directly rather than through conecta, so an open failure is reported by the catch
        // below together with the table's name.
        if (!base()->Connected())
            base()->Open();
        barraVerificacao(50);
        // A missing table is reported the same way as an engine error, with the table's name.
        if (!base()->TableExists(tabela.TableName))
            throw EDBEngineError(DbiErr::TableNotFound, QStringLiteral("Table does not exist: %1").arg(tabela.TableName), 0, {},
                                 tabela.TableName);
        // The pages of the table and of its indexes.
        const QStringList danos = dbfile::CheckTable(base(), tabela.TableName);
        barraVerificacao(60);
        // Its fields and indexes against the stored definition.
        const QStringList diferencas = DiferencasDaTabela(base(), tabela, false);
        barraVerificacao(90);
        // Every problem goes into one engine error: the first one starts it and the rest are
        // added. Two damaged pages and one field difference therefore give three message and code
        // pairs in the memo and then one table line.
        if (!danos.isEmpty() || !diferencas.isEmpty()) {
            std::unique_ptr<EDBEngineError> e;
            auto acrescenta = [&](int codigo, const QString& texto) {
                if (!e)
                    e = std::make_unique<EDBEngineError>(codigo, texto, 0, QString(), tabela.TableName);
                else
                    e->AddError({codigo, texto, 0});
            };
            for (const QString& d : danos)
                acrescenta(DbiErr::Corrupt, d);
            for (const QString& d : diferencas)
                acrescenta(DbiErr::FieldMismatch, d);
            throw EDBEngineError(*e);
        }
        // The bar reaches 100 only for a table found sound.
        barraVerificacao(100);
    } catch (const EDatabaseError& e) {
        reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
    }
}

bool TpFrmPrincipalReparador::recuperaArquivo()
{
    AdicionaLinha(Traduz(QStringLiteral("O arquivo da base de dados está danificado e será recuperado por inteiro.")));
    // Closed so the file can be read whole and replaced.
    base()->Close();
    const QString dir = Diretorio();
    const QString atual = dir + TDatabase::DatabaseFileName();
    const QString pasta = PastaDeBackup();
    QString motivo;
    // -2 when the backup folder cannot be made, with its reason in motivo; -1 when all backup
    // numbers are taken.
    const int n = CriaPastaPrivada(pasta, &motivo) ? numeroLivre(pasta, nomeCurto(TDatabase::DatabaseFileName())) : -2;
    if (n == -1) {
        erro(Traduz(QStringLiteral("Muitos backups no diretório '")) + dir + QStringLiteral("ReparadorBAK"),
             Traduz(QStringLiteral("Erro no backup")));
        // Reopened to leave the connection as it was; its result is not used here.
        conecta();
        return false;
    }
    // The damaged file stays in the backup folder as it was.
    const QString guardado = QDir(pasta).filePath(QStringLiteral("BK%1%2").arg(n).arg(TDatabase::DatabaseFileName()));
    dbfile::RecoverResult r;
    try {
        // A folder failure reaches the catch as an exception carrying its reason.
        if (n < 0)
            throw Exception(motivo);
        // Made inside the database folder, because dir ends in a slash, and removed with its
        // contents when novo leaves scope.
        QTemporaryDir novo(dir + QStringLiteral(".recuperacao-XXXXXX"));
        if (!novo.isValid())
            throw Exception(novo.errorString());
        const QString arquivo = QDir(novo.path()).filePath(TDatabase::DatabaseFileName());
        // The recovered copy is written into the temporary folder, and the current file stays
        // untouched until ReplaceFile.
        r = dbfile::Recover(atual, arquivo);
        const QStringList problemas = dbfile::CheckFile(arquivo);
        // The recovered copy must check sound before it replaces anything; its problems become one
        // Corrupt error.
        if (!problemas.isEmpty())
            throw EDBEngineError(DbiErr::Corrupt, problemas.join(QLatin1Char('\n')));
        dbfile::ReplaceFile(dir, arquivo, guardado);
    } catch (const Exception& e) {
        reparo::pDataModule->ReportaErroBanco(e);
        AdicionaLinha(Traduz(QStringLiteral("Não foi possível recuperar o arquivo da base de dados. Restaure um backup.")));
        conecta();
        return false;
    }
    AdicionaLinha(Traduz(QStringLiteral("O arquivo danificado foi guardado em: ")) + QDir::toNativeSeparators(guardado));
    if (r.LostStretches > 0)
        AdicionaLinha(Traduz(QStringLiteral("Trechos do arquivo que não puderam ser lidos: ")) + QString::number(r.LostStretches));
    for (const QString& f : r.Failed)
        AdicionaLinha(Traduz(QStringLiteral("Não foi refeito: ")) + f);
    // The result of reopening is the result of the whole recovery.
    return conecta();
}

bool TpFrmPrincipalReparador::danoForaDaTabela(const TTableDef& tabela)
{
    // The whole file is checked once per operation, until it is found sound.
    if (m_arquivoSao)
        return false;
    const QStringList arquivo = dbfile::CheckFile(Diretorio() + TDatabase::DatabaseFileName());
    if (arquivo.isEmpty()) {
        m_arquivoSao = true;
        return false;
    }
    // Damage beyond the table and its indexes is more than a rebuild of the table can mend, and
    // writing into such a file could spread it.
    return arquivo != dbfile::CheckTable(base(), tabela.TableName);
}

bool TpFrmPrincipalReparador::tentaReparar(const TTableDef& tabela, const TTableDef& escrita)
{
    const QString sql = TTableDef::SqlNameOf(tabela.TableName);
    // The rows the rebuild cannot carry go into the side tables KeyViol_<table> and
    // Problema_<table>.
    const QString violacoes = QStringLiteral("KeyViol_") + tabela.TableName;
    const QString problemas = QStringLiteral("Problema_") + tabela.TableName;
    TRestructureResult r;
    try {
        r = RepairTable(base(), tabela.TableName, escrita, violacoes, problemas);
    } catch (const EDBEngineError& e) {
        // Only damage makes the function give false; any other engine error goes on to the caller.
        if (!sql::IsDamage(e))
            throw;
        return false;
    }
    // What the rebuild could not carry is told, and where it went.
    if (r.Dropped > 0)
        AdicionaLinha(Traduz(QStringLiteral("Registros com violação de chave, guardados em %1: %2"))
                          .arg(TTableDef::SqlNameOf(violacoes))
                          .arg(r.Dropped));
    // Problems also counts the key violations: 5 problems with 2 dropped are reported as 3
    // unreadable rows.
    if (r.Problems - r.Dropped > 0)
        AdicionaLinha(Traduz(QStringLiteral("Registros com valores ilegíveis ou inválidos, guardados em %1: %2"))
                          .arg(TTableDef::SqlNameOf(problemas))
                          .arg(r.Problems - r.Dropped));
    if (r.LostStretches > 0)
        AdicionaLinha(Traduz(QStringLiteral("Trechos da tabela %1 que não puderam ser lidos: %2")).arg(sql).arg(r.LostStretches));
    // The table was damaged: what the rebuild left must be sound, the rest of the file with it.
    if (!m_arquivoSao) {
        // A file still unsound after the rebuild gives false, and RepararTabela then recovers the
        // whole file.
        if (!dbfile::CheckFile(Diretorio() + TDatabase::DatabaseFileName()).isEmpty())
            return false;
        m_arquivoSao = true;
    }
    return true;
}

void TpFrmPrincipalReparador::RepararTabela(const TTableDef& tabela)
{
    AdicionaLinha(Traduz(QStringLiteral("Ação : Reparar tabela '")) + tabela.TableName + QStringLiteral("'"));
    barraReconstrucao(0);
    // A file that no longer opens is recovered whole before anything else.
    if (!base()->Connected()) {
        try {
            base()->Open();
        } catch (const EDBEngineError& e) {
            // An open error that is not damage, or any open error after the recovery of this run
            // has already run, is reported and the table is left.
            if (!sql::IsDamage(e) || m_recuperado) {
                reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
                return;
            }
            if (!recupera())
                return;
        }
    }
    // Room for a copy of the table is required before anything is written.
    if (!cabeCopia(tabela, Traduz(QStringLiteral("Memória Insuficiente")))) {
        AdicionaLinha(Traduz(QStringLiteral("Espaço em disco insuficiente!")));
        return;
    }
    barraReconstrucao(10);
    try {
        if (!base()->TableExists(tabela.TableName))
            throw EDBEngineError(DbiErr::TableNotFound, QStringLiteral("Table does not exist: %1").arg(tabela.TableName), 0, {},
                                 tabela.TableName);
        // The rows that can be read go first into a numbered copy of their own.
        const QString pasta = PastaDeBackup();
        QString motivo;
        if (!CriaPastaPrivada(pasta, &motivo))
            throw Exception(motivo);
        // Unlike numeroLivre, the exact file name is tested, with no upper bound; with
        // BK0Avaliados.db and BK1Avaliados.db present, n is 2.
        int n = 0;
        while (QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("BK%1%2").arg(n).arg(tabela.TableName))))
            ++n;
        try {
            dbfile::SaveTable(base(), tabela.TableName, QDir(pasta).filePath(QStringLiteral("BK%1%2").arg(n).arg(tabela.TableName)));
        } catch (const EDBEngineError& e) {
            // Damage met while copying is reported and the repair goes on; any other error ends
            // this table.
            if (!sql::IsDamage(e))
                throw;
            reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
        }
        barraReconstrucao(30);
        // Damage outside the table calls for a whole-file recovery first; if that cannot run or
        // fails, the table is left.
        if (danoForaDaTabela(tabela) && !recupera())
            return;
        base()->ForgetStructure(tabela.TableName);
        const TTableDef guardada = base()->StoredTableDef(tabela.TableName);
        const TTableDef escrita = reparo::DefinicaoDeEscrita(tabela, &guardada);
        barraReconstrucao(50);
        // A failed rebuild leads to one recovery of the whole file and one more try; when the
        // table no longer exists after recovery, no second try is made and the table counts as
        // done.
        if (!tentaReparar(tabela, escrita)) {
            // The table could not be rebuilt inside the file: the file is recovered whole.
            if (m_recuperado || !recupera())
                throw EDBEngineError(DbiErr::Corrupt, QStringLiteral("The database file is still damaged."), 0, {}, tabela.TableName);
            barraReconstrucao(75);
            if (base()->TableExists(tabela.TableName) && !tentaReparar(tabela, escrita))
                throw EDBEngineError(DbiErr::Corrupt, QStringLiteral("The database file is still damaged after it was recovered."),
                                     0, {}, tabela.TableName);
        }
        barraReconstrucao(100);
        AdicionaLinha(Traduz(QStringLiteral("Concluído")));
    } catch (const Exception& e) {
        reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
    }
}

bool TpFrmPrincipalReparador::recupera()
{
    // Once per operation: the recovered file is sound.
    if (m_recuperado)
        return false;
    // Marked before the attempt, so a failed recovery is not tried again in the same run.
    m_recuperado = true;
    if (!recuperaArquivo())
        return false;
    // A successful recovery has already checked the file, so danoForaDaTabela and tentaReparar
    // need not check it again.
    m_arquivoSao = true;
    return true;
}

void TpFrmPrincipalReparador::ReconstruirIndices(const TTableDef& tabela)
{
    if (!conecta())
        return;
    try {
        // The stored indexes go and the declared ones come, in one step.
        base()->ForgetStructure(tabela.TableName);
        const TTableDef guardada = base()->StoredTableDef(tabela.TableName);
        const TTableDef escrita = reparo::DefinicaoDeEscrita(tabela, &guardada);
        // Every stored index is deleted and every declared one is added inside one Atomically
        // call; stored {A,B} with declared {A,C} deletes A and B, then adds A and C.
        base()->Atomically([&] {
            for (const TIndexDef& i : guardada.Indexes)
                base()->DeleteIndex(tabela.TableName, i.Name);
            for (const TIndexDef& i : escrita.Indexes)
                base()->AddIndex(tabela.TableName, i);
        });
    } catch (const EDatabaseError& e) {
        base()->ForgetStructure(tabela.TableName);
        reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
    }
}

void TpFrmPrincipalReparador::ReconstruirTabela(const TTableDef& tabela)
{
    // Only a certain auto-increment field stops the rebuild; -1, an unknown answer, lets it go on.
    if (PossuiAutoIncremento(tabela) == 1) {
        AdicionaLinha(Traduz(QStringLiteral("Tabela: '")) + tabela.TableName +
                      Traduz(QStringLiteral("' possui campo do tipo 'AutoIncrement'. ")) +
                      Traduz(QStringLiteral("Reconstrução abortada para esta tabela.")));
        return;
    }
    barraReconstrucao(0);
    // The result is not used; CopiaDeSegurancaTabela connects again and reports a failure itself.
    conecta();
    QString copia;
    const int codigo = CopiaDeSegurancaTabela(tabela, &copia);
    // A missing table is only announced and then created empty; every other nonzero code was
    // already reported and leaves the table as it is.
    if (codigo == 120)
        MessageService::Show(Traduz(QStringLiteral("A tabela '")) + tabela.TableName + Traduz(QStringLiteral("' não foi encontrada.")) +
                                 Traduz(QStringLiteral("\nSerá criada uma tabela vazia.")),
                             Traduz(QStringLiteral("Tabela não encontrada")), MB_OK | MB_ICONINFORMATION, this);
    else if (codigo != 0)
        return;
    barraReconstrucao(30);
    try {
        if (codigo == 120) {
            // Built from the declaration alone, because there is no stored table whose extra
            // fields could be kept.
            base()->CreateTable(reparo::DefinicaoDeEscrita(tabela, nullptr));
        } else {
            // Made again from its definition, its rows copied back by field name in the same step.
            base()->ForgetStructure(tabela.TableName);
            const TTableDef guardada = base()->StoredTableDef(tabela.TableName);
            barraReconstrucao(50);
            const TRestructureResult r =
                RepairTable(base(), tabela.TableName, reparo::DefinicaoDeEscrita(tabela, &guardada),
                            QStringLiteral("KeyViol_") + tabela.TableName, QStringLiteral("Problema_") + tabela.TableName);
            // Key violations and unreadable rows are counted together here, in one line.
            if (r.Problems > 0)
                AdicionaLinha(Traduz(QStringLiteral("Registros que não voltaram como estavam, guardados em KeyViol_ e Problema_: ")) +
                              QString::number(r.Problems));
        }
        barraReconstrucao(100);
    } catch (const EDatabaseError& e) {
        reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
    }
}

void TpFrmPrincipalReparador::CompactarTabela(const TTableDef& tabela)
{
    // Each table is copied first; a failed copy leaves out this table, and also the packing if it
    // has not happened yet.
    if (CopiaDeSegurancaTabela(tabela) != 0)
        return;
    barraReconstrucao(30);
    // The whole file is packed: once is enough for one operation over all tables.
    if (!m_compactado) {
        try {
            dbfile::Pack(base());
            m_compactado = true;
        } catch (const EDBEngineError& e) {
            if (e.Code() == DbiErr::Locked) {
                erro(Traduz(QStringLiteral("Para continuar com a compactação é necessário\nque todos os usuários saiam do iNoskKelvano.")),
                     Traduz(QStringLiteral("Tabela ocupada!")));
            } else {
                erro(Traduz(QStringLiteral("Erro na compactação!")));
                reparo::pDataModule->ReportaErroBanco(e, tabela.TableName);
            }
        }
    }
    barraReconstrucao(100);
}

// ---------------------------------------------------------------------------------------------
// The operations.

void TpFrmPrincipalReparador::executa(const QString& acao, const std::function<void(const TTableDef&)>& operacao)
{
    // The wait cursor stays for the whole run and is restored when executa returns or throws.
    Ocupado ocupado;
    barras(0, 0);
    AdicionaLinha(acao);
    // Taken once at the start, so a change of selection during the run does not change its tables.
    for (const TTableDef& t : tabelasDaOperacao()) {
        // Each table from 0: both bars, or only the verification's when there is nothing else.
        if (operacao) {
            barras(0, 0);
            operacao(t);
        } else {
            barraVerificacao(0);
        }
        // Each table is verified after its operation, and with no operation verification is all
        // the run does.
        VerificarTabela(t);
    }
    AdicionaLinha(Traduz(QStringLiteral("Concluído!")));
}

void TpFrmPrincipalReparador::pBotaoVerificarClick()
{
    // Takes no lock and passes no operation, so each table is only verified.
    executa(Traduz(QStringLiteral("Ação : Verificar a base de dados")), nullptr);
}

void TpFrmPrincipalReparador::pBotaoRepararTabelaClick()
{
    // Both locks are locals, held until this handler returns.
    TravaInstancia programa, pasta;
    if (!travaParaAlterar(programa, pasta, false))
        return;
    Ocupado ocupado;
    // Reset for each run, so one recovery and one sound-file check are allowed again.
    m_recuperado = false;
    m_arquivoSao = false;
    // Not run through executa: the tables are not verified afterwards and there is no closing
    // "Concluído!".
    for (const TTableDef& t : tabelasDaOperacao())
        RepararTabela(t);
}

void TpFrmPrincipalReparador::pBotaoRefazerIndicesClick()
{
    TravaInstancia programa, pasta;
    if (!travaParaAlterar(programa, pasta, false))
        return;
    executa(Traduz(QStringLiteral("Ação : Reconstruir os índices")), [this](const TTableDef& t) { ReconstruirIndices(t); });
}

void TpFrmPrincipalReparador::pBotaoReconstruirClick()
{
    if (MessageService::Show(Traduz(QStringLiteral("Este procedimento poderá levar alguns minutos.\n"
                                                   "Será feita uma cópia de segurança da(s) tabela(s).\n"
                                                   "É extremamente indicado que, uma vez iniciado,\n"
                                                   "o processo não seja interrompido! \n\nDeseja continuar?")),
                             Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONWARNING, this)
        != mrYes)
        return;
    TravaInstancia programa, pasta;
    if (!travaParaAlterar(programa, pasta, false))
        return;
    executa(Traduz(QStringLiteral("Ação : Reconstruir tabela")), [this](const TTableDef& t) { ReconstruirTabela(t); });
}

void TpFrmPrincipalReparador::pBotaoCompactarClick()
{
    if (MessageService::Show(Traduz(QStringLiteral("Este procedimento poderá levar alguns minutos.\n")) +
                                 Traduz(QStringLiteral("É extremamente indicado que, uma vez iniciado,\n")) +
                                 Traduz(QStringLiteral("o processo de COMPACTAÇÃO não seja interrompido! \n\n")) +
                                 Traduz(QStringLiteral("Deseja continuar?")),
                             Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONWARNING, this)
        != mrYes)
        return;
    TravaInstancia programa, pasta;
    if (!travaParaAlterar(programa, pasta, true))
        return;
    // Reset so the file is packed once in this run.
    m_compactado = false;
    executa(Traduz(QStringLiteral("Ação : Compactar a base de dados")), [this](const TTableDef& t) { CompactarTabela(t); });
}

// ---------------------------------------------------------------------------------------------
// The memo.

bool TpFrmPrincipalReparador::Imprime() const
{
    // The memo's lines, as Linhas splits them, are printed under one translated title; the result
    // is whether that succeeded.
    return ImprimeLinhas(Printer(), Traduz(QStringLiteral("Mensagem de erro - iNoskKelvano")), Linhas());
}

void TpFrmPrincipalReparador::pBotaoImprimirMensagemClick()
{
    // Without a printer there is nothing to print on.
    if (!Printer().Installed())
        return;
    // An installed printer that fails to print gives an error message.
    if (!Imprime())
        erro(Traduz(QStringLiteral("Não foi possível imprimir a mensagem.")));
}

void TpFrmPrincipalReparador::pButtonLimparClick()
{
    // Clears the memo only; the selection and the bars keep their state.
    ui->pMemoMensagem->clear();
}

// ---------------------------------------------------------------------------------------------

int ReparoMain(TApplication& app)
{
    // Read before the data module exists and then applied to its dictionary once the module is
    // built.
    const int idioma = LeIdiomaDaExecucao();
    app.SetTitle(QStringLiteral("Reparar Base de Dados - iNUSKKelvano"));
    try {
        // On the stack: it registers as pDataModule here and unregisters when the try block ends,
        // and the form, built later, is destroyed before it.
        reparo::TpDataModule dm;
        dm.pDicionario->SetActiveLanguage(idioma);
        // Never the program's own folder: a database folder the alias does not lead to ends here.
        const QString dir = dm.pDatabaseKelvano->Directory();
        if (dir.isEmpty() || !TDatabase::DatabaseExists(dir))
            throw Exception(reparo::Traduz(QStringLiteral("Não há base de dados na pasta:")) + QStringLiteral("\n") +
                            QDir::toNativeSeparators(dir));
        // A file too damaged to open is what this program is for: it starts all the same.
        QStringList dano;
        try {
            dm.pDatabaseKelvano->Open();
        } catch (const EDBEngineError& e) {
            // Errors other than damage go to ShowException and the program ends without its
            // window.
            if (!sql::IsDamage(e))
                throw;
            // Collected now because the form does not exist yet and ReportaErroBanco would write
            // nothing.
            dano = reparo::TpDataModule::LinhasDoErro(e, QString());
        }
        TpFrmPrincipalReparador form;
        if (!dano.isEmpty()) {
            form.AdicionaLinhas(dano);
            form.AdicionaLinha(reparo::Traduz(QStringLiteral("O arquivo da base de dados está danificado: use \"Reparar Tabela\".")));
        }
        form.show();
        // Blocks until the window is closed.
        TApplication::Run();
    } catch (const Exception& e) {
        app.ShowException(e);
    }
    // Always 0, also after an error shown by ShowException.
    return 0;
}
