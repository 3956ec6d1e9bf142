#include "frmMensagemErro.h"
#include "Printer.h"
#include "ui_frmMensagemErro.h"

#include "ImprimeLinhas.h"

#include "Application.h"
#include "ArquivoSeguro.h"
#include "DataModuleKelvanu.h"
#include "Database.h"
#include "MessageService.h"
#include "PrivateFolder.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TpFrmMensagemErro* pFrmMensagemErro = nullptr;

namespace {

QString g_pastaDosProgramas;

const QString kCaption = QStringLiteral("iNUSK Kelvano");

// A PDF file name that is not taken yet, in the user's documents folder (or home).
QString novoArquivoPdf()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        pasta = QDir::homePath();
    const QString base = QStringLiteral("Mensagem de erro %1")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    QString nome = QDir(pasta).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(nome); ++n)
        nome = QDir(pasta).filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return nome;
}

// The room a push button's style leaves for its caption.
int espacoDoTexto(const QPushButton* b)
{
    QStyleOptionButton opcao;
    opcao.initFrom(b);
    opcao.text = b->text();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, b).width();
}

// The buttons keep their places; a caption that does not fit (the captions follow the language,
// the fonts the system) is written a size smaller at a time until it does.
void cabeNoBotao(QPushButton* b)
{
    QFont f = b->parentWidget() ? b->parentWidget()->font() : b->font();
    QString texto = b->text();
    texto.remove(QLatin1Char('&'));
    while (QFontMetrics(f).horizontalAdvance(texto) > espacoDoTexto(b)) {
        if (f.pointSizeF() > 0 && f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        else if (f.pointSizeF() <= 0 && f.pixelSize() > 8)
            f.setPixelSize(f.pixelSize() - 1);
        else
            break;
    }
    b->setFont(f);
}

} // namespace

TpFrmMensagemErro::TpFrmMensagemErro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TpFrmMensagemErro>())
{
    ui->setupUi(this);
    setFixedSize(401, 253);
    connect(ui->pBotaoSair, &QPushButton::clicked, this, &TpFrmMensagemErro::pBotaoSairClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TpFrmMensagemErro::Button1Click);
    connect(ui->pBotaoImprimir, &QPushButton::clicked, this, &TpFrmMensagemErro::pBotaoImprimirClick);
    Traduzir();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

TpFrmMensagemErro::~TpFrmMensagemErro() = default;

QPlainTextEdit* TpFrmMensagemErro::pMemoMensagem() const
{
    return ui->pMemoMensagem;
}

QPushButton* TpFrmMensagemErro::pBotaoSair() const
{
    return ui->pBotaoSair;
}

QPushButton* TpFrmMensagemErro::Button1() const
{
    return ui->Button1;
}

QPushButton* TpFrmMensagemErro::pBotaoImprimir() const
{
    return ui->pBotaoImprimir;
}

void TpFrmMensagemErro::Traduzir()
{
    // The captions go through the data module's dictionary, like every other text of the report.
    setWindowTitle(Traduz(QStringLiteral("Erro na Base de Dados")));
    ui->pBotaoSair->setText(Traduz(QStringLiteral("Reparar &Tabelas")));
    ui->Button1->setText(Traduz(QStringLiteral("Restaurar &Backup")));
    ui->pBotaoImprimir->setText(Traduz(QStringLiteral("Imprimir &Mensagem")));
    for (QPushButton* b : {ui->pBotaoSair, ui->Button1, ui->pBotaoImprimir})
        cabeNoBotao(b);
}

void TpFrmMensagemErro::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Traduzir();
    QDialog::changeEvent(event);
}

void TpFrmMensagemErro::reject()
{
    done(mrCancel);
}

