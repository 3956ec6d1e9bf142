#pragma once
// The open evaluation the exercise-test forms work on: a man born on 1 January 1990 (age 30 in
// the composition row, 70 kg, active), exam 7 of 5 January 2026, and its empty result row. The
// tables must be open.
#include "DataModuleKelvanu.h"

#include <QDate>

inline void CriaAvaliacaoDeTeste(TpDataModule* dm)
{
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
}
