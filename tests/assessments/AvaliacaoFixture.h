#pragma once
// A data module on the installation database of a temporary folder, with people and their
// evaluations laid down by plain SQL, opened on one of them as the main window leaves it.
#include "DataModuleKelvanu.h"
#include "DigitaNaCelula.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "Somatotipo.h"
#include "SqlDireto.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <QDate>
#include <ostream>

class AvaliacaoFixture : public ModuloDeDados
{
protected:
    // A person (id) with a birth date and a sex word.
    void pessoa(int id, const QString& nascimento, const QString& sexo)
    {
        SqlDireto(folder, QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (%1, 'P%1', '%2', '%3');")
                              .arg(id)
                              .arg(nascimento, sexo));
    }
    // An evaluation of the person on a date, with its composition row.
    void exame(int numero, int id, const QString& data, const QString& hora = QStringLiteral("10:00:00"))
    {
        SqlDireto(folder, QStringLiteral("INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente, Data, Hora) "
                                         "VALUES (%1, 'Avaliação Física', %2, '%3', '%4');"
                                         "INSERT INTO Composicoes (NumeroExame, Altura, PesoCorporal) VALUES (%1, 170, 70);")
                              .arg(numero)
                              .arg(id)
                              .arg(data, hora));
    }
    void sql(const QString& texto) { SqlDireto(folder, texto); }
    // Opens the tables and makes the person and the evaluation current.
    void abre(int id, int numero)
    {
        if (!dm->pTableAvaliados->Active())
            dm->AbreTabelas();
        ASSERT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {id}));
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {numero}));
    }
    int exameAtual() const { return dm->pTableExames->FieldByName(QStringLiteral("NumeroExame"))->AsInteger(); }
    QString valor(const QString& consulta)
    {
        const QStringList linhas = SqlConsulta(folder, consulta);
        return linhas.isEmpty() ? QString() : linhas.first();
    }

    MessageRecorder mensagens; // answers every question; mrOk unless a test queues another answer
};

// The somatotype of eight measures (in the rows' order) scaled by fator, a height and a weight,
// computed straight on a calculator.
template<typename T>
void CalculaSomatotipoDireto(TSomatotipo& s, const T (&medidas)[8], double fator, double altura, double peso)
{
    s.setCalculoAutomatico(false);
    s.AjustaDobraTriceps(float(medidas[0] * fator));
    s.AjustaDobraSubescapular(float(medidas[1] * fator));
    s.AjustaDobraSupraespinhale(float(medidas[2] * fator));
    s.AjustaDobraPerna(float(medidas[3] * fator));
    s.AjustaDiametroUmero(float(medidas[4] * fator));
    s.AjustaDiametroFemur(float(medidas[5] * fator));
    s.AjustaPerimetroBraco(float(medidas[6] * fator));
    s.AjustaPerimetroPerna(float(medidas[7] * fator));
    s.AjustaAltura(float(altura));
    s.AjustaPeso(float(peso));
    s.CalcularEndomorfia();
    s.CalcularMesomorfia();
    s.CalcularEctomorfia();
}

// Texts in failure messages as text.
static inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
