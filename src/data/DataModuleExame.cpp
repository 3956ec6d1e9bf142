// Exam numbering and the rows of an exam.
//
// The exam counter is shared by every copy of the program on the database folder. A new number
// is taken inside one write transaction (BEGIN IMMEDIATE): reading the counter, appending the
// exam and advancing the counter are committed together or not at all, and two workstations
// queue on the engine's write lock instead of spinning on it.
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "DuplicateKey.h"
#include "MessageService.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <optional>

using dm::Desfaz;
using dm::SobTrava;

namespace {

const QString kTipoExame = QStringLiteral("Avaliação Física");

// How long a new exam waits for other workstations' locks, all its waits together.
constexpr int kEsperaMaximaMs = 3000;
// What the undo of a failed new exam may still wait once that time is spent.
constexpr int kEsperaDesfazMs = 250;

// Holds every wait of the connection for another workstation's lock to what is left of an
// operation's allowance, and gives the connection its own wait back when the operation ends.
// The connection polls the lock in short steps, so a copy that creates exams back to back and
// frees the lock only for moments does not keep this one waiting out its allowance.
class EsperaLimitada
{
public:
    EsperaLimitada(TDatabase* db, int limiteMs) : m_db(db), m_normal(db->BusyTimeout()), m_limiteMs(limiteMs)
    {
        m_relogio.start();
        Restante();
    }
    ~EsperaLimitada() { m_db->SetBusyTimeout(m_normal); }
    EsperaLimitada(const EsperaLimitada&) = delete;
    EsperaLimitada& operator=(const EsperaLimitada&) = delete;

    // The next wait gets what is left, and never less than minimoMs.
    void Restante(int minimoMs = 1)
    {
        m_db->SetBusyTimeout(int(std::max<qint64>(m_limiteMs - m_relogio.elapsed(), minimoMs)));
    }

private:
    TDatabase* m_db;
    int m_normal;
    int m_limiteMs;
    QElapsedTimer m_relogio;
};

void MostraTravaOcupada()
{
    MessageService::Show(Traduz(QStringLiteral("Erro ao criar exame!\n\n")) +
                             Traduz(QStringLiteral("Alguma cópia do iNUSK Kelvano travou uma tabela necessária para essa operação.\n")) +
                             Traduz(QStringLiteral("Tente novamente. Se o erro persistir contacte o seu fornecedor!")),
                         Traduz(QStringLiteral("Atenção")), MB_OK | MB_ICONERROR);
}

} // namespace

void TpDataModule::LigaEventosExame()
{
    pTableExames->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& action) {
        pTableExamesPostError(ds, e, action);
    };
}

void TpDataModule::pTableExamesPostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)
{
    const auto* eng = dynamic_cast<const EDBEngineError*>(&E);
    if (!eng)
        return; // not the engine's: the caller sees it
    // Only a new row walks on to the next number; an existing exam keeps its number, since its
    // rows in every other table are keyed on it.
    if (IsDuplicateKey(*eng) && DataSet->State() == TDataSetState::dsInsert && ProximoNumeroExame < INT_MAX) {
        ++ProximoNumeroExame;
        DataSet->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(ProximoNumeroExame);
        Action = TDataAction::daRetry;
        return;
    }
    MostraErroBanco(E, DataSet, QStringLiteral(__FILE__), __LINE__);
}

