// The offline exercise-test form driven headless over a real database in a temporary folder:
// a whole Bruce test typed stage by stage, marked, classified and saved, then opened again;
// Cancel; stored stages with gaps; a second workstation writing the same exam; the zones.
#include "FrmVO2ManualFixture.h"

#include "Formats.h"
#include "dvlGraph.h"

#include <QLabel>

namespace {

// Each test opens the form with abre(), drives it through widgets found by object name with w<>,
// and reads results from form members, from the data module's tables and, for what was written,
// from the SQLite file in folder through read-only ConsultaDireta queries. SqlDireto writes to
// that file behind the data module, so the tests that use it call Refresh on the affected tables
// before the form reads them. Between two openings form.reset() destroys the form, so the next
// abre() builds a new one from the stored rows. Tests that switch the dictionary's language
// restore it at their end.
TEST_F(FrmVO2ManualTest, AWholeOfflineBruceTestIsComputedSavedAndOpenedAgain)
{
    // The recorder is created before abre() so any message box raised while the form opens is
    // counted by the check after testeDeBruce().
    MessageRecorder mensagens;
    abre();
    TTabelaEstagios* t = form->TabelaEstagios();
    ASSERT_EQ(t->RecordCount(), 7) << "the default protocol's stages";
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("NomeProtocolo"))->AsString(), QStringLiteral("Bruce (masc/outros)"));
    EXPECT_EQ(form->FormulaAtual, 1);
    testeDeBruce();
    EXPECT_EQ(mensagens.count(), 0) << (mensagens.count() ? mensagens.last().text.toStdString() : "");

    // Maximal results from the last stage: Bruce for other men at 12 minutes.
    EXPECT_NEAR(campo("VO2MaxObt"), 45.55, 1e-4);
    EXPECT_NEAR(campo("DuracaoTeste"), 12, 1e-6);
    EXPECT_EQ(int(campo("FCMaxObt")), 170);
    // 220 minus the age of 30 gives 190.
    EXPECT_EQ(int(campo("FCMaxPrev")), 190);
    // 85 % of 190 is 161.5, stored as 162.
    EXPECT_EQ(int(campo("FCSubMax")), 162);
    // 69.7 - 0.6142 * 30 = 51.274; the FAI check below then expects (51.274 - 45.55) * 100 /
    // 51.274, about 11.16 %.
    const double previsto = 69.7 - 0.6142 * 30;
    EXPECT_NEAR(campo("VO2MaxPrev"), previsto, 1e-4);
    EXPECT_NEAR(campo("FAI"), (previsto - 45.55) * 100 / previsto, 1e-3);
    // FitnessScore, man of 30: 45.55 is 46, above 44.
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("AptidaoCardioresp"))->AsString(), QStringLiteral("Excelente"));
    // Threshold results from stage 3 (09:00, 3.4 mph at 14 %).
    EXPECT_EQ(int(campo("FCLimiar")), 150);
    // Stage 3 ends at 09:00, so 3.78 * 9 + 0.19 = 34.21.
    EXPECT_NEAR(campo("VO2Limiar"), 3.78 * 9 + 0.19, 1e-4);
    EXPECT_NEAR(campo("PotLimiar"), vo2::CalcularPotenciaEsteira(14, 3.4, 70, true), 1e-3);
    // Energy of stage 2 (125 bpm): RQ 0.87, 4.887 kcal per litre, 57.5 % from carbohydrate.
    t->Locate(QStringLiteral("NumeroEstagio"), {2});
    // Stage 2 ends at 6 minutes: 70 * (3.78 * 6 + 0.19) * 0.001 = 1.6009 litres, so CalTot is
    // about 4.887 * 1.6009 = 7.82 kcal.
    const double litros = 70 * (3.78 * 6 + 0.19) * 0.001;
    EXPECT_NEAR(t->FieldByName(QStringLiteral("CalTot"))->AsFloat(), 4.887 * litros, 1e-4);
    // The fat share is the rest of the 57.5 % from carbohydrate: 100 - 57.5 = 42.5.
    EXPECT_NEAR(t->FieldByName(QStringLiteral("PercGord"))->AsFloat(), 42.5, 1e-3);
    // Zones on the threshold heart rate: 70 to 80 % of 150.
    TTable* z = dm->pTableZonasTrein;
    ASSERT_EQ(z->RecordCount(), 5);
    // Locate takes field names joined by ';' and one value per field; the bounds below are 0.70 *
    // 150 = 105 and 0.80 * 150 = 120.
    ASSERT_TRUE(z->Locate(QStringLiteral("PercInf;PercSup"), {70, 80}));
    EXPECT_EQ(z->FieldByName(QStringLiteral("FCInf"))->AsInteger(), 105);
    EXPECT_EQ(z->FieldByName(QStringLiteral("FCSup"))->AsInteger(), 120);
    EXPECT_TRUE(dm->AvaliacaoAlterada);

    w<QPushButton>("pBotaoOk")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), 1);
    EXPECT_EQ(contaEstagiosGravados(), 7);
    QList<int> codigos;
    ConsultaDireta(folder, QStringLiteral("SELECT UltimoEstagio FROM VO2ResEstagios WHERE NumeroExame = 7 ORDER BY NumeroEstagio"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { codigos << sqlite3_column_int(st, 0); });
    // Codes per stored stage: 2 marks the threshold (stage 3), 1 the last stage (stage 4), 0 the
    // rest.
    EXPECT_EQ(codigos, (QList<int>{0, 0, 2, 1, 0, 0, 0}));
    double gravado = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT VO2MaxObt FROM VO2Resultados WHERE NumeroExame = 7"), SQLITE_OPEN_READONLY,
                   [&](sqlite3_stmt* st) { gravado = sqlite3_column_double(st, 0); });
    EXPECT_NEAR(gravado, 45.55, 1e-4);

    // Opened again: the stored stages, the marks and the same results.
    form.reset();
    abre();
    EXPECT_EQ(form->TabelaEstagios()->RecordCount(), 7);
    // NumUltimoEstagio holds the stage number (4), while IndiceLimiar holds the zero-based row of
    // the threshold: 2 for stage 3.
    EXPECT_EQ(form->NumUltimoEstagio, 4);
    EXPECT_EQ(form->IndiceLimiar, 2);
    EXPECT_NEAR(campo("VO2MaxObt"), 45.55, 1e-4);
    EXPECT_EQ(int(campo("FCLimiar")), 150);
    EXPECT_EQ(w<TDBComboBox>("pDBComboBoxAptCardio")->currentText(), QStringLiteral("Excelente"));
    EXPECT_FALSE(dm->AvaliacaoAlterada) << "showing stored results changes nothing";
    // Cancel after reopening must not delete or rewrite the seven stored stages.
    w<QPushButton>("pBotaoCancelar")->click();
    EXPECT_EQ(contaEstagiosGravados(), 7);
}

