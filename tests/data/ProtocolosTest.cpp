// Protocols and stages on a real installation database: the choice of a protocol with its
// fallbacks, the restore of the defaults in one transaction, and the protocol and stage rules.
#include "DataModuleFixture.h"
#include "Formats.h"
#include "MessageRecorder.h"

namespace {

// SetUp opens the database and hooks ProtocoloAtivo to record the (ergometer, number) pair it
// reports into ativo. A test that reopens must set the hook again, as the defaults test does.
class ProtocolosTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        abre();
        dm->Vizinhos.ProtocoloAtivo = [this](int ergometro, int numero) { ativo = {ergometro, numero}; };
    }
    int numeroAtual() { return dm->pTableProtocolosVO2->FieldByName(QStringLiteral("Numero"))->AsInteger(); }
    QString nomeAtual() { return dm->pTableProtocolosVO2->FieldByName(QStringLiteral("Nome"))->AsString(); }
    // "SELECT count(*) FROM " is prefixed, so callers pass a table name followed by WHERE or JOIN
    // text.
    int contagem(const QString& consulta) { return valor(QStringLiteral("SELECT count(*) FROM ") + consulta).toInt(); }
    // A treadmill protocol of the given kind with stages at the given times, made current.
    void protocolo(const QString& nome, const QString& tipo, const QStringList& tempos, short ergometro = 0)
    {
        // Filtering first makes the appended protocol take that ergometer as its default, as the
        // new-protocol test shows for ergometer 1.
        dm->FiltraProtocolos(ergometro);
        TTable* p = dm->pTableProtocolosVO2;
        p->Append();
        p->FieldByName(QStringLiteral("Nome"))->SetAsString(nome);
        p->FieldByName(QStringLiteral("Tipo"))->SetAsString(tipo);
        p->Post();
        for (const QString& t : tempos)
            estagio(t, 1.0, 0.0);
    }
    void estagio(const QString& tempo, double velocidade, double elevacao)
    {
        TTable* e = dm->pTableEstagiosVO2;
        e->Append();
        e->FieldByName(QStringLiteral("Tempo"))->SetAsString(tempo);
        e->FieldByName(QStringLiteral("Velocidade"))->SetAsFloat(velocidade);
        e->FieldByName(QStringLiteral("Elevacao"))->SetAsFloat(elevacao);
        // TempoRampaProva is set only when Append left it null, so a default that Append supplied
        // is kept.
        if (e->FieldByName(QStringLiteral("TempoRampaProva"))->IsNull())
            e->FieldByName(QStringLiteral("TempoRampaProva"))->SetAsString(tempo);
        e->Post();
    }
    QStringList tempos()
    {
        TTable* e = dm->pTableEstagiosVO2;
        QStringList out;
        // Reads each row of the stage table by index, which gives the times of the current
        // protocol's stages in list order.
        for (int i = 0; i < e->RecordCount(); ++i)
            out << e->RowFieldValue(i, e->FieldByName(QStringLiteral("Tempo"))).toString();
        return out;
    }

    // -1, -1 marks that ProtocoloAtivo has not been called.
    std::pair<int, int> ativo{-1, -1};
};

// ---------------------------------------------------------------------------------------------
// Choosing the protocol of a test

