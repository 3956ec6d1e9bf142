#pragma once
// An installed database in a temporary folder, made the alias's; once its rows are in, Abre
// brings up the program's configuration and data module over it with one person's evaluation
// open, as the report prints it. All of it is undone when the object goes.
#include "DataModuleKelvanu.h"
#include "PreferenciasDaConfiguracao.h"
#include "Tconfiguracao.h"

#include <QDir>
#include <QTemporaryDir>

class BaseDoRelatorio
{
public:
    BaseDoRelatorio() : pasta(dir.filePath(QStringLiteral("base")))
    {
        QDir().mkpath(pasta);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), pasta);
        InstalaBaseDeDados(pasta);
    }
    ~BaseDoRelatorio()
    {
        if (m_aberta) {
            delete pDataModule;
            pDataModule = nullptr;
            InstalaPreferenciasDoRelatorio(nullptr);
            pConfiguracao = nullptr;
        }
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }
    BaseDoRelatorio(const BaseDoRelatorio&) = delete;
    BaseDoRelatorio& operator=(const BaseDoRelatorio&) = delete;

    QString Arquivo() const { return QDir(pasta).filePath(TDatabase::DatabaseFileName()); }

    void Abre(int pessoa, int exame)
    {
        pConfiguracao = &configuracao;
        LigaPreferenciasDoRelatorio();
        pDataModule = new TpDataModule();
        m_aberta = true;
        pDataModule->AbreTabelas();
        pDataModule->pTableAvaliados->Locate(QStringLiteral("ID"), {pessoa});
        pDataModule->pTableExames->Locate(QStringLiteral("NumeroExame"), {exame});
    }

    QTemporaryDir dir;
    const QString pasta;
    TConfiguracao configuracao;

private:
    bool m_aberta = false;
};
