#pragma once
// The settings dialog over a real database in a temporary folder and an empty settings store:
// a data module connected to the configuration as the program connects them, the dialog built
// and shown headless, its controls found by name, and a "restart" that makes new objects read
// the same store and database.
#include "DataModuleKelvanu.h"
#include "Kelvano.h"
#include "ImprimeQt.h"
#include "MessageRecorder.h"
#include "SqlDireto.h"
#include "Tconfiguracao.h"
#include "TempDir.h"
#include "frmDialogoConfigGerais.h"

#include <QAbstractButton>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class ConfigGeraisFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings("Dornvell", "iNUSKKelvano").clear();
        folder = dir.path() + QStringLiteral("/base");
        QDir().mkpath(folder);
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), folder);
        inicia();
    }
    void TearDown() override
    {
        termina();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
        QSettings("Dornvell", "iNUSKKelvano").clear();
    }

    // The program's objects, as at start-up: configuration, data module, tables, then the
    // configuration read (as the main window does when it is created).
    void inicia()
    {
        pConfiguracao = new TConfiguracao();
        pDataModule = new TpDataModule();
        LigaVizinhosDoDataModule(*pDataModule);
        pDataModule->AbreTabelas();
        pConfiguracao->Carregar();
    }
    void termina()
    {
        form.reset();
        if (pDataModule)
            pDataModule->pIvDictionary->SetActiveLanguage(0);
        delete pDataModule;
        pDataModule = nullptr;
        delete pConfiguracao;
        pConfiguracao = nullptr;
    }
    // Closes the program and starts it again on the same store and database.
    void reinicia()
    {
        termina();
        inicia();
    }

    TpFrmDialogoConfigGerais* abre()
    {
        form = std::make_unique<TpFrmDialogoConfigGerais>();
        form->show();
        return form.get();
    }
    template<typename T = QWidget> T* achar(const QString& nome) const
    {
        T* w = form->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    template<typename T = QWidget> T* achar(const char* nome) const { return achar<T>(QString::fromLatin1(nome)); }
    void clica(const char* nome) { achar<QAbstractButton>(nome)->click(); }
    void ok() { clica("pBotaoOk"); }
    void cancela() { clica("pBotaoCancelar"); }
    bool aberto() const { return form && form->isVisible(); }

    static void digita(QWidget* w, const QString& texto)
    {
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Focus to a box, then away from it, as a user leaving it.
    void sai(QWidget* w)
    {
        QFocusEvent fora(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &fora);
    }

    // Every value of the settings store, as "section/value=stored text".
    static QStringList registro()
    {
        QSettings s("Dornvell", "iNUSKKelvano");
        QStringList r;
        for (const QString& k : s.allKeys())
            r << k + QLatin1Char('=') + s.value(k).toString();
        r.sort();
        return r;
    }
    QStringList linhas(const QString& sql) const { return SqlConsulta(folder, sql); }

    TempDir dir;
    QString folder;
    std::unique_ptr<TpFrmDialogoConfigGerais> form;
};