TEST_F(ProtocolosTest, AProtocolIsChosenByNumberOrNameWithItsFallbacks)
{
    struct Caso
    {
        const char* nome;
        int ergometro;
        int numero;
        const char* procurado;
        const char* escolhido;
    };
    // The installation's protocols: 1 to 5 on the treadmill, 6 and 7 on the bicycle.
    const Caso casos[] = {
        {"by number", 0, 3, "", "Bruce (feminino)"},
        {"a number wins over a name", 0, 4, "Astrand", "Balke"},
        {"by name when there is no number", 0, 0, "ACSM - Treadmill", "ACSM - Treadmill"},
        {"a number of the other ergometer", 0, 6, "", "Bruce (masc/sedent"},
        {"a name nobody has", 0, 0, "Nenhum", "Bruce (masc/sedent"},
        {"neither number nor name", 0, -1, "", "Bruce (masc/sedent"},
        {"bicycle by number", 1, 7, "", "Storer-Davis"},
        {"bicycle fallback", 1, 99, "", "Astrand"},
        {"any other ergometer is the treadmill", 5, 2, "", "Bruce (masc/outros)"},
    };
    // A number wins over a name. A number of the other ergometer, or a name nobody has, falls back
    // to the ergometer's usual protocol. For example, ergometer 0 with number 6 (a bicycle
    // protocol) gives "Bruce (masc/sedent", and bicycle number 99 gives "Astrand". Any ergometer
    // other than 1 is treated as the treadmill.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ativo = {-1, -1};
        dm->SelecionaProtocolo(c.ergometro, c.numero, QString::fromUtf8(c.procurado));
        EXPECT_EQ(nomeAtual(), QString::fromUtf8(c.escolhido));
        // The callback gets the ergometer as asked, so 5 stays 5, along with the number of the
        // protocol chosen. ErgometroFiltrado is 1 only for the bicycle.
        EXPECT_EQ(ativo, std::make_pair(c.ergometro, numeroAtual()));
        EXPECT_EQ(dm->ErgometroFiltrado, c.ergometro == 1 ? 1 : 0);
        // Only the ergometer's protocols are listed.
        EXPECT_EQ(dm->pTableProtocolosVO2->RecordCount(), c.ergometro == 1 ? 2 : 5);
    }
    // Without the usual protocol the first one of the ergometer is taken.
    sql(QStringLiteral("DELETE FROM ProtocolosTE WHERE Nome = 'Bruce (masc/sedent'"));
    // Refresh makes the table see the row deleted by SQL. The fallback then takes the first row of
    // the treadmill list, ACSM - Treadmill with number 5. "First" therefore follows the list's
    // order, not the lowest number.
    dm->pTableProtocolosVO2->Refresh();
    dm->SelecionaProtocolo(0, 99, QString());
    EXPECT_EQ(nomeAtual(), QStringLiteral("ACSM - Treadmill"));
    EXPECT_EQ(ativo, std::make_pair(0, 5));
}

TEST_F(ProtocolosTest, AnErgometerWithoutProtocolsGetsTheDefaultsFirst)
{
    sql(QStringLiteral("DELETE FROM EstagiosTE WHERE NumeroProtocolo IN (6, 7); "
                       "DELETE FROM ProtocolosTE WHERE Ergometro = 'Bicicleta'"));
    // Reopening lets the module see the SQL deletions, and the hook is set again afterwards.
    reabre();
    dm->Vizinhos.ProtocoloAtivo = [this](int ergometro, int numero) { ativo = {ergometro, numero}; };
    const int estagiosDaEsteira = contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo <= 5"));
    MessageRecorder messages;
    // Choosing on an ergometer with no protocols copies the defaults without asking. Two bicycle
    // protocols appear under new numbers, Astrand is chosen, and it gets as many stages as default
    // protocol 6.
    dm->SelecionaProtocolo(1, 6, QString());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Ergometro = 'Bicicleta'")), 2);
    // The copies take new numbers; the one chosen is the usual protocol.
    EXPECT_EQ(nomeAtual(), QStringLiteral("Astrand"));
    EXPECT_EQ(ativo, std::make_pair(1, numeroAtual()));
    EXPECT_EQ(contagem(QStringLiteral("EstagiosTE e JOIN ProtocolosTE p ON e.NumeroProtocolo = p.Numero "
                                      "WHERE p.Nome = 'Astrand'")),
              contagem(QStringLiteral("EstagiosTEDef WHERE NumeroProtocolo = 6")));
    // The copy leaves the treadmill's stages untouched.
    EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo <= 5")), estagiosDaEsteira);
}

// The defaults replace the ergometer's protocols all at once, or nothing changes: a refused
// default stage leaves the user's protocols and stages as they were.
TEST_F(ProtocolosTest, RestoringTheDefaultsIsAllOrNothing)
{
    // A user bicycle protocol with one stage. The counts taken next include it.
    protocolo(QStringLiteral("Meu ciclo"), QStringLiteral("Máximo"), {QStringLiteral("01:00")}, 1);
    const int protocolos = contagem(QStringLiteral("ProtocolosTE"));
    const int estagios = contagem(QStringLiteral("EstagiosTE"));
    {
        // A default bicycle stage above the load limit.
        sql(QStringLiteral("UPDATE EstagiosTEDef SET Velocidade = 600 WHERE NumeroProtocolo = 7 AND NumeroEstagio = 26"));
        // Reopening makes the module read the changed default table. A Velocidade of 600 on the
        // bicycle is above the 500 W limit.
        reabre();
        MessageRecorder messages;
        // The refused stage aborts the whole copy. Counts are as before, no transaction is left
        // open, ConfirmaExclusaoProtocolo is true again, and the bicycle list shows the 3 stored
        // rows.
        EXPECT_THROW(dm->CopiaProtocolosPadrao(1), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("A carga não deve ser maior que 500 Watts"));
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE")), protocolos);
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE")), estagios);
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Nome = 'Meu ciclo'")), 1);
        EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
        EXPECT_TRUE(dm->ConfirmaExclusaoProtocolo);
        // The rows shown are the stored ones.
        EXPECT_EQ(dm->pTableProtocolosVO2->RecordCount(), 3);
    }
    // 375 is within the limit, so the copy now goes through.
    sql(QStringLiteral("UPDATE EstagiosTEDef SET Velocidade = 375 WHERE NumeroProtocolo = 7 AND NumeroEstagio = 26"));
    reabre();
    MessageRecorder messages;
    dm->CopiaProtocolosPadrao(1);
    EXPECT_EQ(messages.count(), 0) << "the copy asks nothing";
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Nome = 'Meu ciclo'")), 0);
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Ergometro = 'Bicicleta'")), 2);
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Ergometro = 'Esteira'")), 5);
    // "Meu ciclo" and its one stage are gone, and the bicycle defaults replace the installed
    // bicycle stages. The net result is one stage fewer than before.
    EXPECT_EQ(contagem(QStringLiteral("EstagiosTE")), estagios - 1);
}

