// Exercise-test protocols and their stages: the ergometer filter, the choice of the protocol a
// test uses, the restore of the default protocols, and the rules of every edit of protocols
// and stages (numbering, the one stage of a ramp, the order of stage times, the limits).
#include "DataModuleInterno.h"
#include "DataModuleKelvanu.h"
#include "Formats.h"

using dm::AoAbrir;
using dm::Caixa;
using dm::Desfaz;
using dm::ErroDoMotor;
using dm::LigaCampo;
using dm::NoFim;
using dm::TudoOuNada;
using dm::ViolacaoDeChave;

namespace {

// The kinds of protocol that the rules tell apart, stored in the language of the day.
const QString kRampa = QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Rampa"));
// A new protocol's default type, stored through Traduz in pTableProtocolosVO2NewRecord.
const QString kMaximo = QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Máximo"));
const QString kSubmaximo = QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "Submáximo"));

// 1 is the bicycle and any other value the treadmill. These words are what the Ergometro column
// holds, for filters and searches alike.
QString palavraDoErgometro(int ergometro)
{
    return ergometro == 1 ? QStringLiteral("Bicicleta") : QStringLiteral("Esteira");
}

// A message of the protocol rules: a plain box with an OK button and no icon.
void aviso(const QString& texto)
{
    Caixa(texto, Traduz(QStringLiteral("Atenção!")), MB_OK);
}

// Digits only: a stage time is typed through the mask "00:00".
bool numeroInteiro(const QString& texto, int* valor)
{
    // Empty text is no number. Only ASCII digits pass: the check above 127 rejects digits of other
    // scripts, which QChar::isDigit would accept. "05" gives 5; "5 " fails.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    *valor = texto.toInt();
    return true;
}

// A stage time "mm:ss" as minutes times 100 plus seconds; false when either part is no number.
bool leTempo(const QString& texto, int* minutos, int* segundos)
{
    // Minutes are characters 0 and 1, seconds 3 and 4; the separator at 2 is not checked. "12:34"
    // gives 12 and 34. "1:30" fails, because "1:" is not all digits.
    return numeroInteiro(texto.mid(0, 2), minutos) && numeroInteiro(texto.mid(3, 2), segundos);
}

// Reads a row by 0-based index without moving the cursor. "02:30" gives 230; an unreadable time
// gives -1.
int tempoDaLinha(TDataSet* estagios, int linha)
{
    int m = 0, s = 0;
    if (!leTempo(estagios->RowFieldValue(linha, estagios->FieldByName(QStringLiteral("Tempo"))).toString(), &m, &s))
        return -1;
    return m * 100 + s;
}

// A typed speed, load or grade, kept to one decimal as it is shown.
void umaDecimal(TField* campo, const QString& texto)
{
    if (texto.trimmed().isEmpty()) {
        campo->Clear();
        return;
    }
    campo->SetAsFloat(StrToFloat(FormatFloat(QStringLiteral("#0.0"), StrToFloat(texto))));
}

} // namespace