// Results a stored test lacks (another program wrote the stages) are computed when the form is
// shown, and OK stores what the form shows; shown again they are stored and nothing is to write.
TEST_F(FrmVO2ManualTest, ResultsComputedWhenShownAreStoredOnOk)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    w<QPushButton>("pBotaoOk")->click();
    form.reset();
    // The four threshold-related results are nulled directly in the file, as if another program
    // had stored only the stages.
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET FCLimiar = NULL, VO2Limiar = NULL, PotLimiar = NULL, FCSubMax = NULL "
                                     "WHERE NumeroExame = 7"));
    // Without this Refresh the results table would still hold the values from before the direct
    // update.
    dm->pTableVO2Resultados->Refresh();
    // Cleared so that the first pass can show that computing the missing results marks the
    // evaluation as changed.
    dm->AvaliacaoAlterada = false;
    // A NULL column reads as -1, so a result left unstored fails the comparisons below instead of
    // reading as 0.
    const auto gravado = [&](const char* c) {
        double v = -1;
        ConsultaDireta(folder, QStringLiteral("SELECT %1 FROM VO2Resultados WHERE NumeroExame = 7").arg(QLatin1String(c)), SQLITE_OPEN_READONLY,
                       [&](sqlite3_stmt* st) { v = sqlite3_column_type(st, 0) == SQLITE_NULL ? -1 : sqlite3_column_double(st, 0); });
        return v;
    };
    // Pass 1 computes the missing results and sets the flag; pass 2 finds them stored and must
    // leave the flag false.
    for (int vez = 1; vez <= 2; ++vez) {
        abre();
        EXPECT_EQ(w<TDBEdit>("DBEdit12")->text(), QStringLiteral("150"));
        EXPECT_EQ(dm->AvaliacaoAlterada, vez == 1) << vez;
        w<QPushButton>("pBotaoOk")->click();
        form.reset();
        // Stage 3 of Bruce: 09:00 at 3.4 mph and 14 %; 220 - 30 = 190, 85 % of it 161.5.
        EXPECT_EQ(gravado("FCLimiar"), 150) << vez;
        EXPECT_NEAR(gravado("VO2Limiar"), 3.78 * 9 + 0.19, 1e-4) << vez;
        EXPECT_NEAR(gravado("PotLimiar"), vo2::CalcularPotenciaEsteira(14, 3.4, 70, true), 1e-3) << vez;
        EXPECT_EQ(gravado("FCSubMax"), 162) << vez;
        // Rereads the stored row so the next opening starts from what OK wrote.
        dm->pTableVO2Resultados->Refresh();
    }
    // The class stored in English is shown in Portuguese: the same class, nothing to write.
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET AptidaoCardioresp = 'Excellent' WHERE NumeroExame = 7"));
    dm->pTableVO2Resultados->Refresh();
    abre();
    EXPECT_EQ(w<TDBComboBox>("pDBComboBoxAptCardio")->currentText(), QStringLiteral("Excelente"));
    EXPECT_FALSE(dm->AvaliacaoAlterada);
}