// ---------------------------------------------------------------------------------------------
// Protocol rules

TEST_F(ProtocolosTest, ANewProtocolTakesItsDefaultsAndAFreeNumber)
{
    dm->FiltraProtocolos(1);
    // The next number is read before another workstation takes it by SQL. The new row must then
    // get proximo + 1, so the number is chosen at post time against the stored rows.
    const int proximo = dm->ProximoNumeroProtocolo;
    // Another workstation took the next number meanwhile.
    sql(QStringLiteral("INSERT INTO ProtocolosTE (Nome, Numero, Ergometro, Tipo) VALUES ('Alheio', %1, 'Esteira', 'Máximo')")
            .arg(proximo));
    TTable* p = dm->pTableProtocolosVO2;
    MessageRecorder messages;
    p->Append();
    // Append under bicycle filtering defaults to Bicicleta, Máximo and mph.
    EXPECT_EQ(p->FieldByName(QStringLiteral("Ergometro"))->AsString(), QStringLiteral("Bicicleta"));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Tipo"))->AsString(), QStringLiteral("Máximo"));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Tipo_Velocidade"))->AsString(), QStringLiteral("mph"));
    p->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Novo"));
    p->Post();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Numero FROM ProtocolosTE WHERE Nome = 'Novo'")).toInt(), proximo + 1);

    // A stored protocol keeps the number its stages point to.
    ASSERT_TRUE(p->Locate(QStringLiteral("Nome"), {QStringLiteral("Astrand")}));
    p->Edit();
    // 7 already belongs to another stored protocol, so the post is refused with an OK-only
    // message. Cancel drops the edit.
    p->FieldByName(QStringLiteral("Numero"))->SetAsInteger(7);
    EXPECT_THROW(p->Post(), EAbort);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Já existe um protocolo com o mesmo número cadastrado."));
    EXPECT_EQ(messages.last().flags, unsigned(MB_OK));
    p->Cancel();

    // A protocol needs a name.
    p->Append();
    EXPECT_THROW(p->Post(), EAbort);
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo 'Nome' não pode ficar em branco!"));
    p->Cancel();
}

TEST_F(ProtocolosTest, LeavingARampAsksBeforeItsStageGoes)
{
    // A ramp stored while the program ran in English is a ramp all the same.
    for (const char* rampa : {"Rampa", "Ramp"}) {
        SCOPED_TRACE(rampa);
        // Each ramp gets a protocol named after its Tipo and one stage at 10:00.
        protocolo(QStringLiteral("R%1").arg(QString::fromLatin1(rampa)), QString::fromLatin1(rampa), {QStringLiteral("10:00")});
        TTable* p = dm->pTableProtocolosVO2;
        {   // A ramp has one stage.
            MessageRecorder messages;
            // A ramp takes no second stage, and the append is refused without any message.
            EXPECT_THROW(dm->pTableEstagiosVO2->Append(), EAbort);
            EXPECT_EQ(messages.count(), 0);
        }
        {   // Renamed, still a ramp: nothing asked.
            MessageRecorder messages;
            p->Edit();
            // Tipo is compared without case, so RAMPA is still a ramp and nothing is asked.
            p->FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("RAMPA"));
            p->Post();
            EXPECT_EQ(messages.count(), 0);
        }
        QStringList perguntas;
        // The hook answers No to the first question and Yes to every later one. The first post is
        // refused and keeps the stage; the post still in edit then clears the stages.
        dm->Vizinhos.ConfirmaProtocolo = [&perguntas](const QString& texto) {
            perguntas << texto;
            return perguntas.size() > 1;
        };
        p->Edit();
        p->FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("Máximo"));
        EXPECT_THROW(p->Post(), EAbort);
        ASSERT_EQ(perguntas.size(), 1);
        EXPECT_EQ(perguntas[0], QStringLiteral("Mudando para 'Máximo', todo o Protocolo será apagado!\nDeseja continuar?"));
        EXPECT_EQ(tempos(), QStringList{"10:00"});
        p->Post();
        EXPECT_EQ(perguntas.size(), 2);
        EXPECT_TRUE(tempos().isEmpty());
        // The hook is cleared so the next iteration starts without it.
        dm->Vizinhos.ConfirmaProtocolo = nullptr;
    }
}