// Deletions confirm by default; CopiaProtocolosPadrao turns this off only while it clears the
// protocols.
void TpDataModule::LigaEventosProtocolos()
{
    ConfirmaExclusaoProtocolo = true;
    TTable* p = pTableProtocolosVO2;
    // Insert and edit both record the type of the current protocol row, which BeforePost compares
    // with the type being posted.
    p->BeforeInsert = [this](TDataSet* ds) { pTableProtocolosVO2BeforeEdit(ds); };
    p->BeforeEdit = [this](TDataSet* ds) { pTableProtocolosVO2BeforeEdit(ds); };
    p->OnNewRecord = [this](TDataSet* ds) { pTableProtocolosVO2NewRecord(ds); };
    p->BeforePost = [this](TDataSet* ds) { pTableProtocolosVO2BeforePost(ds); };
    p->BeforeDelete = [this](TDataSet* ds) { pTableProtocolosVO2BeforeDelete(ds); };
    p->OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& a) { pTableProtocolosVO2PostError(ds, e, a); };
    // A deletion that began its own transaction (for the stages and the protocol together)
    // ends it here: committed after the row went, rolled back when it could not go.
    p->AfterDelete = [this](TDataSet* ds) {
        // Moving the pointer out empties m_exclusaoPropria, so each transaction that BeforeDelete
        // began is ended exactly once. A commit that fails is rolled back across both tables and
        // shown.
        if (const auto transacao = std::move(m_exclusaoPropria)) {
            try {
                transacao->Confirma();
            } catch (const EDatabaseError& e) {
                Desfaz(pDatabaseKelvano, transacao.get(), {pTableProtocolosVO2, pTableEstagiosVO2});
                MostraErroBanco(e, ds, QStringLiteral(__FILE__), __LINE__);
            }
        }
        // The general AfterDelete runs whether or not this handler had a transaction of its own.
        AfterDelete(ds);
    };
    // A failed delete rolls back only a transaction that BeforeDelete began. Action is left
    // unchanged.
    p->OnDeleteError = [this](TDataSet*, EDatabaseError&, TDataAction&) {
        if (const auto transacao = std::move(m_exclusaoPropria))
            Desfaz(pDatabaseKelvano, transacao.get(), {pTableProtocolosVO2, pTableEstagiosVO2});
    };

    TTable* e = pTableEstagiosVO2;
    e->BeforeEdit = [this](TDataSet* ds) { pTableEstagiosVO2BeforeEdit(ds); };
    e->BeforeInsert = [this](TDataSet* ds) { pTableEstagiosVO2BeforeInsert(ds); };
    e->OnNewRecord = [this](TDataSet* ds) { pTableEstagiosVO2NewRecord(ds); };
    e->BeforePost = [this](TDataSet* ds) { pTableEstagiosVO2BeforePost(ds); };
    AoAbrir(e, [this](TDataSet* ds) {
        LigaCampo(ds, QStringLiteral("Velocidade"), [this](TField* f) {
            f->OnSetText = [this](TField* s, const QString& t) { pTableEstagiosVO2VelocidadeSetText(s, t); };
        });
        LigaCampo(ds, QStringLiteral("Elevacao"), [this](TField* f) {
            f->OnSetText = [this](TField* s, const QString& t) { pTableEstagiosVO2ElevacaoSetText(s, t); };
        });
    });
}

// Trims the stored word and compares it, ignoring case, with each kind both untranslated and
// translated. " rampa " gives kRampa. A word that matches no kind is returned as stored,
// untrimmed.
QString TpDataModule::TipoDeProtocolo(const QString& Guardado) const
{
    const QString palavra = Guardado.trimmed();
    for (const QString& tipo : {kRampa, kMaximo, kSubmaximo}) {
        if (palavra.compare(tipo, Qt::CaseInsensitive) == 0 ||
            palavra.compare(pIvDictionary->Translate(tipo, 1), Qt::CaseInsensitive) == 0)
            return tipo;
    }
    return Guardado;
}

// A neighbour, when set, answers in place of the yes/no box.
bool TpDataModule::confirmaProtocolo(const QString& texto)
{
    if (Vizinhos.ConfirmaProtocolo)
        return Vizinhos.ConfirmaProtocolo(texto);
    return Caixa(texto, Traduz(QStringLiteral("Atenção!")), MB_YESNO | MB_ICONQUESTION) == mrYes;
}

// ---------------------------------------------------------------------------------------------
// Filter, choice and defaults

void TpDataModule::FiltraProtocolos(short Ergometro)
{
    // Filters go off while the filter text changes and are switched on again afterwards. Ergometro
    // 1 gives "Ergometro = 'Bicicleta'". A value other than 0 or 1 keeps the old filter text and
    // ErgometroFiltrado as they were.
    TTable* tabelas[] = {pTableProtocolosVO2, pTableProtocolosVO2Default};
    for (TTable* t : tabelas)
        t->SetFiltered(false);
    if (Ergometro == 0 || Ergometro == 1) {
        const QString filtro = QStringLiteral("Ergometro = '%1'").arg(palavraDoErgometro(Ergometro));
        for (TTable* t : tabelas)
            t->SetFilter(filtro);
        ErgometroFiltrado = Ergometro;
    }
    for (TTable* t : tabelas)
        t->SetFiltered(true);
}

// Refilters only when the ergometer changes, or when the table has no filter active or no filter
// text.
void TpDataModule::filtraPara(short Ergometro)
{
    // Until the first filter the tables show the protocols of both ergometers.
    if (Ergometro != ErgometroFiltrado || !pTableProtocolosVO2->Filtered() || pTableProtocolosVO2->Filter().isEmpty())
        FiltraProtocolos(Ergometro);
}