TEST_F(FrmVO2ManualTest, CancelLeavesTheStoredStagesAndTheModifiedFlagAsTheyWere)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    w<QPushButton>("pBotaoOk")->click();
    ASSERT_EQ(contaEstagiosGravados(), 7);
    form.reset();

    // Cleared before reopening so the check after Cancel shows that Cancel restores the flag
    // rather than leaving it set.
    dm->AvaliacaoAlterada = false;
    abre();
    digita(2, "FC", QStringLiteral("130"));
    w<QRadioButton>("pRadioButtonMarcarUltimoEstagio")->setChecked(true);
    // Clicking the row already marked as last toggles the mark off, which clears the maximal
    // results such as VO2MaxObt.
    clicaSel(4); // unmarks the last stage
    EXPECT_TRUE(dm->pTableVO2Resultados->FieldByName(QStringLiteral("VO2MaxObt"))->IsNull());
    w<QPushButton>("pBotaoCancelar")->click();
    EXPECT_FALSE(dm->AvaliacaoAlterada);
    int fc = 0, codigo = -1;
    ConsultaDireta(folder, QStringLiteral("SELECT FC FROM VO2ResEstagios WHERE NumeroExame = 7 AND NumeroEstagio = 2"), SQLITE_OPEN_READONLY,
                   [&](sqlite3_stmt* st) { fc = sqlite3_column_int(st, 0); });
    ConsultaDireta(folder, QStringLiteral("SELECT UltimoEstagio FROM VO2ResEstagios WHERE NumeroExame = 7 AND NumeroEstagio = 4"),
                   SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { codigo = sqlite3_column_int(st, 0); });
    // 125 is the heart rate testeDeBruce gave stage 2; the 130 typed before Cancel never reached
    // the file.
    EXPECT_EQ(fc, 125);
    EXPECT_EQ(codigo, 1);
    // The results dataset also gets back the value from before the edit, not only the file.
    EXPECT_NEAR(dm->pTableVO2Resultados->FieldByName(QStringLiteral("VO2MaxObt"))->AsFloat(), 45.55, 1e-4);
}

