#pragma once
// A data module of its own for each test: the installation database in a temporary folder that
// the alias names, created before the test and freed after it. The tables are not opened: a
// test may lay rows down first (SqlDireto) and then call AbreTabelas.
#include "DataModuleKelvanu.h"
#include "TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

class ModuloDeDados : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        pDataModule = new TpDataModule();
        dm = pDataModule;
    }
    void TearDown() override
    {
        delete pDataModule;
        pDataModule = nullptr;
        dm = nullptr;
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }

    TempDir dir;
    QString folder;
    TpDataModule* dm = nullptr;
};