QStringList TpFrmMensagemErro::Linhas() const
{
    const QString text = ui->pMemoMensagem->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TpFrmMensagemErro::AdicionaLinhas(const QStringList& linhas)
{
    // Set as a whole: appending paragraph by paragraph would drop an empty first line.
    QStringList todas = Linhas();
    todas += linhas;
    ui->pMemoMensagem->setPlainText(todas.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------------
// The repair and backup programs.

void TpFrmMensagemErro::SetPastaDosProgramas(const QString& pasta)
{
    g_pastaDosProgramas = pasta;
}

QString TpFrmMensagemErro::PastaDosProgramas()
{
    return g_pastaDosProgramas.isEmpty() ? TApplication::ExeDir() : g_pastaDosProgramas;
}

bool TpFrmMensagemErro::IniciaPrograma(const QString& nome, QWidget* pai)
{
    const QString pasta = PastaDosProgramas();
    const QString programa = QDir(pasta).filePath(nome);
    const QFileInfo info(programa);
    if (!info.isFile() || !info.isExecutable()) {
        MessageService::Show(Traduz(QStringLiteral("O programa \"%1\" não foi encontrado na pasta\n%2"))
                                 .arg(nome, QDir::toNativeSeparators(QDir::cleanPath(pasta))),
                             kCaption, MB_OK | MB_ICONERROR, pai);
        return false;
    }
    if (!QProcess::startDetached(programa, {}, pasta)) {
        MessageService::Show(Traduz(QStringLiteral("Não foi possível iniciar o programa \"%1\"."))
                                 .arg(QDir::toNativeSeparators(programa)),
                             kCaption, MB_OK | MB_ICONERROR, pai);
        return false;
    }
    return true;
}

void TpFrmMensagemErro::pBotaoSairClick()
{
    // The window stays open when the program could not be started, so the other way out and
    // printing are still at hand.
    if (IniciaPrograma(QStringLiteral("reparo"), this))
        done(mrCancel);
}

void TpFrmMensagemErro::Button1Click()
{
    if (IniciaPrograma(QStringLiteral("backup"), this))
        done(mrCancel);
}

// ---------------------------------------------------------------------------------------------
// Printing.

bool TpFrmMensagemErro::Imprime() const
{
    return ImprimeLinhas(Printer(), QStringLiteral("Mensagem de erro - Composição Corporal"), Linhas());
}

void TpFrmMensagemErro::pBotaoImprimirClick()
{
    // No printer installed: the report goes to a PDF file the user can print elsewhere.
    const QString pdf = Printer().Installed() ? QString() : novoArquivoPdf();
    Printer().SetOutputFileName(pdf);
    const bool impresso = Imprime();
    Printer().SetOutputFileName(QString());
    if (!impresso) {
        QString texto = pdf.isEmpty()
            ? Traduz(QStringLiteral("Não foi possível imprimir a mensagem."))
            : Traduz(QStringLiteral("Não foi possível gravar a mensagem no arquivo\n%1")).arg(QDir::toNativeSeparators(pdf));
        // Why the file could not be written, as the print centre tells it.
        if (!pdf.isEmpty() && Printer().FileError())
            texto += QLatin1Char('\n') + DescricaoDaFalha(pdf, Printer().FileError(), Traduz);
        MessageService::Show(texto, kCaption, MB_OK | MB_ICONERROR, this);
        return;
    }
    if (!pdf.isEmpty())
        MessageService::Show(Traduz(QStringLiteral("Não há impressora instalada. A mensagem foi gravada no arquivo\n%1"))
                                 .arg(QDir::toNativeSeparators(pdf)),
                             kCaption, MB_OK | MB_ICONINFORMATION, this);
}

// ---------------------------------------------------------------------------------------------
// The log.

QString TpFrmMensagemErro::CaminhoDoLog()
{
    return QDir(TDatabase::DefaultFolder()).filePath(QStringLiteral("KELVANO.LOG"));
}

bool TpFrmMensagemErro::GravaLog(const QStringList& linhas, QString* erro)
{
    const QString caminho = CaminhoDoLog();
    if (!CriaPastaPrivada(QFileInfo(caminho).path(), erro))
        return false;

    // UTF-8 with LF line ends, the text files of this platform.
    QByteArray entrada;
    QDateTime agora = QDateTime::currentDateTime();
    agora.setOffsetFromUtc(agora.offsetFromUtc());
    entrada += "=== " + agora.toString(Qt::ISODate).toUtf8() + " ===\n";
    for (const QString& linha : linhas)
        entrada += linha.toUtf8() + '\n';

    // Never through a link, and never into a pipe or a device: those would write elsewhere or hold
    // the report up.
    const int fd = ::open(QFile::encodeName(caminho).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, S_IRUSR | S_IWUSR);
    auto falha = [&] {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (fd < 0)
        return falha();
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return falha();
    }
    // One write with O_APPEND keeps an entry whole next to other processes' entries.
    if (!EscreveTudo(fd, entrada.constData(), entrada.size())) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return falha();
    }
    if (::close(fd) != 0)
        return falha();
    return true;
}