TEST_F(FrmVO2ManualTest, ASecondWorkstationWritingTheExamMeanwhileIsRefusedClearly)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    // Another workstation stores its own result for the same exam while this form is open.
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET VO2MaxObt = 33.3 WHERE NumeroExame = 7"));
    w<QPushButton>("pBotaoOk")->click();
    ASSERT_GE(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("Outra estação de trabalho"))) << mensagens.last().text.toStdString();
    EXPECT_TRUE(form->isVisible()) << "the form stays open with what was typed";
    // Not one stage row may be written when the results row is refused.
    EXPECT_EQ(contaEstagiosGravados(), 0) << "nothing of the stages was written";
    double vo2 = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT VO2MaxObt FROM VO2Resultados WHERE NumeroExame = 7"), SQLITE_OPEN_READONLY,
                   [&](sqlite3_stmt* st) { vo2 = sqlite3_column_double(st, 0); });
    // The other workstation's value stays in the file.
    EXPECT_NEAR(vo2, 33.3, 1e-9);
    w<QPushButton>("pBotaoCancelar")->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FrmVO2ManualTest, StoredStagesWithGapsAreRenumberedAndMarksFollowTheirRows)
{
    // Stored stages 1, 3 and 9 with the threshold code on 3 and the last-stage code on 9.
    SqlDireto(folder, QStringLiteral("INSERT INTO VO2ResEstagios (NumeroExame, NumeroEstagio, Tempo, Velocidade, Elevacao, FC, UltimoEstagio) "
                                     "VALUES (7, 1, '03:00', 1.7, 10, 100, 0), (7, 3, '06:00', 2.5, 12, 140, 2), "
                                     "(7, 9, '09:00', 3.4, 14, 160, 1);"
                                     "UPDATE VO2Resultados SET Ergometro = 'Esteira', NomeProtocolo = 'Bruce (masc/outros)', "
                                     "TipoVelProtocolo = 'mph', FormulaVO2 = 1 WHERE NumeroExame = 7;"));
    dm->pTableVO2Resultados->Refresh();
    // Both tables are refreshed so the form reads the inserted stages and the protocol written
    // above.
    dm->pTableVO2ResEstagios->Refresh();
    MessageRecorder mensagens;
    abre();
    // The rows are renumbered in order: 1, 3, 9 become 1, 2, 3.
    EXPECT_EQ(form->TabelaEstagios()->NumerosDosEstagios(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(form->NumUltimoEstagio, 3);
    // The threshold moves with its row: stored stage 3 is now row index 1, and stored stage 9 is
    // the last stage, number 3.
    EXPECT_EQ(form->IndiceLimiar, 1);
    // VO2 comes from the last row's 09:00: 3.78 * 9 + 0.19 = 34.21.
    EXPECT_NEAR(campo("VO2MaxObt"), 3.78 * 9 + 0.19, 1e-4);
    EXPECT_EQ(int(campo("FCLimiar")), 140);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualTest, EnergyIsClearedWhenTheThresholdIsUnmarked)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    TTabelaEstagios* t = form->TabelaEstagios();
    t->Locate(QStringLiteral("NumeroEstagio"), {2});
    ASSERT_FALSE(t->FieldByName(QStringLiteral("CalTot"))->IsNull());
    // Marking the stage that already holds the threshold toggles it off, leaving IndiceLimiar at
    // -1.
    marca("pRadioButtonMarcarLimiar", 3); // unmarks it
    EXPECT_EQ(form->IndiceLimiar, -1);
    // Energy depends on the threshold and is cleared on every stage, while VO2Obtido, which does
    // not, stays.
    for (int e = 1; e <= 4; ++e) {
        t->Locate(QStringLiteral("NumeroEstagio"), {e});
        EXPECT_TRUE(t->FieldByName(QStringLiteral("CalTot"))->IsNull()) << e;
        EXPECT_FALSE(t->FieldByName(QStringLiteral("VO2Obtido"))->IsNull()) << e;
    }
    EXPECT_TRUE(dm->pTableVO2Resultados->FieldByName(QStringLiteral("FCLimiar"))->IsNull());
}

// A threshold at stage 1's heart rate leaves no range to interpolate the quotient in: every stage,
// the threshold and the stage above it included, burns at 0.74 (4.727 kcal per litre, 12 % from
// carbohydrate).
TEST_F(FrmVO2ManualTest, AThresholdAtStageOnesHeartRateGivesEveryStageTheLowestQuotient)
{
    MessageRecorder mensagens;
    abre();
    // Stage 3, the threshold, has the same heart rate as stage 1 (120), so no interval lies
    // between them.
    const int fcs[] = {120, 125, 120, 170};
    for (int e = 1; e <= 4; ++e)
        digita(e, "FC", QString::number(fcs[e - 1]));
    marca("pRadioButtonMarcarLimiar", 3);
    marca("pRadioButtonMarcarUltimoEstagio", 4);
    EXPECT_EQ(mensagens.count(), 0);
    TTabelaEstagios* t = form->TabelaEstagios();
    for (int e = 1; e <= 4; ++e) {
        t->Locate(QStringLiteral("NumeroEstagio"), {e});
        // Stage e ends at 3e minutes; for e = 4: 70 * (3.78 * 12 + 0.19) * 0.001 = 3.1885 litres,
        // times 4.727 is about 15.07 kcal.
        const double litros = 70 * (3.78 * 3 * e + 0.19) * 0.001;
        EXPECT_NEAR(t->FieldByName(QStringLiteral("CalTot"))->AsFloat(), 4.727 * litros, 1e-4) << e;
        // 88 % from fat is 100 minus the 12 % from carbohydrate.
        EXPECT_NEAR(t->FieldByName(QStringLiteral("PercGord"))->AsFloat(), 88.0, 1e-3) << e;
    }
}

TEST_F(FrmVO2ManualTest, WithoutABodyMassNoFormulaWritesInfinity)
{
    dm->pTableComposicoes->Edit();
    // The body mass is cleared and posted before the form opens, so the form starts without it.
    dm->pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->Clear();
    dm->pTableComposicoes->Post();
    ajustes.TipoErgometro = 1;
    ajustes.NumProtocoloAtivoBicicleta = 7; // Storer-Davis, Lea e Febiger: divides by the mass
    MessageRecorder mensagens;
    abre();
    EXPECT_EQ(form->FormulaAtual, 5);
    TTabelaEstagios* t = form->TabelaEstagios();
    // Every stage, not only the first, must be left without VO2 rather than given a value divided
    // by no mass.
    for (t->First(); !t->Eof(); t->Next())
        EXPECT_TRUE(t->FieldByName(QStringLiteral("VO2Obtido"))->IsNull());
    ASSERT_EQ(mensagens.count(), 1) << "told once, where the mass is typed";
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("peso")));
}