// A search by Numero wins when it is positive; otherwise Nome is used. Failing both, the
// ergometer's default protocol name is searched. When no row is found or GotoRow fails, the first
// filtered row is current. The neighbour gets Ergometro as passed in.
void TpDataModule::SelecionaProtocolo(int Ergometro, int Numero, const QString& Nome)
{
    // Any ergometer but the bicycle is the treadmill, for the filter as for the search.
    const short ergometro = Ergometro == 1 ? 1 : 0;
    filtraPara(ergometro);
    TTable* p = pTableProtocolosVO2;
    if (p->IsEmpty())
        CopiaProtocolosPadrao(ergometro);

    // A separate table on the same database table searches without the filter or the cursor of
    // pTableProtocolosVO2.
    TTable todos;
    todos.SetDatabase(pDatabaseKelvano);
    todos.SetTableName(p->TableName());
    todos.Open();
    const QString palavra = palavraDoErgometro(ergometro);
    bool achou = false;
    if (Numero > 0)
        achou = todos.Locate(QStringLiteral("Ergometro;Numero"), {palavra, Numero});
    else if (!Nome.isEmpty())
        achou = todos.Locate(QStringLiteral("Ergometro;Nome"), {palavra, Nome});
    if (!achou)
        achou = todos.Locate(QStringLiteral("Ergometro;Nome"),
                             {palavra, ergometro == 1 ? QStringLiteral("Astrand") : QStringLiteral("Bruce (masc/sedent")});
    if (!achou || !p->GotoRow(todos.GetBookmark()))
        p->First();
    todos.Close();
    if (!p->IsEmpty() && Vizinhos.ProtocoloAtivo)
        Vizinhos.ProtocoloAtivo(Ergometro, p->FieldByName(QStringLiteral("Numero"))->AsInteger());
}

// Inside TudoOuNada on both tables, deletes every protocol that the ergometer filter shows, each
// taking its stages with it without a question, and then appends a copy of each default protocol.
// Each copy gets, from the default stage table, every row that table shows at that moment.
void TpDataModule::CopiaProtocolosPadrao(short Ergometro)
{
    Ergometro = Ergometro == 1 ? 1 : 0;
    TTable* p = pTableProtocolosVO2;
    TTable* e = pTableEstagiosVO2;
    TTable* padrao = pTableProtocolosVO2Default;
    TTable* estagiosPadrao = pTableEstagiosVO2Default;
    ConfirmaExclusaoProtocolo = false;
    NoFim fim([&] {
        ConfirmaExclusaoProtocolo = true;
        e->EnableControls();
    });
    // The stage grid is frozen during the copy; the NoFim unfreezes it and restores the deletion
    // question on any exit.
    e->DisableControls();
    // Only the protocols of this ergometer may go.
    filtraPara(Ergometro);
    TTable* emCurso = p;
    try {
        TudoOuNada(pDatabaseKelvano, {p, e}, [&] {
            p->First();
            // The count taken beforehand bounds the loop, so a row that will not go cannot loop
            // forever. If any row remains, DataSetError raises an error and the copy does not go
            // on.
            for (int n = p->RecordCount(); n > 0 && !p->IsEmpty(); --n)
                p->Delete();
            if (!p->IsEmpty())
                DataSetError(p, QStringLiteral("Cannot delete the protocols of the ergometer"));
            for (padrao->First(); !padrao->Eof(); padrao->Next()) {
                emCurso = p;
                // Append runs OnNewRecord, which sets the Ergometro and a new Numero. The copied
                // fields then overwrite Tipo.
                p->Append();
                for (const char* campo : {"Nome", "Tipo", "Tipo_Velocidade", "FormulaVO2"})
                    p->FieldByName(QString::fromLatin1(campo))->SetValue(padrao->FieldByName(QString::fromLatin1(campo))->Value());
                p->Post();
                // emCurso follows the table of the step under way, so an error is shown against
                // the table where it happened.
                emCurso = e;
                for (estagiosPadrao->First(); !estagiosPadrao->Eof(); estagiosPadrao->Next()) {
                    e->Append();
                    e->FieldByName(QStringLiteral("NumeroProtocolo"))->SetValue(p->FieldByName(QStringLiteral("Numero"))->Value());
                    for (const char* campo : {"Tempo", "Velocidade", "Elevacao", "TempoRampaProva"})
                        e->FieldByName(QString::fromLatin1(campo))
                            ->SetValue(estagiosPadrao->FieldByName(QString::fromLatin1(campo))->Value());
                    e->Post();
                }
            }
        });
    } catch (const EDatabaseError& erro) {
        // The error is shown only while the database is still connected. Abort then ends the
        // caller's action in either case.
        if (pDatabaseKelvano->Connected())
            MostraErroBanco(erro, emCurso, QStringLiteral(__FILE__), __LINE__);
        Abort();
    }
    // A stage refused by its rules ends the copy too: the protocols stay as they were.
}

