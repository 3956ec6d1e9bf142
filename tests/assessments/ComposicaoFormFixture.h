#pragma once
// The composition form on the data module over a real database in a temporary folder: a person,
// an evaluation with its composition and measure rows as the main window creates them, formulas of
// its own besides the installed ones, and the form with its neighbours connected as the program
// connects them.
#include "DBEdit.h"
#include "DBGridZAV.h"
#include "DBLookupComboBox.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "Registry.h"
#include "SqlDireto.h"
#include "frmComposicao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace composicao_teste {

inline const QString kDobras = QStringLiteral("Dobras_Cutaneas_Tipo_Padrao");
inline const QString kBio = QStringLiteral("Bioimpedancia_Tipo_Padrao");
inline const QString kGordura = QStringLiteral("Soma de duas dobras");   // (lVAR18l + lVAR15l) x 0.5
inline const QString kGorduraTriceps = QStringLiteral("Só triceps");     // lVAR18l
inline const QString kOsso = QStringLiteral("Osso da altura");           // lALTURAl x 0.05
inline const QString kResiduo = QStringLiteral("Resíduo do peso");       // lPESOl x 0.2
inline const QString kTriceps = QStringLiteral("lVAR18l");
inline const QString kSubescapular = QStringLiteral("lVAR15l");

// A number as the boxes show it: with the machine's decimal separator.
inline QString Num(const char* texto)
{
    return QString::fromLatin1(texto).replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
}