TEST_F(FrmVO2ManualTest, SavedDefaultZonesReplaceTheBuiltInOnesInOneStep)
{
    // The recorder answers the delete confirmation with Yes.
    MessageRecorder mensagens({mrYes});
    abre();
    TTable* z = dm->pTableZonasTrein;
    ASSERT_TRUE(z->Locate(QStringLiteral("PercInf;PercSup"), {90, 100}));
    w<QPushButton>("Button7")->click(); // deletes "Esforço Máximo"
    ASSERT_EQ(z->RecordCount(), 4);
    // Saves the four remaining zones as the defaults in ZonasPadrao.
    w<QPushButton>("Button6")->click();
    int linhas = 0;
    ConsultaDireta(folder, QStringLiteral("SELECT COUNT(*) FROM ZonasPadrao"), SQLITE_OPEN_READONLY,
                   [&](sqlite3_stmt* st) { linhas = sqlite3_column_int(st, 0); });
    EXPECT_EQ(linhas, 4);
    // "Recuperar Zonas Padrão" now brings the saved four.
    z->Append();
    z->FieldByName(QStringLiteral("NumeroExame"))->SetAsInteger(7);
    z->FieldByName(QStringLiteral("PercInf"))->SetAsInteger(95); // the bound is computed and the row posted
    // The row is edited again and left unposted, so the restore below meets a pending edit.
    z->Edit();
    z->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(99);
    mensagens.answer(mrYes);
    // Restoring must drop both the added row and the pending edit: four rows remain, and the
    // deleted 90-100 zone does not come back.
    w<QPushButton>("Button3")->click();
    EXPECT_EQ(z->RecordCount(), 4);
    EXPECT_FALSE(z->Locate(QStringLiteral("PercInf;PercSup"), {90, 100}));
}