bool CriaExame(const std::function<void()>& linhas)
{
    TpDataModule* dm = pDataModule;
    if (!dm)
        return false;
    TDatabase* db = dm->pDatabaseKelvano;
    TTable* contador = dm->pTableNumProximoExame;
    TTable* exames = dm->pTableExames;
    EsperaLimitada espera(db, kEsperaMaximaMs);

    // Unset while the transaction has not begun; joining the caller's, it begins at once.
    std::optional<TransacaoPropria> transacao;
    TTable* emCurso = contador; // the table named when a step fails
    auto desfaz = [&] {
        // Putting the rows back on screen waits too: within the allowance, with a moment more
        // when it is spent, so the rows shown are the stored ones again.
        espera.Restante(kEsperaDesfazMs);
        try {
            if (exames->Active() && exames->State() == TDataSetState::dsInsert)
                exames->Cancel();
            contador->Close();
        } catch (const Exception&) {
            // The failure being handled is the one that matters.
        }
        // A transaction that never began changed nothing: there is nothing to read again.
        if (!transacao)
            return;
        QList<TTable*> tocadas{exames, contador};
        // Which tables the rows written with the exam touched is theirs to know: inside the
        // caller's transaction, every open table reads its rows again.
        if (linhas && !transacao->Propria())
            for (TDataSet* ds : db->DataSets())
                if (auto* t = dynamic_cast<TTable*>(ds); t && !tocadas.contains(t))
                    tocadas << t;
        Desfaz(db, &*transacao, tocadas);
    };
    try {
        transacao.emplace(db);
        SobTrava(*transacao, [&] {
            // Read the number as stored now, not as this copy last saw it.
            contador->Close();
            contador->Open();
            const int guardado = contador->IsEmpty() ? 0 : contador->FieldByName(QStringLiteral("Numero"))->AsInteger();
            dm->ProximoNumeroExame = std::max(1, guardado);

            emCurso = exames;
            // The exam's detail tables follow it once its row is in place, not at each step.
            exames->DisableControls();
            try {
                exames->Append();
                exames->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(dm->ProximoNumeroExame);
                exames->FieldByName(QStringLiteral("TipoExame"))->SetAsString(kTipoExame);
                exames->Post(); // a taken number is walked past by pTableExamesPostError
            } catch (...) {
                try {
                    exames->EnableControls();
                } catch (...) {
                    // The failure being handled is the one that matters.
                }
                throw;
            }
            exames->EnableControls();

            emCurso = contador;
            if (dm->ProximoNumeroExame == INT_MAX)
                DataSetError(contador, QStringLiteral("The exam numbers are exhausted"));
            ++dm->ProximoNumeroExame;
            contador->Edit(); // an empty counter table receives its row here
            contador->FieldByName(QStringLiteral("Numero"))->SetAsInteger(dm->ProximoNumeroExame);
            contador->Post();
            contador->Close();
            emCurso = exames;
            if (linhas)
                linhas();
            espera.Restante(); // the commit waits for readers to let go
        });
    } catch (const EDatabaseError& e) {
        desfaz();
        if (BaseEmUso(e)) {
            MostraTravaOcupada();
            return false;
        }
        dm->MostraErroBanco(e, emCurso, QStringLiteral(__FILE__), __LINE__);
        return false;
    } catch (const EAbort&) {
        desfaz();
        // After a failure report the program is ending: keep unwinding. Otherwise a handler
        // refused the row: no exam, and the counter as it was.
        if (!db->Connected())
            throw;
        return false;
    } catch (...) {
        desfaz();
        throw;
    }
    dm->ExameGravado = false;
    return true;
}