TEST_F(ProtocolosTest, AProtocolGoesWithItsStagesOrNotAtAll)
{
    dm->FiltraProtocolos(0);
    TTable* p = dm->pTableProtocolosVO2;
    // Protocol 2 is installed with stages, and the count of its stages is taken first.
    ASSERT_TRUE(p->Locate(QStringLiteral("Numero"), {2}));
    const int estagios = contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 2"));
    ASSERT_GT(estagios, 0);
    {
        // No aborts the delete, and every stage stays.
        MessageRecorder messages({mrNo});
        EXPECT_THROW(p->Delete(), EAbort);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Deseja deletar este protocolo e todos os seus estágios?"));
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 2")), estagios);
    }
    {
        // Another workstation changed the protocol after this one read it: its deletion is
        // refused, and the stages deleted before it come back.
        sql(QStringLiteral("UPDATE ProtocolosTE SET FormulaVO2 = 9 WHERE Numero = 2"));
        // The row was changed by SQL after the table read it. Yes then gets an EDatabaseError, and
        // the rollback brings back the deleted stages both in the database and in the stage table.
        MessageRecorder messages({mrYes});
        EXPECT_THROW(p->Delete(), EDatabaseError);
        EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 2")), estagios);
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 2")), 1);
        EXPECT_EQ(dm->pTableEstagiosVO2->RecordCount(), estagios);
    }
    // Refresh rereads the changed row, so the same delete now removes the protocol and its stages
    // together.
    p->Refresh();
    ASSERT_TRUE(p->Locate(QStringLiteral("Numero"), {2}));
    MessageRecorder messages({mrYes});
    p->Delete();
    EXPECT_FALSE(dm->pDatabaseKelvano->InTransaction());
    EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 2")), 0);
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 2")), 0);
}

// ---------------------------------------------------------------------------------------------
// Stage rules

TEST_F(ProtocolosTest, StageTimesIncreaseFromStageToStage)
{
    // Three stages at 01:00, 02:00 and 03:00. Each case edits stage 2 and puts it back to 02:00.
    protocolo(QStringLiteral("Tempos"), QStringLiteral("Máximo"),
              {QStringLiteral("01:00"), QStringLiteral("02:00"), QStringLiteral("03:00")});
    struct Caso
    {
        const char* tempo;
        const char* mensagem; // "" accepted
        const char* fica;
    };
    // A time equal to a neighbour is refused, so times must rise strictly: 03:00 clashes with
    // stage 3 and 01:00 with stage 1. Seconds above 59 are refused. 02:30 and 01:59 are accepted.
    // Unreadable text posts without a message but leaves 02:00.
    const Caso casos[] = {
        {"03:00", "Campo 'Tempo' deve ter valor menor que o registro posterior!", "02:00"},
        {"00:30", "Campo 'Tempo' deve ter valor maior que o registro anterior!", "02:00"},
        {"01:00", "Campo 'Tempo' deve ter valor maior que o registro anterior!", "02:00"},
        {"01:75", "Campo 'Tempo': os segundos vão de 00 a 59!", "02:00"},
        {"02:30", "", "02:30"},
        {"01:59", "", "01:59"},
        {"0x:3y", "", "02:00"}, // unreadable: the stage keeps its time
    };
    TTable* e = dm->pTableEstagiosVO2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tempo);
        ASSERT_TRUE(e->Locate(QStringLiteral("NumeroEstagio"), {2}));
        e->Edit();
        e->FieldByName(QStringLiteral("Tempo"))->SetAsString(QString::fromLatin1(c.tempo));
        MessageRecorder messages;
        // An empty message in the case means the post must succeed.
        if (*c.mensagem) {
            EXPECT_THROW(e->Post(), EAbort);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção!"));
            e->Cancel();
        } else {
            e->Post();
            EXPECT_EQ(messages.count(), 0);
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT Tempo FROM EstagiosTE e JOIN ProtocolosTE p ON e.NumeroProtocolo = p.Numero "
                                       "WHERE p.Nome = 'Tempos' AND NumeroEstagio = 2"))
                      .toString(),
                  QString::fromLatin1(c.fica));
        // Put the stage back.
        ASSERT_TRUE(e->Locate(QStringLiteral("NumeroEstagio"), {2}));
        e->Edit();
        e->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("02:00"));
        e->Post();
    }
    // A new stage follows the last one.
    MessageRecorder messages;
    // Append numbers the new stage after the last one as 4, with TempoRampaProva "00:00".
    e->Append();
    EXPECT_EQ(e->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger(), 4);
    EXPECT_EQ(e->FieldByName(QStringLiteral("TempoRampaProva"))->AsString(), QStringLiteral("00:00"));
    e->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("03:00"));
    e->FieldByName(QStringLiteral("Velocidade"))->SetAsFloat(1);
    e->FieldByName(QStringLiteral("Elevacao"))->SetAsFloat(1);
    // 03:00 equals stage 3's time and is refused. 03:01 is accepted.
    EXPECT_THROW(e->Post(), EAbort);
    e->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("03:01"));
    e->Post();
    EXPECT_EQ(tempos(), (QStringList{"01:00", "02:00", "03:00", "03:01"}));
}

