// The one report for a database failure: the error window, the log, and the end of the program.
#include "DataModuleKelvanu.h"
#include "Application.h"
#include "MessageService.h"
#include "frmMensagemErro.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace {

// The data module that has already shown its report. The program is ending from then on, so a
// later failure (most often a consequence of the closed connection) is logged, not shown.
QPointer<TpDataModule> g_jaRelatou;

QStringList linhasDoErro(const Exception& E, QObject* DataSet, const QString& Arquivo, int Linha)
{
    QString tabela;
    if (auto* t = qobject_cast<TTable*>(DataSet))
        tabela = t->TableName();
    else if (DataSet)
        tabela = DataSet->objectName();
    const qsizetype barra = qMax(Arquivo.lastIndexOf(QLatin1Char('/')), Arquivo.lastIndexOf(QLatin1Char('\\')));
    const QString arquivo = Arquivo.mid(barra + 1);

    QStringList linhas;
    if (const auto* motor = dynamic_cast<const EDBEngineError*>(&E)) {
        for (int i = 0; i < motor->ErrorCount(); ++i) {
            const EDBEngineError::Entry& erro = motor->Errors(i);
            linhas << erro.Message
                   << Traduz(QStringLiteral("Codigo : ")) + QString::number(erro.ErrorCode & 0xffff, 16);
        }
        linhas << Traduz(QStringLiteral("Tabela : ")) + tabela << Traduz(QStringLiteral("Arquivo: ")) + arquivo
               << Traduz(QStringLiteral("Linha  : ")) + QString::number(Linha);
    } else {
        linhas << E.Message() << Traduz(QStringLiteral("Tabela  : ")) + tabela
               << Traduz(QStringLiteral("Arquivo : ")) + arquivo << Traduz(QStringLiteral("Linha   : ")) + QString::number(Linha);
    }
    return linhas;
}

QStringList conselhos()
{
    return {QString(),
            Traduz(QStringLiteral(" ************************************** ATENÇÃO **************************************")),
            QString(),
            Traduz(QStringLiteral("Ocorreu um ERRO grave na base de Dados :")),
            Traduz(QStringLiteral("Você tem as seguinte opções :")),
            QString(),
            Traduz(QStringLiteral("1º - REPARAR TABELAS - Caso não resolva tente RESTAURAR BACKUP")),
            QString(),
            Traduz(QStringLiteral("2º - RESTAURAR BACKUP - Você pode perder dados caso não tenha um backup recente (Faça backup diário)"))};
}

void gravaLog(const QStringList& linhas)
{
    // A log that cannot be written must not keep the user from seeing the report.
    QString erro;
    if (!TpFrmMensagemErro::GravaLog(linhas, &erro))
        qWarning("The error report could not be logged: %s", qUtf8Printable(erro));
}

void desligaBase(TDatabase* db)
{
    try {
        db->Close();
    } catch (const Exception& e) {
        qWarning("Closing the database after an error failed: %s", qUtf8Printable(e.Message()));
    }
}

[[noreturn]] void encerraPrograma()
{
    if (TApplication* app = Application())
        app->Terminate();
    // Silent: the caller only unwinds, and nothing goes on with the closed database.
    Abort();
}

} // namespace

bool BaseEmUso(const Exception& e)
{
    const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
    return motor && motor->Code() == DbiErr::Locked;
}

void MostraBaseEmUso(const TIvDictionary& dicionario)
{
    MessageService::Show(dicionario.Translate(QStringLiteral("A base de dados está sendo usada por outra estação de trabalho.\n"
                                                             "Nada foi perdido. Tente novamente em alguns instantes.")),
                         QStringLiteral("iNUSK Kelvano"), MB_OK | MB_ICONWARNING);
}

QString DescreveFalhaDaBase(const Exception& e, const QString& pasta, const TIvDictionary& d)
{
    const auto* motor = dynamic_cast<const EDBEngineError*>(&e);
    if (!motor)
        return e.Message();
    const QFileInfo infoPasta(pasta);
    const QString arquivo = QDir(pasta).filePath(TDatabase::DatabaseFileName());
    const auto com = [&](const QString& texto, const QString& caminho) {
        return d.Translate(texto).arg(QDir::toNativeSeparators(caminho));
    };
    switch (motor->Code()) {
    case DbiErr::NotADatabase:
    case DbiErr::Corrupt:
        return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "O arquivo da base de dados está danificado ou não é uma base de dados do Kelvano:\n%1")),
                   arquivo);
    case DbiErr::ReadOnly:
        return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Este usuário não tem permissão para gravar na base de dados:\n%1")),
                   infoPasta.isWritable() ? arquivo : pasta);
    case DbiErr::DiskFull:
        return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Não há espaço livre no disco da base de dados:\n%1")), pasta);
    case DbiErr::IoError:
        return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Erro de leitura ou gravação no arquivo da base de dados:\n%1")), arquivo);
    case DbiErr::CannotOpen:
        if (!infoPasta.isDir())
            return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "A pasta da base de dados não existe:\n%1")), pasta);
        if (!QFileInfo::exists(arquivo))
            return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Não há base de dados na pasta:\n%1")), pasta);
        return com(QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Não foi possível abrir o arquivo da base de dados:\n%1")), arquivo);
    default:
        return e.Message();
    }
}

void TpDataModule::MostraErroBanco(const Exception& E, QObject* DataSet, const QString& Arquivo, int Linha)
{
    // Busy is not damaged: no report, no repair advice, and the connection stays open. The
    // operation is abandoned as the caller left it, so the user can do it again.
    if (BaseEmUso(E) && !pFrmMensagemErro && g_jaRelatou != this) {
        MostraBaseEmUso(*pIvDictionary);
        Abort();
    }

    const QStringList erro = linhasDoErro(E, DataSet, Arquivo, Linha);

    // One window per run: a failure while the report is on screen, or after it, is logged only.
    if (pFrmMensagemErro || g_jaRelatou == this) {
        desligaBase(pDatabaseKelvano);
        gravaLog(erro);
        encerraPrograma();
    }
    g_jaRelatou = this;

    auto janela = std::make_unique<TpFrmMensagemErro>();
    pFrmMensagemErro = janela.get();
    struct Limpa
    {
        ~Limpa() { pFrmMensagemErro = nullptr; }
    } limpa;

    janela->pMemoMensagem()->clear();
    janela->AdicionaLinhas(erro);
    desligaBase(pDatabaseKelvano);
    janela->AdicionaLinhas(conselhos());

    // Logged before it is shown, so the report survives a program that is killed meanwhile.
    gravaLog(janela->Linhas());

    MessageService::Exec(janela.get());
    janela->close();
    janela.reset();
    encerraPrograma();
}