// ---------------------------------------------------------------------------------------------
// Protocol rules

void TpDataModule::pTableProtocolosVO2BeforeEdit(TDataSet* DataSet)
{
    // The type before the edit, kept for pTableProtocolosVO2BeforePost.
    TipoProtocoloAnterior = DataSet->FieldByName(QStringLiteral("Tipo"))->AsString();
}

// Without an ergometer filter, Ergometro starts empty. Numero takes the counter's current value,
// and the counter then moves on by one.
void TpDataModule::pTableProtocolosVO2NewRecord(TDataSet* DataSet)
{
    QString ergometro;
    if (ErgometroFiltrado == 0 || ErgometroFiltrado == 1)
        ergometro = palavraDoErgometro(ErgometroFiltrado);
    DataSet->FieldByName(QStringLiteral("Ergometro"))->SetAsString(ergometro);
    DataSet->FieldByName(QStringLiteral("Tipo"))->SetAsString(Traduz(kMaximo));
    DataSet->FieldByName(QStringLiteral("Tipo_Velocidade"))->SetAsString(QStringLiteral("mph"));
    DataSet->FieldByName(QStringLiteral("Numero"))->SetAsInteger(ProximoNumeroProtocolo++);
}

// Deletes every stage that the stage table shows, bounded by the count taken at the start. On
// error, it rolls back a transaction that BeforeDelete began, then shows the error without
// rethrowing it.
void TpDataModule::apagaEstagiosDoProtocolo()
{
    TTable* e = pTableEstagiosVO2;
    try {
        e->First();
        for (int n = e->RecordCount(); n > 0 && !e->IsEmpty(); --n)
            e->Delete();
    } catch (const EDatabaseError& erro) {
        if (const auto transacao = std::move(m_exclusaoPropria))
            Desfaz(pDatabaseKelvano, transacao.get(), {pTableProtocolosVO2, e});
        MostraErroBanco(erro, e, QStringLiteral(__FILE__), __LINE__);
    }
}

void TpDataModule::pTableProtocolosVO2BeforePost(TDataSet* DataSet)
{
    const QString tipo = DataSet->FieldByName(QStringLiteral("Tipo"))->AsString();
    // Asks only when stages exist, the type was a ramp before, and it is not one now. Rampa to
    // Máximo with one stage asks; Máximo to Rampa does not. A "no" aborts the post.
    if (pTableEstagiosVO2->IsEmpty() || TipoDeProtocolo(TipoProtocoloAnterior) != kRampa || TipoDeProtocolo(tipo) == kRampa)
        return;
    // A ramp's one stage means nothing to another kind of protocol.
    const QString pergunta = Traduz(QStringLiteral("Mudando para '")) + tipo +
        Traduz(QStringLiteral("', todo o Protocolo será apagado!\n")) + Traduz(QStringLiteral("Deseja continuar?"));
    if (!confirmaProtocolo(pergunta))
        Abort();
    apagaEstagiosDoProtocolo();
}

void TpDataModule::pTableProtocolosVO2BeforeDelete(TDataSet*)
{
    // The question is skipped while CopiaProtocolosPadrao runs. When a transaction is already
    // open, none is begun here, and AfterDelete finds m_exclusaoPropria empty.
    if (ConfirmaExclusaoProtocolo &&
        !confirmaProtocolo(Traduz(QStringLiteral("Deseja deletar este protocolo e todos os seus estágios?"))))
        Abort();
    // The stages and the protocol go together or not at all.
    if (!pDatabaseKelvano->InTransaction())
        m_exclusaoPropria = std::make_unique<TransacaoPropria>(pDatabaseKelvano);
    apagaEstagiosDoProtocolo();
}

