#pragma once
// The copy a module form takes of the rows it edits when it is shown, kept in memory (never in a
// table that another workstation could write), and written back when the user cancels: each
// row's fields exactly as they were, the row found again by its key. A form whose posts reach the
// file at once registers each post, and only the rows it posted are written back, and only while
// they still hold what it posted: a row another workstation wrote since is theirs.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "DataSet.h"

class TCopiaDasLinhas
{
public:
    TCopiaDasLinhas() = default;
    ~TCopiaDasLinhas() { Solta(); }
    TCopiaDasLinhas(const TCopiaDasLinhas&) = delete;
    TCopiaDasLinhas& operator=(const TCopiaDasLinhas&) = delete;

    // Copies the fields named (in the order they are to be written back) of every row of the
    // dataset as it shows them, with the row's key field; no row moves.
    void Toma(TDataSet* Dados, const QString& Chave, const QStringList& Campos);
    // After a post of the dataset's current row: its key and the copied fields as posted.
    void RegistraPostagem(TDataSet* Dados);
    // Registers every post of the dataset from now on (its own AfterPost still runs after), until
    // Solta.
    void Vigia(TDataSet* Dados);
    void Solta();
    // Writes the copy back into the rows of the same key, field by field in order, each row
    // posted; rows without a copy are left alone, and so are, with SoAsPostadas, the rows not
    // registered or that no longer hold what was registered. A failure of the dataset is raised.
    void Restaura(TDataSet* Dados, bool SoAsPostadas = false) const;
    void Limpa();
    int Linhas() const { return int(m_linhas.size()); }
    // The value copied of a field of the i-th row.
    QVariant Valor(int Linha, const QString& Campo) const;

private:
    QString m_chave;
    QStringList m_campos;
    struct Linha
    {
        QVariant Chave;
        QList<QVariant> Valores;
    };
    QList<Linha> m_linhas;
    QList<Linha> m_postadas; // the last post of each row registered
    QPointer<TDataSet> m_vigiado;
    std::function<void(TDataSet*)> m_afterPostAntes;
};