// The zones follow the threshold heart rate; without a threshold their heart rates cannot be
// computed and are empty, never 0, in the grid and in the file; the threshold fills them.
TEST_F(FrmVO2ManualTest, ZoneHeartRatesWithoutTheThresholdAreEmpty)
{
    MessageRecorder mensagens;
    abre();
    TDBGridZAV* g = w<TDBGridZAV>("pDBGridZonasTrein");
    // Collects the cells of every column whose field name starts with "FC".
    const auto celulas = [&] {
        QStringList r;
        for (int k = 0; k < g->model()->rowCount(); ++k)
            for (int c = 0; c < g->ColumnCount(); ++c)
                if (g->CampoDaColuna(c) && g->CampoDaColuna(c)->FieldName().startsWith(QLatin1String("FC")))
                    r << g->model()->index(k, c).data().toString();
        return r;
    };
    // Counts stored zone rows that have either heart-rate bound; -1 means the query returned no
    // row.
    const auto gravadas = [&] {
        int n = -1;
        ConsultaDireta(folder, QStringLiteral("SELECT COUNT(*) FROM ZonasTrein WHERE NumeroExame = 7 AND (FCInf IS NOT NULL OR FCSup IS NOT NULL)"),
                       SQLITE_OPEN_READONLY, [&](sqlite3_stmt* st) { n = sqlite3_column_int(st, 0); });
        return n;
    };
    // Ten empty cells: the five zones times their two FC columns, before any threshold.
    EXPECT_EQ(celulas(), QStringList(10, QString()));
    testeDeBruce();
    // 105 is 70 % of the threshold heart rate of 150.
    EXPECT_TRUE(celulas().contains(QStringLiteral("105"))) << celulas().join(QLatin1Char(' ')).toStdString();
    marca("pRadioButtonMarcarLimiar", 3); // unmarks it
    EXPECT_EQ(celulas(), QStringList(10, QString()));
    EXPECT_FALSE(w<QLabel>("pLabelAlertaFC")->isVisible());
    w<QPushButton>("pBotaoOk")->click();
    // After OK with no threshold, no zone row in the file carries a heart rate.
    EXPECT_EQ(gravadas(), 0);
}

TEST_F(FrmVO2ManualTest, CancelOfTheClassificationDialogChangesNothing)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    const QString classe = dm->pTableVO2Resultados->FieldByName(QStringLiteral("AptidaoCardioresp"))->AsString();
    // The evaluator picks the Cooper page and cancels.
    mensagens.answer([](const MessageRecord& r) {
        if (auto* d = qobject_cast<TpFrmAptCardio*>(r.dialog))
            d->findChild<QTabWidget*>(QStringLiteral("pPageControlAptCardio"))->setCurrentIndex(0);
        return int(mrCancel);
    });
    w<QPushButton>("BitBtn1")->click();
    // After Cancel the dialog's reference and the stored source both stay 3.
    EXPECT_EQ(pFrmAptCardio->Referencia, 3);
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("AptidaoCardioresp"))->AsString(), classe);
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("FonteAptCardio"))->AsInteger(), 3);
    // With OK the Cooper class of 45.55 for a man of 30 ("Excelente" 45.0 - 49.4) and its label.
    mensagens.answer([](const MessageRecord& r) {
        if (auto* d = qobject_cast<TpFrmAptCardio*>(r.dialog))
            d->findChild<QTabWidget*>(QStringLiteral("pPageControlAptCardio"))->setCurrentIndex(0);
        return int(mrOk);
    });
    w<QPushButton>("BitBtn1")->click();
    // OK on page 0 stores source 0 and the Cooper class, and the label and the six-item combo
    // follow.
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("FonteAptCardio"))->AsInteger(), 0);
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("AptidaoCardioresp"))->AsString(), QStringLiteral("Excelente"));
    EXPECT_EQ(w<QLabel>("pLabelAptCardio")->text(), QStringLiteral("Aptidão Cardio (Cooper)"));
    EXPECT_EQ(w<TDBComboBox>("pDBComboBoxAptCardio")->count(), 6);
}