void TpDataModule::pTableProtocolosVO2PostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)
{
    const auto* campo = dynamic_cast<const EFieldError*>(&E);
    const EDBEngineError* motor = ErroDoMotor(E);
    // A missing required field is named only when it is Nome. The post ends in every such case.
    if ((campo && campo->kind() == EFieldError::Kind::Required) || (motor && motor->Code() == DbiErr::RequiredField)) {
        if (DataSet->FieldByName(QStringLiteral("Nome"))->AsString().isEmpty())
            aviso(Traduz(QStringLiteral("Campo 'Nome' não pode ficar em branco!")));
        Action = TDataAction::daAbort;
        return;
    }
    if (!motor)
        return;
    if (ViolacaoDeChave(E)) {
        // Another workstation took the number: a new protocol takes the next one. A stored
        // protocol keeps the number its stages point to.
        if (motor->IndexName() == QLatin1String("NumeroProtocolo") && DataSet->State() == TDataSetState::dsInsert) {
            // The inserted row takes the counter's current value and the post is retried. For
            // example, with the counter at 15, the row gets 15 and the counter becomes 16.
            DataSet->FieldByName(QStringLiteral("Numero"))->SetAsInteger(ProximoNumeroProtocolo++);
            Action = TDataAction::daRetry;
            return;
        }
        if (motor->IndexName() == QLatin1String("NumeroProtocolo"))
            aviso(Traduz(QStringLiteral("Já existe um protocolo com o mesmo número cadastrado.")));
        else
            aviso(Traduz(QStringLiteral("Já existe um protocolo com o mesmo nome cadastrado.")));
        Action = TDataAction::daAbort;
        return;
    }
    MostraErroBanco(E, pTableProtocolosVO2, QStringLiteral(__FILE__), __LINE__);
    Action = TDataAction::daAbort;
}

// ---------------------------------------------------------------------------------------------
// Stage rules (times compared as minutes times 100 plus seconds)

namespace {
// A pending protocol edit or insert is stored before any of its stages is edited or added.
void postaProtocolo(TTable* protocolos)
{
    if (protocolos->State() == TDataSetState::dsEdit || protocolos->State() == TDataSetState::dsInsert)
        protocolos->Post();
}
} // namespace

// RecNo is 1-based, while tempoDaLinha takes 0-based indexes. A neighbour time of -1 means there
// is no neighbour or its time is unreadable, and BeforePost then skips that order check. An
// unreadable current time counts as 0.
void TpDataModule::pTableEstagiosVO2BeforeEdit(TDataSet* DataSet)
{
    postaProtocolo(pTableProtocolosVO2);
    // The stage and its neighbours as the stage list shows them.
    const int linha = DataSet->RecNo() - 1;
    TempoEstagioAtual = tempoDaLinha(DataSet, linha);
    TempoEstagioAnterior = linha > 0 ? tempoDaLinha(DataSet, linha - 1) : -1;
    TempoEstagioPosterior = linha + 1 < DataSet->RecordCount() ? tempoDaLinha(DataSet, linha + 1) : -1;
    if (TempoEstagioAtual < 0)
        TempoEstagioAtual = 0;
}

// A ramp protocol that already has a stage refuses a new one. Otherwise the previous time is that
// of the last row, and the new stage number is one above the highest: stages numbered 1, 2 and 5
// give 6.
void TpDataModule::pTableEstagiosVO2BeforeInsert(TDataSet* DataSet)
{
    postaProtocolo(pTableProtocolosVO2);
    // A ramp protocol has exactly one stage.
    if (TipoDeProtocolo(pTableProtocolosVO2->FieldByName(QStringLiteral("Tipo"))->AsString()) == kRampa && !DataSet->IsEmpty())
        Abort();
    // A new stage follows the last one; an unreadable time of its own gives 00:00.
    TempoEstagioAtual = 0;
    TempoEstagioPosterior = -1;
    if (DataSet->IsEmpty()) {
        UltimoNumeroEstagio = 0;
        TempoEstagioAnterior = -1;
        return;
    }
    // The cursor moves to the last row, from which the new stage follows.
    DataSet->Last();
    TempoEstagioAnterior = tempoDaLinha(DataSet, DataSet->RecordCount() - 1);
    UltimoNumeroEstagio = 0;
    TField* numero = DataSet->FieldByName(QStringLiteral("NumeroEstagio"));
    for (int i = 0; i < DataSet->RecordCount(); ++i)
        UltimoNumeroEstagio = std::max(UltimoNumeroEstagio, DataSet->RowFieldValue(i, numero).toInt());
}

