// The one report for a database failure.
#include "DataModuleKelvanu.h"
#include "Application.h"
#include "MessageService.h"

void TpDataModule::MostraErroBanco(const Exception& E, QObject* DataSet, const QString& Arquivo, int Linha)
{
    QString tabela;
    if (auto* t = qobject_cast<TTable*>(DataSet))
        tabela = t->TableName();
    else if (DataSet)
        tabela = DataSet->objectName();
    const QString arquivo = Arquivo.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QStringList linhas;
    if (const auto* eng = dynamic_cast<const EDBEngineError*>(&E)) {
        for (int i = 0; i < eng->ErrorCount(); ++i) {
            linhas << eng->Errors(i).Message;
            linhas << Traduz(QStringLiteral("Codigo : ")) + QString::number(eng->Errors(i).ErrorCode & 0xffff, 16);
        }
        linhas << Traduz(QStringLiteral("Tabela : ")) + tabela << Traduz(QStringLiteral("Arquivo: ")) + arquivo
               << Traduz(QStringLiteral("Linha  : ")) + QString::number(Linha);
    } else {
        linhas << E.Message() << Traduz(QStringLiteral("Tabela  : ")) + tabela
               << Traduz(QStringLiteral("Arquivo : ")) + arquivo << Traduz(QStringLiteral("Linha   : ")) + QString::number(Linha);
    }
    pDatabaseKelvano->Close();
    MessageService::Show(linhas.join(QLatin1Char('\n')), Traduz(QStringLiteral("Erro na Base de Dados")),
                         MB_OK | MB_ICONERROR);
    if (TApplication* app = Application())
        app->Terminate();
}