TEST_F(FrmVO2ManualTest, ZonesStayWithoutAMethodAndAMovedThresholdIsAnnounced)
{
    // The flag set before opening makes the form announce the moved threshold once and clear the
    // flag.
    dm->LimiarAlterado = true;
    MessageRecorder mensagens;
    abre();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("O Limiar Ventilatório foi alterado")));
    EXPECT_FALSE(dm->LimiarAlterado);
    ASSERT_EQ(dm->pTableZonasTrein->RecordCount(), 5);
    dm->pTableVO2Resultados->FieldByName(QStringLiteral("FormaCalcZonasTrein"))->Clear();
    // With the method cleared, recalculating keeps the five zones instead of deleting them.
    form->RecalcularZonas();
    EXPECT_EQ(dm->pTableZonasTrein->RecordCount(), 5) << "an empty method never deletes the zones";
}

TEST_F(FrmVO2ManualTest, AClassStoredInEnglishIsShownAndKeptInPortuguese)
{
    // An English class with a source of 1 is written directly, bypassing the form.
    SqlDireto(folder, QStringLiteral("UPDATE VO2Resultados SET AptidaoCardioresp = 'Good', FonteAptCardio = 1 WHERE NumeroExame = 7"));
    dm->pTableVO2Resultados->Refresh();
    MessageRecorder mensagens;
    abre();
    EXPECT_EQ(dm->pTableVO2Resultados->FieldByName(QStringLiteral("AptidaoCardioresp"))->AsString(), QStringLiteral("Boa"));
    EXPECT_EQ(w<TDBComboBox>("pDBComboBoxAptCardio")->currentText(), QStringLiteral("Boa"));
}

// Texts the form sets in code read in the user's language like those of its resource.
// In English every one-line label of the form shows its text whole, the warnings shown only at
// times included.
TEST_F(FrmVO2ManualTest, EveryLabelShowsItsWholeTextInEnglish)
{
    // Language 1 is English; it must be set before abre() so the form is built with it.
    dm->pIvDictionary->SetActiveLanguage(1);
    abre();
    for (const QLabel* rotulo : form->findChildren<QLabel*>()) {
        // Word-wrapped, empty and rich-text labels are skipped.
        if (rotulo->wordWrap() || rotulo->text().isEmpty() || rotulo->textFormat() == Qt::RichText)
            continue;
        // Each line of a multi-line label is measured on its own against the label's width.
        for (const QString& linha : rotulo->text().split(QLatin1Char('\n')))
            EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(linha), rotulo->width())
                << rotulo->objectName().toStdString() << ": " << linha.toStdString();
    }
    form.reset();
    // Destroys the form first, then sets the dictionary back to language 0 for the tests that
    // follow.
    dm->pIvDictionary->SetActiveLanguage(0);
}

TEST_F(FrmVO2ManualTest, TextsSetInCodeAreTranslated)
{
    // Switching the language also changes the format settings, so they are saved here and restored
    // at the end.
    const FormatSettings formatos = FormatSettings::Current(); // the language sets them too
    dm->pIvDictionary->SetActiveLanguage(1);
    abre();
    EXPECT_EQ(w<QLabel>("pLabelTestePista")->text(), QStringLiteral("Distance (metres)")) << "before a test is chosen";
    EXPECT_EQ(w<TdvlGraph>("pGraficoVEFC")->XAxis()->AxisLabel(), QStringLiteral("HR"));
    form.reset();
    dm->pIvDictionary->SetActiveLanguage(0);
    FormatSettings::Current() = formatos;
}

} // namespace
