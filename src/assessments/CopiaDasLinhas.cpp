/*
 * Toma copies the named fields of every row by row index, so the dataset's cursor never moves.
 * Vigia chains RegistraPostagem onto the dataset's AfterPost, which keeps the latest posted values
 * of each key. Restaura then walks the dataset from its first row, finds each row's copy by key
 * and writes it back. Toma must come before Restaura, because a copy taken while the dataset is
 * inactive stays empty. Solta puts the earlier AfterPost handler back, and the destructor calls
 * it.
 */
#include "CopiaDasLinhas.h"
#include "Field.h"

void TCopiaDasLinhas::Toma(TDataSet* Dados, const QString& Chave, const QStringList& Campos)
{
    // Clearing both lists means posts registered against an earlier copy never gate a later
    // Restaura; the key and field names are stored even when the dataset is inactive.
    Limpa();
    m_chave = Chave;
    m_campos = Campos;
    if (!Dados || !Dados->Active())
        return;
    const TField* chave = Dados->FieldByName(Chave);
    QList<const TField*> campos;
    for (const QString& c : Campos)
        campos << Dados->FieldByName(c);
    for (int i = 0; i < Dados->RecordCount(); ++i) {
        Linha l;
        l.Chave = Dados->RowFieldValue(i, chave);
        for (const TField* f : campos)
            l.Valores << Dados->RowFieldValue(i, f);
        m_linhas << l;
    }
}

void TCopiaDasLinhas::RegistraPostagem(TDataSet* Dados)
{
    if (m_campos.isEmpty() || !Dados || !Dados->Active() || Dados->IsEmpty())
        return;
    Linha l;
    l.Chave = Dados->FieldByName(m_chave)->Value();
    for (const QString& c : m_campos)
        l.Valores << Dados->FieldByName(c)->Value();
    // A repeated post of the same key replaces the earlier entry, so m_postadas holds at most one
    // entry per key.
    for (Linha& p : m_postadas)
        if (p.Chave == l.Chave) {
            p = l;
            return;
        }
    m_postadas << l;
}

void TCopiaDasLinhas::Vigia(TDataSet* Dados)
{
    Solta();
    if (!Dados)
        return;
    m_vigiado = Dados;
    m_afterPostAntes = Dados->AfterPost;
    // The earlier handler is captured by value and runs after the registration; the lambda
    // captures this, so Solta (also run by the destructor) must remove it before the object goes
    // away.
    Dados->AfterPost = [this, antes = m_afterPostAntes](TDataSet* ds) {
        RegistraPostagem(ds);
        if (antes)
            antes(ds);
    };
}

void TCopiaDasLinhas::Solta()
{
    // m_vigiado is a QPointer, so a dataset already destroyed reads as null and is not touched.
    if (m_vigiado)
        m_vigiado->AfterPost = m_afterPostAntes;
    m_vigiado = nullptr;
    m_afterPostAntes = nullptr;
}

void TCopiaDasLinhas::Restaura(TDataSet* Dados, bool SoAsPostadas) const
{
    if (!Dados || !Dados->Active() || m_linhas.isEmpty())
        return;
    Dados->DisableControls();
    struct Religa
    {
        TDataSet* d;
        // The destructor re-enables the controls even when Edit or Post raises.
        ~Religa() { d->EnableControls(); }
    } religa{Dados};
    TField* chave = Dados->FieldByName(m_chave);
    for (Dados->First(); !Dados->Eof(); Dados->Next()) {
        const QVariant k = chave->Value();
        const Linha* postada = nullptr;
        for (const Linha& p : m_postadas)
            if (p.Chave == k)
                postada = &p;
        if (SoAsPostadas && !postada)
            continue;
        // Only the first copied row with the row's key is written; the break ends the search
        // either way.
        for (const Linha& l : m_linhas) {
            if (l.Chave != k)
                continue;
            // Editing reads the row as it is stored now.
            Dados->Edit();
            if (SoAsPostadas) {
                bool comoPostada = true;
                // Each copied field is compared with the value stored now; a single difference
                // cancels the edit, so a row changed since this form's post keeps its current
                // values.
                for (qsizetype c = 0; c < m_campos.size() && comoPostada; ++c)
                    comoPostada = Dados->FieldByName(m_campos[c])->Value() == postada->Valores[c];
                if (!comoPostada) {
                    Dados->Cancel();
                    break;
                }
            }
            for (qsizetype c = 0; c < m_campos.size(); ++c)
                Dados->FieldByName(m_campos[c])->SetValue(l.Valores[c]);
            Dados->Post();
            break;
        }
    }
    // The cursor is left on the first row, not where it was.
    Dados->First();
}

void TCopiaDasLinhas::Limpa()
{
    m_linhas.clear();
    m_postadas.clear();
}

QVariant TCopiaDasLinhas::Valor(int Linha, const QString& Campo) const
{
    const qsizetype c = m_campos.indexOf(Campo);
    // A row index out of range or a field that was not copied gives a null QVariant.
    if (Linha < 0 || Linha >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[Linha].Valores[c];
}