void TpDataModule::ApagaDadosDoExame()
{
    if (!pTableExames->Active() || pTableExames->IsEmpty())
        return; // no current evaluation: nothing to delete
    TDatabase* db = pDatabaseKelvano;
    const TBookmark exame = pTableExames->GetBookmark();
    std::optional<TransacaoPropria> transacao;

    // What is put back whatever happens: the gates, the filters, the tables opened here.
    struct Filtro
    {
        TTable* tabela;
        QString texto;
    };
    QList<Filtro> filtros;
    QList<TTable*> abertas;
    QList<TTable*> tocadas;
    TTable* emCurso = pTableExames;
    auto restaura = [&] {
        PermiteAlterarSomatotipo = false;
        PermiteAlterarDados = false;
        PermiteAlterarPerimetros = false;
        for (const Filtro& f : filtros) {
            try {
                f.tabela->SetFilter(f.texto);
                f.tabela->SetFiltered(true);
            } catch (const Exception&) {
                // The table was closed by a failure report; it keeps its filter text.
            }
        }
        for (TTable* t : abertas) {
            try {
                t->Close();
            } catch (const Exception&) {
            }
        }
    };
    auto voltaAoExame = [&] {
        try {
            if (pTableExames->Active() && pTableExames->State() == TDataSetState::dsBrowse)
                pTableExames->GotoRow(exame);
        } catch (const Exception&) {
        }
    };

    // Every row of the evaluation in the table, whatever filter the table has: rows hidden by a
    // filter (inactive measures) belong to the evaluation as much as the others.
    auto esvazia = [&](TTable* t) {
        emCurso = t;
        tocadas << t;
        if (!t->Active()) {
            t->Open();
            abertas << t;
        }
        if (t->Filtered()) {
            filtros << Filtro{t, t->Filter()};
            t->SetFiltered(false);
        }
        // Bounded, so a delete that leaves its row cannot loop for ever.
        for (int n = t->RecordCount(); n > 0 && !t->IsEmpty(); --n)
            t->Delete();
        if (!t->IsEmpty())
            DataSetError(t, QStringLiteral("Cannot delete the rows of the evaluation"));
    };

    // Stage rows of the evaluation that no result row leads to: the stage table only shows the
    // stages of the current result row.
    auto esvaziaEstagiosSoltos = [&] {
        TTable soltos;
        soltos.SetDatabase(db);
        soltos.SetTableName(pTableVO2ResEstagios->TableName());
        soltos.SetMasterSource(pDataSourceExames);
        soltos.SetMasterFields(QStringLiteral("NumeroExame"));
        soltos.SetIndexFieldNames(QStringLiteral("NumeroExame"));
        emCurso = pTableVO2ResEstagios;
        soltos.Open();
        for (int n = soltos.RecordCount(); n > 0 && !soltos.IsEmpty(); --n)
            soltos.Delete();
        if (!soltos.IsEmpty())
            DataSetError(pTableVO2ResEstagios, QStringLiteral("Cannot delete the rows of the evaluation"));
        soltos.Close();
    };

    try {
        transacao.emplace(db);
        SobTrava(*transacao, [&] {
            esvazia(pTableExameFlex);
            esvazia(pTableAnamneseEx);
            esvazia(pTableResistencia);
            esvazia(pTableFlexSA);
            esvazia(pTableVisual);
            PermiteAlterarSomatotipo = true;
            esvazia(pTableSomatotipo);
            PermiteAlterarSomatotipo = false;
            PermiteAlterarDados = true;
            esvazia(pTableDados);
            PermiteAlterarDados = false;
            esvazia(pTableComposicoes);
            esvazia(pTablePrescComp);
            PermiteAlterarPerimetros = true;
            esvazia(pTablePerimetros);
            PermiteAlterarPerimetros = false;
            esvazia(pTableVO2ResEstagios);
            esvazia(pTableVO2Resultados);
            esvaziaEstagiosSoltos();
            esvazia(pTableZonasTrein);
            emCurso = pTableExames;
            tocadas << pTableExames;
            pTableExames->Delete();
        });
    } catch (const EDatabaseError& e) {
        Desfaz(db, transacao ? &*transacao : nullptr, tocadas);
        restaura();
        voltaAoExame();
        // A failure reported on the way (the connection is closed then) is not reported twice.
        if (db->Connected())
            MostraErroBanco(e, emCurso, QStringLiteral(__FILE__), __LINE__);
        // The evaluation is whole; the callers must not go on as if it were gone.
        Abort();
    } catch (...) {
        Desfaz(db, transacao ? &*transacao : nullptr, tocadas);
        restaura();
        voltaAoExame();
        throw;
    }
    restaura();
}

int CalculaIdade(const QDate& nascimento, const QDate& hoje)
{
    if (!nascimento.isValid() || !hoje.isValid() || nascimento > hoje)
        return 0;
    int idade = hoje.year() - nascimento.year();
    // Not yet this year's birthday. Someone born on 29 February has it on 1 March in the
    // years without that day.
    if (hoje.month() < nascimento.month() || (hoje.month() == nascimento.month() && hoje.day() < nascimento.day()))
        --idade;
    return idade;
}

int CalculaIdade(const QDate& nascimento)
{
    return CalculaIdade(nascimento, QDate::currentDate());
}
