#pragma once
// The comments editor on a workstation of the main program with a new evaluation open, over a
// real database in a temporary folder, and another workstation on the same file: a connection of
// its own with the phrase table, as a second copy of the program would hold it.
#include "../shell/Estacao.h"
#include "DBRichEditZAV.h"
#include "ImprimeQt.h"
#include "MessageRecorder.h"
#include "Rtf.h"
#include "SqlDireto.h"
#include "TempDir.h"
#include "frmLaudo20.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextDocument>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// The second workstation's phrase table.
class OutraEstacao
{
public:
    explicit OutraEstacao(const QString& pasta)
    {
        base.SetDirectory(pasta);
        base.Open();
        frases.SetDatabase(&base);
        frases.SetTableName(QStringLiteral("frases.DB"));
        frases.SetIndexFieldNames(QStringLiteral("Grupo;Mnemonico"));
        frases.Open();
    }
    // Adds a row as that workstation's editor would (an empty name: a group's placeholder).
    void Adiciona(const QString& grupo, const QString& frase, const QString& texto = {})
    {
        frases.Append();
        frases.FieldByName(QStringLiteral("Grupo"))->SetAsString(grupo);
        frases.FieldByName(QStringLiteral("Mnemonico"))->SetAsString(frase);
        frases.FieldByName(QStringLiteral("SuperGrupo"))->SetAsString(QStringLiteral("Laudo"));
        if (!texto.isEmpty())
            frases.FieldByName(QStringLiteral("Texto"))->SetAsBytes(Rtf(texto));
        frases.Post();
    }
    // Finds a row by its key as the file holds it now.
    bool Localiza(const QString& grupo, const QString& frase)
    {
        frases.Refresh();
        if (frase.isEmpty())
            return frases.FindKey({grupo}) && frases.FieldByName(QStringLiteral("Mnemonico"))->IsNull();
        return frases.FindKey({grupo, frase});
    }
    static QByteArray Rtf(const QString& texto)
    {
        QTextDocument d;
        d.setPlainText(texto);
        return DocumentToRtf(d);
    }

    TDatabase base;
    TTable frases;
};

class LaudoFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        folder = estacao::PastaDasEstacoes(dir.path());
        a = std::make_unique<estacao::Estacao>();
        numero = a->Nova();
        ASSERT_GT(numero, 0);
        outra = std::make_unique<OutraEstacao>(folder);
    }
    void TearDown() override
    {
        form.reset();
        pFrmLaudo = nullptr;
        outra.reset();
        a.reset();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }

    // A window shown and made the active one, so that the focus moves in it.
    static void Ativa(QWidget* janela)
    {
        janela->show();
        QApplication::setActiveWindow(janela);
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    template<class T> static T* Filho(const QObject* dono, const char* nome)
    {
        T* w = dono->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // The editor as the main window makes it, shown.
    TpFrmLaudo* Abre()
    {
        form.reset();
        form = std::make_unique<TpFrmLaudo>(a->janela);
        pFrmLaudo = form.get();
        Ativa(form.get());
        return form.get();
    }
    template<class T> T* W(const char* nome) const { return Filho<T>(form.get(), nome); }
    TDBRichEditZAV* Texto() const { return W<TDBRichEditZAV>("pDBRichEditLaudo"); }
    QTreeWidget* Arvore() const { return W<QTreeWidget>("pArvoreFrases"); }
    void Aciona(const char* acao) const
    {
        QAction* a = W<QAction>(acao);
        ASSERT_TRUE(a->isEnabled()) << acao;
        a->trigger();
    }

    // The tree as shown: "G" for a group, "G/P" for each of its phrases, in order.
    QStringList Nos() const
    {
        QStringList nos;
        const QTreeWidget* t = Arvore();
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* g = t->topLevelItem(i);
            nos << g->text(0);
            for (int j = 0; j < g->childCount(); ++j)
                nos << g->text(0) + QLatin1Char('/') + g->child(j)->text(0);
        }
        return nos;
    }
    QTreeWidgetItem* No(const QString& grupo, const QString& frase = {}) const
    {
        const QTreeWidget* t = Arvore();
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* g = t->topLevelItem(i);
            if (g->text(0) != grupo)
                continue;
            if (frase.isEmpty())
                return g;
            for (int j = 0; j < g->childCount(); ++j)
                if (g->child(j)->text(0) == frase)
                    return g->child(j);
        }
        ADD_FAILURE() << "no node " << grupo.toStdString() << "/" << frase.toStdString();
        return nullptr;
    }
    void Seleciona(const QString& grupo, const QString& frase = {}) const
    {
        QTreeWidgetItem* n = No(grupo, frase);
        ASSERT_NE(n, nullptr);
        Arvore()->setCurrentItem(n);
    }

    // The phrase rows in the file: "Grupo|Mnemonico|SuperGrupo|plain text" ("" for null).
    QStringList Linhas() const
    {
        QStringList linhas;
        for (const QStringList& r : RegistrosDiretos(folder, QStringLiteral("SELECT Grupo, Mnemonico, SuperGrupo, Texto FROM frases "
                                                                          "ORDER BY Grupo, Mnemonico"))) {
            QStringList c;
            for (int i = 0; i < 3; ++i)
                c << (r.value(i) == QLatin1String("NULL") ? QString() : r.value(i));
            QTextDocument d;
            if (r.value(3) != QLatin1String("NULL"))
                LoadRtf(d, QByteArray::fromHex(r.value(3).toLatin1()));
            c << d.toPlainText();
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas;
    }
    // The exam's comments in the file, as plain text; "NULL" for a null field.
    QString LaudoGravado() const
    {
        const QString v = ValorDireto(folder, QStringLiteral("SELECT Laudo FROM Composicoes WHERE NumeroExame = %1").arg(numero));
        if (v == QLatin1String("NULL") || v.isEmpty())
            return v;
        QTextDocument d;
        LoadRtf(d, QByteArray::fromHex(v.toLatin1()));
        return d.toPlainText();
    }

    MessageRecorder mensagens; // answers every message; mrOk unless a test queues another answer
    TempDir dir;
    QString folder;
    std::unique_ptr<estacao::Estacao> a;
    std::unique_ptr<OutraEstacao> outra;
    std::unique_ptr<TpFrmLaudo> form;
    int numero = 0;
};