TEST_F(ProtocolosTest, StageLimitsAreInclusive)
{
    struct Caso
    {
        const char* nome;
        short ergometro;
        double velocidade;
        double elevacao;
        const char* mensagem;
    };
    // The limits are inclusive: 500 W on the bicycle, 50 km/h and 30 degrees on the treadmill. The
    // bicycle has no speed or grade limit.
    const Caso casos[] = {
        {"bicycle at 500 W", 1, 500, 0, ""},
        {"bicycle above 500 W", 1, 501, 0, "A carga não deve ser maior que 500 Watts"},
        {"bicycle: no speed or grade limit", 1, 120, 45, ""},
        {"treadmill at 50", 0, 50.0, 30, ""},
        {"treadmill above 50", 0, 50.1, 0, "A velocidade não deve ser maior que 50 km/h"},
        {"treadmill above 30 degrees", 0, 10, 30.1, "A elevação da esteira não deve ser maior do que 30 graus."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case makes its own protocol, so a count of 1 shows the stage landed in the new one.
        protocolo(QString::fromLatin1(c.nome), QStringLiteral("Máximo"), {}, c.ergometro);
        TTable* e = dm->pTableEstagiosVO2;
        e->Append();
        if (c.ergometro == 1) {
            // A bicycle stage starts with Elevacao 0.
            EXPECT_EQ(e->FieldByName(QStringLiteral("Elevacao"))->AsFloat(), 0.0);
        }
        e->FieldByName(QStringLiteral("Tempo"))->SetAsString(QStringLiteral("01:00"));
        e->FieldByName(QStringLiteral("Velocidade"))->SetAsFloat(c.velocidade);
        e->FieldByName(QStringLiteral("Elevacao"))->SetAsFloat(c.elevacao);
        MessageRecorder messages;
        if (*c.mensagem) {
            EXPECT_THROW(e->Post(), EAbort);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.mensagem));
            e->Cancel();
        } else {
            e->Post();
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(e->RecordCount(), 1);
        }
    }
}

TEST_F(ProtocolosTest, TypedSpeedsAndGradesKeepOneDecimal)
{
    FormatSettings& fs = FormatSettings::Current();
    const QChar separador = fs.DecimalSeparator;
    // A comma separator lets SetText read "3,46". The old separator is put back right after the
    // post.
    fs.DecimalSeparator = QLatin1Char(',');
    protocolo(QStringLiteral("Decimais"), QStringLiteral("Máximo"), {QStringLiteral("01:00")});
    TTable* e = dm->pTableEstagiosVO2;
    e->Edit();
    e->FieldByName(QStringLiteral("Velocidade"))->SetText(QStringLiteral("3,46"));
    e->FieldByName(QStringLiteral("Elevacao"))->SetText(QStringLiteral("12,04"));
    e->Post();
    fs.DecimalSeparator = separador;
    // Stored values keep one decimal: 3.46 becomes 3.5 and 12.04 becomes 12.0.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Velocidade FROM EstagiosTE e JOIN ProtocolosTE p ON e.NumeroProtocolo = "
                                          "p.Numero WHERE p.Nome = 'Decimais'"))
                         .toDouble(),
                     3.5);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Elevacao FROM EstagiosTE e JOIN ProtocolosTE p ON e.NumeroProtocolo = "
                                          "p.Numero WHERE p.Nome = 'Decimais'"))
                         .toDouble(),
                     12.0);
}

} // namespace
