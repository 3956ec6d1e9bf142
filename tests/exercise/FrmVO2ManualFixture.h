#pragma once
// The offline exercise-test form over a real database in a temporary folder: a man of 30, 70 kg,
// active, exam 7 with an empty result row, the treadmill and "Bruce (masc/outros)" by default;
// helpers that type into the stage grid and mark rows as a user does.
#include "DataModuleKelvanu.h"
#include "FrmAptCardio.h"
#include "FrmVO2Manual.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "SqlDireto.h"
#include "TabelaEstagios.h"

#include "Application.h"
#include "PeriodizacaoFalsa.h"
#include "RelogioFalso.h"
#include "SomFalso.h"
#include "TempDir.h"

#include "DBComboBox.h"
#include "DBGridZAV.h"
#include "DBEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>


class FrmVO2ManualTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        dm->AbreTabelas();
        TTable* pessoas = dm->pTableAvaliados;
        pessoas->Append();
        pessoas->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
        pessoas->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Ana Teste"));
        pessoas->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(QDate(1990, 1, 1));
        pessoas->FieldByName(QStringLiteral("Sexo"))->SetAsString(QStringLiteral("Masculino"));
        pessoas->Post();
        TTable* exames = dm->pTableExames;
        exames->Append();
        exames->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(7);
        exames->FieldByName(QStringLiteral("TipoExame"))->SetAsString(QStringLiteral("Avaliação Física"));
        exames->FieldByName(QStringLiteral("Data"))->SetAsDate(QDate(2026, 1, 5));
        exames->Post();
        TTable* comp = dm->pTableComposicoes;
        comp->Append();
        comp->FieldByName(QStringLiteral("Idade"))->SetAsInteger(30);
        comp->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(70);
        comp->FieldByName(QStringLiteral("Individuo"))->SetAsString(QStringLiteral("Ativo"));
        comp->Post();
        dm->pTableVO2Resultados->Append();
        dm->pTableVO2Resultados->Post();
        dm->AvaliacaoAlterada = false;
        ajustes.TipoErgometro = 0;
        ajustes.NumProtocoloAtivoEsteira = 2; // "Bruce (masc/outros)", formula 1, mph
        ajustes.TipoClassAptCardio = 3;
        ajustes.FormaDetZonaTrein = 2;
    }
    void TearDown() override
    {
        form.reset();
        ModuloDeDados::TearDown();
    }

    void abre()
    {
        form = std::make_unique<TpFrmVO2Manual>(nullptr, ajustes);
        // The timers on the test's clock, the beep into the test's output, and the
        // periodization program in the test's folder under a name of its own.
        form->FabricaDeTemporizadores = relogio.Fabrica();
        form->FabricaDeSom = [s = som] { return std::make_unique<TSomFalso>(s); };
        form->AjustesPeriodizacao.PastaDeTroca = troca.path();
        form->AjustesPeriodizacao.Servidor = servidor;
        form->show();
    }
    // Types into a cell as a user does: a refusal reaches the user as the event loop shows it;
    // false when the value was refused.
    bool tenta(int estagio, const char* campo, const QString& texto)
    {
        try {
            digita(estagio, campo, texto);
            return true;
        } catch (const Exception& e) {
            Application()->HandleException(grade(), e);
            TDataSet* t = form->TabelaEstagios();
            if (t->State() != TDataSetState::dsBrowse)
                t->Post();
            return false;
        }
    }
    QString texto(int estagio, const char* campo)
    {
        TDataSet* t = form->TabelaEstagios();
        t->Locate(QStringLiteral("NumeroEstagio"), {estagio});
        return t->FieldByName(QString::fromLatin1(campo))->AsString();
    }
    int codigo(int estagio) { return texto(estagio, "UltimoEstagio").toInt(); }
    template<typename T> T* w(const char* nome)
    {
        T* c = form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    TDBGridZAV* grade() { return w<TDBGridZAV>("pDBGridProtocoloEsteira"); }
    int coluna(const char* campo)
    {
        TDBGridZAV* g = grade();
        for (int c = 0; c < g->ColumnCount(); ++c)
            if (g->CampoDaColuna(c) && g->CampoDaColuna(c)->FieldName() == QLatin1String(campo))
                return c;
        ADD_FAILURE() << campo;
        return 0;
    }
    // Types a value into a cell of the stage grid, as the cell editor hands it over.
    void digita(int estagio, const char* campo, const QString& texto)
    {
        TDBGridZAV* g = grade();
        g->setCurrentIndex(g->model()->index(estagio - 1, coluna(campo)));
        ASSERT_TRUE(g->model()->setData(g->model()->index(estagio - 1, coluna(campo)), texto, Qt::EditRole));
        TDataSet* t = form->TabelaEstagios();
        if (t->State() != TDataSetState::dsBrowse)
            t->Post();
    }
    void clicaSel(int estagio)
    {
        TDBGridZAV* g = grade();
        const QModelIndex i = g->model()->index(estagio - 1, coluna("UltimoEstagio"));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    void marca(const char* botao, int estagio)
    {
        w<QRadioButton>(botao)->setChecked(true);
        clicaSel(estagio);
    }
    double campo(const char* nome) { return dm->pTableVO2Resultados->FieldByName(QString::fromLatin1(nome))->AsFloat(); }
    TField* R(const char* n) { return dm->pTableVO2Resultados->FieldByName(QString::fromLatin1(n)); }
    void pagina(const char* nome) { w<QTabWidget>("pPageControlTEManual")->setCurrentWidget(w<QWidget>(nome)); }
    // Chooses a field or bench test from the list, as a user does.
    void escolhe(int indice)
    {
        QComboBox* c = w<QComboBox>("pComboBoxTipoTeste");
        c->setCurrentIndex(indice);
        Q_EMIT c->activated(indice);
    }
    // Types into a bound edit of the form as a user does, ending with Enter.
    void poe(const char* edit, const QString& texto)
    {
        TDBEdit* e = w<TDBEdit>(edit);
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        w<QComboBox>("pComboBoxTipoTeste")->setFocus();
    }
    int contaEstagiosGravados()
    {
        int n = 0;
        ConsultaDireta(folder, QStringLiteral("SELECT COUNT(*) FROM VO2ResEstagios WHERE NumeroExame = 7"), SQLITE_OPEN_READONLY,
                       [&](sqlite3_stmt* st) { n = sqlite3_column_int(st, 0); });
        return n;
    }
    // A Bruce test of 12 minutes: heart rates typed, threshold on stage 3, last stage 4.
    void testeDeBruce()
    {
        const int fcs[] = {100, 125, 150, 170};
        for (int e = 1; e <= 4; ++e)
            digita(e, "FC", QString::number(fcs[e - 1]));
        marca("pRadioButtonMarcarLimiar", 3);
        marca("pRadioButtonMarcarUltimoEstagio", 4);
    }

    TAjustesTesteManual ajustes;
    TRelogioFalso relogio;
    std::shared_ptr<TRegistroDeSom> som = std::make_shared<TRegistroDeSom>();
    TempDir troca;
    QString servidor = TPeriodizacaoFalsa::NomeUnico();
    std::unique_ptr<TpFrmVO2Manual> form;
};