void TpDataModule::pTableEstagiosVO2NewRecord(TDataSet* DataSet)
{
    TTable* p = pTableProtocolosVO2;
    DataSet->FieldByName(QStringLiteral("NumeroProtocolo"))->SetValue(p->FieldByName(QStringLiteral("Numero"))->Value());
    DataSet->FieldByName(QStringLiteral("NumeroEstagio"))->SetAsInteger(UltimoNumeroEstagio + 1);
    // On the bicycle, elevation starts at 0. Only non-ramp protocols get a ramp time of "00:00".
    if (ErgometroFiltrado == 1)
        DataSet->FieldByName(QStringLiteral("Elevacao"))->SetAsFloat(0);
    if (TipoDeProtocolo(p->FieldByName(QStringLiteral("Tipo"))->AsString()) != kRampa)
        DataSet->FieldByName(QStringLiteral("TempoRampaProva"))->SetAsString(QStringLiteral("00:00"));
}

// An empty time skips the time checks. "03:75" is refused for its seconds. "03:45" between
// neighbours at 300 and 400 becomes 345 and passes. Unreadable text such as "3:4x" keeps the
// stage's earlier time.
void TpDataModule::pTableEstagiosVO2BeforePost(TDataSet* DataSet)
{
    TField* campoTempo = DataSet->FieldByName(QStringLiteral("Tempo"));
    if (!campoTempo->AsString().isEmpty()) {
        int minutos = 0, segundos = 0;
        int tempo = 0;
        if (leTempo(campoTempo->AsString(), &minutos, &segundos)) {
            if (segundos > 59) {
                aviso(Traduz(QStringLiteral("Campo 'Tempo': os segundos vão de 00 a 59!")));
                Abort();
            }
            tempo = minutos * 100 + segundos;
        } else {
            // What cannot be read keeps the time the stage had.
            tempo = TempoEstagioAtual;
            minutos = tempo / 100;
            segundos = tempo % 100;
        }
        // Written back zero-padded: 5 minutes and 7 seconds give "05:07", and a kept time of 230
        // gives "02:30".
        campoTempo->SetAsString(QStringLiteral("%1:%2").arg(minutos, 2, 10, QLatin1Char('0')).arg(segundos, 2, 10, QLatin1Char('0')));
        // The order is strict: a time equal to either neighbour's is refused.
        if (TempoEstagioAnterior != -1 && tempo <= TempoEstagioAnterior) {
            aviso(Traduz(QStringLiteral("Campo 'Tempo' deve ter valor maior que o registro anterior!")));
            Abort();
        }
        if (TempoEstagioPosterior != -1 && tempo >= TempoEstagioPosterior) {
            aviso(Traduz(QStringLiteral("Campo 'Tempo' deve ter valor menor que o registro posterior!")));
            Abort();
        }
    }
    const double velocidade = DataSet->FieldByName(QStringLiteral("Velocidade"))->AsFloat();
    // On the bicycle, Velocidade holds the load, capped at 500 W, and elevation is not checked. On
    // the treadmill, speed is capped at 50 and elevation at 30.
    if (ErgometroFiltrado == 1) {
        if (velocidade > 500) {
            aviso(Traduz(QStringLiteral("A carga não deve ser maior que 500 Watts")));
            Abort();
        }
        return;
    }
    if (velocidade > 50) {
        aviso(Traduz(QStringLiteral("A velocidade não deve ser maior que 50 km/h")));
        Abort();
    }
    if (DataSet->FieldByName(QStringLiteral("Elevacao"))->AsFloat() > 30) {
        aviso(Traduz(QStringLiteral("A elevação da esteira não deve ser maior do que 30 graus.")));
        Abort();
    }
}

// Typed speed and elevation are both rounded to one decimal by umaDecimal.
void TpDataModule::pTableEstagiosVO2VelocidadeSetText(TField* Sender, const QString& Text)
{
    umaDecimal(Sender, Text);
}

void TpDataModule::pTableEstagiosVO2ElevacaoSetText(TField* Sender, const QString& Text)
{
    umaDecimal(Sender, Text);
}