class ComposicaoForm : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // Formulas of the tests, stored before the tables open.
        SqlDireto(folder, QStringLiteral(
                              "INSERT INTO FormulasG (Nome, Tipo, Expressao, Sexo, Individuo, IdadeMinima, IdadeMaxima) VALUES "
                              "('%1', 0, '(lVAR18l+lVAR15l)*0.5', 'Ambos', 'Todos', 0, 100),"
                              "('%2', 0, 'lVAR18l', 'Ambos', 'Todos', 0, 100),"
                              "('%3', 1, 'lALTURAl*0.05', 'Ambos', 'Todos', 0, 100),"
                              "('%4', 2, 'lPESOl*0.2', 'Ambos', 'Todos', 0, 100);")
                              .arg(kGordura, kGorduraTriceps, kOsso, kResiduo));
        dm->Vizinhos.ValorDasMedidas = [this] { return valorDasMedidas; };
        dm->Vizinhos.MedidasDaComposicaoAlteradas = [] {
            if (pFrmComposicao)
                pFrmComposicao->MedidasAlteradas = true;
        };
        dm->Vizinhos.FormulaDaComposicaoAlterada = [] {
            if (pFrmComposicao)
                pFrmComposicao->FormulasAlteradas = true;
        };
        dm->Vizinhos.FormulaNaCaixaDaComposicao = [](const QString& texto) {
            const QComboBox* caixa = pFrmComposicao ? pFrmComposicao->pDBLookupComboBoxFormula : nullptr;
            return caixa && caixa->hasFocus() && caixa->currentText() == texto;
        };
        dm->LeUnidadeDeMedida = [this] { return unidade; };
        dm->AbreTabelas();
        TRegistry r;
        if (r.OpenKey(QStringLiteral("Geral"), true))
            r.DeleteValue(QStringLiteral("TipoCalculoPrescricao"));
    }
    void TearDown() override
    {
        // A form left open gives its rows back before the tables close.
        if (form && form->isVisible()) {
            MessageRecorder respostas;
            form->done(mrCancel);
        }
        form.reset();
        pFrmComposicao = nullptr;
        ModuloDeDados::TearDown();
    }

    // A person of the given sex, made the current one.
    void pessoa(const QString& sexo = QStringLiteral("Masculino"))
    {
        TTable* avaliados = dm->pTableAvaliados;
        avaliados->Append();
        avaliados->FieldByName(QStringLiteral("ID"))->SetAsInteger(dm->ProximoIDAvaliado++);
        avaliados->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Pessoa %1").arg(dm->ProximoIDAvaliado + 100));
        avaliados->FieldByName(QStringLiteral("DataNascimento"))->SetAsDate(QDate(1990, 3, 5));
        avaliados->FieldByName(QStringLiteral("Sexo"))->SetAsString(sexo);
        avaliados->Post();
    }

    // A new evaluation of the current person as the main window writes it, on the given day;
    // the composition row takes the values given (formula names activate their parameters).
    int avaliacao(const QVariantMap& composicao, const QDate& dia = QDate(2024, 5, 6))
    {
        EXPECT_TRUE(CriaExame());
        TTable* exames = dm->pTableExames;
        const int numero = exames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger();
        exames->Edit();
        exames->FieldByName(QStringLiteral("Data"))->SetAsDate(dia);
        exames->FieldByName(QStringLiteral("Hora"))->SetAsTime(QTime(10, 0));
        exames->Post();
        TTable* comp = dm->pTableComposicoes;
        comp->Append();
        comp->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(numero);
        comp->FieldByName(QStringLiteral("Idade"))->SetAsInteger(34);
        comp->FieldByName(QStringLiteral("Altura"))->SetAsFloat(180);
        comp->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(80);
        comp->FieldByName(QStringLiteral("Individuo"))->SetAsString(QStringLiteral("Ativo"));
        comp->FieldByName(QStringLiteral("Fracionamento"))->SetAsInteger(0);
        comp->FieldByName(QStringLiteral("MetodoUsado"))->SetAsString(kDobras);
        for (auto it = composicao.constBegin(); it != composicao.constEnd(); ++it)
            comp->FieldByName(it.key())->SetValue(it.value());
        comp->Post();
        abreEvolucao();
        dm->RecalcularComposicao = false;
        dm->AvaliacaoAlterada = false;
        return numero;
    }
    void abreEvolucao()
    {
        TQuery* q = dm->pQueryEvolucao;
        q->Close();
        q->ParamByName(QStringLiteral("NumeroPaciente")).SetAsInteger(dm->pTableAvaliados->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Open();
    }
    // The three measures of a parameter, written as the grid writes them.
    void medidas(const QString& codigo, const QVariant& m1, const QVariant& m2 = {}, const QVariant& m3 = {})
    {
        TTable* dados = dm->pTableDados;
        ASSERT_TRUE(dados->Locate(QStringLiteral("Codigo"), {codigo})) << codigo.toStdString();
        dados->Edit();
        dados->FieldByName(QStringLiteral("Medida1"))->SetValue(m1);
        dados->FieldByName(QStringLiteral("Medida2"))->SetValue(m2);
        dados->FieldByName(QStringLiteral("Medida3"))->SetValue(m3);
        dados->Post();
    }
    // The stored value of a field of the composition row, read from the file.
    QString guardado(const QString& tabela, const QString& campo, int exame)
    {
        return SqlConsulta(folder, QStringLiteral("SELECT %1 FROM %2 WHERE NumeroExame = %3").arg(campo, tabela).arg(exame)).value(0);
    }
    double valor(const char* campo)
    {
        return dm->pTableComposicoes->FieldByName(QString::fromLatin1(campo))->AsFloat();
    }
    bool vazio(const char* campo) { return dm->pTableComposicoes->FieldByName(QString::fromLatin1(campo))->IsNull(); }

    TpFrmComposicao* abre()
    {
        form = std::make_unique<TpFrmComposicao>();
        pFrmComposicao = form.get();
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form.get();
    }
    template<typename T = QWidget> T* achar(const QString& nome)
    {
        T* w = form->findChild<T*>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QTabWidget* paginas() { return achar<QTabWidget>(QStringLiteral("pPageControlComposicaoCorporal")); }
    void clica(const QString& botao) { QTest::mouseClick(achar<QAbstractButton>(botao), Qt::LeftButton); }
    // Types into a box as a user does, after clicking into it.
    void digita(const QString& caixa, const QString& texto)
    {
        auto* w = achar<QLineEdit>(caixa);
        w->setFocus(Qt::MouseFocusReason);
        w->selectAll();
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Leaves the box that has the focus.
    void sai(const QString& para)
    {
        achar(para)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QString caixa(const QString& nome) { return achar<QLineEdit>(nome)->text(); }

    int valorDasMedidas = 0;
    int unidade = 1; // metric
    std::unique_ptr<TpFrmComposicao> form;
};

} // namespace composicao_teste
