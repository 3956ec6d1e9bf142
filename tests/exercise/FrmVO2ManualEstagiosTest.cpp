// Editing and marking the stage table of the offline exercise test, as a user does it in the
// grid: the marking rules, the stage times, adding and deleting stages, the keys, the cell
// colours, the typed ventilation, and the zones' keys and pending edits.
#include "FrmVO2ManualFixture.h"

#include <QImage>

namespace {

// Each case names the button, the row's code before, the expected caption (nullptr when the press
// is accepted), the start of the message and the code after. A press on a row that already holds
// the button's own code clears it to 0. On a row holding another code the press is refused with an
// error, and the code stays.
TEST_F(FrmVO2ManualTest, MarkingRulesByButtonAndTheRowsCode)
{
    const char* const ultimo = "pRadioButtonMarcarUltimoEstagio";
    const char* const limiar = "pRadioButtonMarcarLimiar";
    const char* const recuperacao = "pRadioButtonMarcarRecuperacao";
    struct Caso
    {
        const char* botao;
        int antes;
        const char* legenda; // nullptr: accepted
        const char* inicioDoTexto;
        int depois;
    } casos[] = {
        {ultimo, 2, "Escolha incorreta do último estágio!", "Este estágio está marcado como limiar.", 2},
        {ultimo, 4, "Escolha incorreta do último estágio!", "Este estágio está marcado como recuperação.", 4},
        {ultimo, 1, nullptr, nullptr, 0},
        {ultimo, 0, nullptr, nullptr, 1},
        {limiar, 1, "Escolha incorreta do limiar!", "Este estágio está marcado como último estágio.", 1},
        {limiar, 4, "Escolha incorreta do Limiar!", "Este estágio está marcado como recuperação .", 4},
        {limiar, 2, nullptr, nullptr, 0},
        {limiar, 0, nullptr, nullptr, 2},
        {recuperacao, 1, "Escolha incorreta do último estágio!", "Este estágio está marcado como o último estágio.", 1},
        {recuperacao, 2, "Escolha incorreta do último estágio!", "Este estágio está marcado como o limiar.", 2},
        {recuperacao, 4, nullptr, nullptr, 0},
        {recuperacao, 0, nullptr, nullptr, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.botao << " on code " << c.antes);
        MessageRecorder mensagens;
        abre();
        // Stage 3's heart rate of 150 is what the recovery box shows when stage 3 is marked as
        // recovery.
        digita(3, "FC", QStringLiteral("150"));
        if (c.antes)
            marca(c.antes == 1 ? ultimo : c.antes == 2 ? limiar : recuperacao, 3);
        ASSERT_EQ(codigo(3), c.antes);
        ASSERT_EQ(mensagens.count(), 0);
        marca(c.botao, 3);
        EXPECT_EQ(codigo(3), c.depois);
        if (c.legenda) {
            ASSERT_EQ(mensagens.count(), 1);
            // Captions and messages are matched exactly as the form writes them, including their
            // capitals and spaces.
            EXPECT_EQ(mensagens.last().caption, QString::fromUtf8(c.legenda));
            EXPECT_TRUE(mensagens.last().text.startsWith(QString::fromUtf8(c.inicioDoTexto))) << mensagens.last().text.toStdString();
            EXPECT_TRUE(mensagens.last().flags & MB_ICONERROR);
        } else {
            EXPECT_EQ(mensagens.count(), 0);
        }
        // The marks follow the codes.
        EXPECT_EQ(form->NumUltimoEstagio, c.depois == 1 ? 3 : -1);
        EXPECT_EQ(form->IndiceLimiar, c.depois == 2 ? 2 : -1);
        EXPECT_EQ(bool(form->MarcaRecuperacao), c.depois == 4);
        EXPECT_EQ(w<QLineEdit>("pEdit2MinRec")->text(), c.depois == 4 ? QStringLiteral("150") : QString());
        // The form is closed, so each case starts from a freshly opened form.
        form.reset();
    }
}

// A press on a swatch of the legend chooses the button beside it, and a click in "Sel." then
// marks what that button says.
TEST_F(FrmVO2ManualTest, TheLegendsSwatchesChooseTheirButton)
{
    MessageRecorder mensagens;
    abre();
    const std::pair<const char*, const char*> casos[] = {{"Shape3", "pRadioButtonMarcarLimiar"},
                                                         {"Shape6", "pRadioButtonMarcarRecuperacao"},
                                                         {"Shape5", "pRadioButtonMarcarUltimoEstagio"}};
    for (const auto& [forma, botao] : casos) {
        QWidget* f = w<QWidget>(forma);
        QTest::mouseClick(f, Qt::LeftButton, {}, f->rect().center());
        EXPECT_TRUE(w<QRadioButton>(botao)->isChecked()) << forma;
    }
    // A click near a swatch's corner also chooses its button. Sel. on stage 2 then gives it the
    // threshold code 2.
    QTest::mouseClick(w<QWidget>("Shape3"), Qt::LeftButton, {}, QPoint(2, 2));
    clicaSel(2);
    EXPECT_EQ(codigo(2), 2);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualTest, MarkingWithoutStagesAsksForOneFirst)
{
    MessageRecorder mensagens;
    abre();
    // Answering Yes to the clearing question empties the stage table.
    mensagens.answer(mrYes);
    ASSERT_TRUE(form->LimparEstagios());
    mensagens.clear();
    // Marking is called directly, with no stages left.
    form->MarcarEstagio();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Nenhum estágio definido!"));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Crie antes um estágio para a avaliação."));
}

TEST_F(FrmVO2ManualTest, AStageTimeMustLieBetweenItsNeighbours)
{
    MessageRecorder mensagens;
    abre(); // Bruce: 03:00, 06:00, ... 21:00
    // Bounds are inclusive: stage 3 may take the 06:00 and 12:00 of its neighbours, but not 05:59
    // or 12:01. The last stage has no upper bound, and the first stage has no lower one.
    struct Caso
    {
        int estagio;
        const char* tempo;
        bool aceito;
    } casos[] = {
        {3, "06:00", true},  {3, "12:00", true}, {3, "05:59", false}, {3, "12:01", false}, {3, "09:00", true},
        {7, "40:00", true},  {7, "18:00", true}, {7, "17:59", false}, {1, "00:00", true},  {1, "06:01", false},
        {1, "03:00", true},  {4, "", true},      // an empty time is accepted, and then bounds nothing
        {5, "08:00", true},  {3, "11:00", true}, {5, "13:00", true}, {3, "13:01", true}, {2, "13:02", false},
    };
    // Cases run in order, and each accepted time changes the bounds for later cases. With stage 4
    // empty, stage 5 may take 08:00 below stage 3's 09:00, and stage 3 may then take 11:00 and
    // 13:01, because only a filled, adjacent stage bounds a time. Stage 2 at 13:02 is then refused
    // by stage 3's 13:01.
    for (const Caso& c : casos) {
        mensagens.clear();
        const QString antes = texto(c.estagio, "Tempo");
        EXPECT_EQ(tenta(c.estagio, "Tempo", QString::fromLatin1(c.tempo)), c.aceito) << c.estagio << " " << c.tempo;
        // A refused time leaves the previous text in the cell.
        EXPECT_EQ(texto(c.estagio, "Tempo"), c.aceito ? QString::fromLatin1(c.tempo) : antes);
        if (c.aceito) {
            EXPECT_EQ(mensagens.count(), 0);
        } else {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, QStringLiteral("Erro ao informar o tempo!"));
        }
    }
}

TEST_F(FrmVO2ManualTest, AHeartRateOrSpeedNeedsTheStageTimeFirst)
{
    MessageRecorder mensagens;
    abre();
    // Stage 2's time is cleared first.
    ASSERT_TRUE(tenta(2, "Tempo", QString()));
    for (const char* campo : {"FC", "Velocidade", "Elevacao"}) {
        mensagens.clear();
        EXPECT_FALSE(tenta(2, campo, QStringLiteral("5"))) << campo;
        // The heart rate cell must stay empty. For speed and elevation the cell's content is not
        // checked, only the refusal and its message.
        EXPECT_TRUE(texto(2, campo).isEmpty() || QString::fromLatin1(campo) != QLatin1String("FC")) << campo;
        ASSERT_EQ(mensagens.count(), 1) << campo;
        EXPECT_EQ(mensagens.last().text, QStringLiteral("Informe antes o tempo do estágio (mm:ss)."));
    }
    EXPECT_TRUE(texto(2, "FC").isEmpty());
    ASSERT_TRUE(tenta(2, "Tempo", QStringLiteral("06:00")));
    EXPECT_TRUE(tenta(2, "FC", QStringLiteral("125")));
    // FCs is zero-based, so stage 2's rate is at index 1.
    EXPECT_EQ(form->FCs[1], 125);
}

TEST_F(FrmVO2ManualTest, InsertingAppendsAtTheEndAndDeletingRenumbers)
{
    MessageRecorder mensagens;
    abre();
    TTabelaEstagios* t = form->TabelaEstagios();
    // Stage 2 is current, yet the new stage is appended at the end as stage 8.
    t->Locate(QStringLiteral("NumeroEstagio"), {2});
    // The window must be active for the grid to take the focus after the click.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(w<QPushButton>("pBotaoIncluirEstagio"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), grade()) << "the new stage's time is typed at once";
    EXPECT_EQ(t->NumerosDosEstagios(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(t->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger(), 8) << "the new stage is the current row";
    EXPECT_EQ(t->State(), TDataSetState::dsEdit);
    EXPECT_EQ(grade()->currentIndex().column(), coluna("Tempo"));
    EXPECT_EQ(form->NumEstagios, 8);
    // The new stage's entry in Tempos is -1 until its time is typed.
    EXPECT_EQ(form->Tempos.last(), -1);
    // 24:00 is accepted after stage 7's 21:00.
    ASSERT_TRUE(tenta(8, "Tempo", QStringLiteral("24:00")));

    // Deleting stage 2: "No" keeps it, "Yes" renumbers the rest.
    t->Locate(QStringLiteral("NumeroEstagio"), {2});
    mensagens.answer(mrNo);
    w<QPushButton>("pBotaoExcluirEstagio")->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Tem certeza de que deseja excluir o estágio '2'?"));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(t->RecordCount(), 8);
    mensagens.answer(mrYes);
    w<QPushButton>("pBotaoExcluirEstagio")->click();
    EXPECT_EQ(t->NumerosDosEstagios(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(t->FieldByName(QStringLiteral("NumeroEstagio"))->AsInteger(), 2);
    // The old stage 3 becomes stage 2. Tempos is zero-based and in minutes: index 1 holds 9, and
    // index 6 holds the new stage's 24.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Tempo"))->AsString(), QStringLiteral("09:00")) << "the old stage 3";
    EXPECT_EQ(form->NumEstagios, 7);
    EXPECT_FLOAT_EQ(form->Tempos[1], 9);
    EXPECT_FLOAT_EQ(form->Tempos[6], 24);
}

TEST_F(FrmVO2ManualTest, DeletingWithMarksAsksTheLongerQuestionAndLeavesNoMark)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    ASSERT_EQ(mensagens.count(), 0);
    TTabelaEstagios* t = form->TabelaEstagios();
    t->Locate(QStringLiteral("NumeroEstagio"), {6});
    mensagens.answer(mrYes);
    w<QPushButton>("pBotaoExcluirEstagio")->click();
    ASSERT_EQ(mensagens.count(), 1);
    // With marks present, the question warns that they will be undone. Answering Yes clears every
    // code and the results computed from them.
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Será desfeita a marcação de último estágio e estágio de limiar!\n\n"
                                                     "Tem certeza de que deseja excluir o estágio '6'?"));
    for (int e = 1; e <= 6; ++e)
        EXPECT_EQ(codigo(e), 0) << e;
    EXPECT_EQ(form->NumUltimoEstagio, -1);
    EXPECT_EQ(form->IndiceLimiar, -1);
    EXPECT_FALSE(form->MarcaUltimo || form->MarcaLimiar || form->MarcaRecuperacao);
    EXPECT_EQ(w<QLabel>("pLabelTipoVO2")->text(), QStringLiteral("VO2 não calculado"));
    EXPECT_TRUE(dm->pTableVO2Resultados->FieldByName(QStringLiteral("VO2MaxObt"))->IsNull());
    EXPECT_TRUE(dm->pTableVO2Resultados->FieldByName(QStringLiteral("FCLimiar"))->IsNull());
}

TEST_F(FrmVO2ManualTest, ANewLastStageMovesTheMarkAndTheResults)
{
    MessageRecorder mensagens;
    abre();
    testeDeBruce();
    // Stage 5 needs a heart rate before it can be marked. The maximum then comes from its 180, and
    // the duration from its 15:00.
    digita(5, "FC", QStringLiteral("180"));
    marca("pRadioButtonMarcarUltimoEstagio", 5);
    EXPECT_EQ(codigo(4), 0);
    EXPECT_EQ(codigo(5), 1);
    EXPECT_EQ(form->NumUltimoEstagio, 5);
    EXPECT_EQ(int(campo("FCMaxObt")), 180);
    EXPECT_NEAR(campo("DuracaoTeste"), 15, 1e-6);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(FrmVO2ManualTest, TypedVentilationIsCorrectedByTheFactor)
{
    // With CalVE at 1.1, a typed 30 becomes 33 and 50 becomes 55.
    ajustes.CalVE = 1.1;
    MessageRecorder mensagens;
    abre();
    // The separator comes from the current format settings, so the typed decimal is read as a
    // number.
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    digita(1, "VE", QStringLiteral("30"));
    digita(2, "VE", QStringLiteral("50"));
    digita(3, "VE", QStringLiteral("30") + sep + QStringLiteral("5"));
    TDataSet* t = form->TabelaEstagios();
    t->Locate(QStringLiteral("NumeroEstagio"), {1});
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VE"))->AsFloat(), 33);
    t->Locate(QStringLiteral("NumeroEstagio"), {2});
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VE"))->AsFloat(), 55) << "not 56";
    t->Locate(QStringLiteral("NumeroEstagio"), {3});
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VE"))->AsFloat(), 30.5) << "a decimal is kept as typed";
    // VEs holds whole numbers: the corrected 33 and 55, and 30 for the 30.5 that was kept as
    // typed.
    EXPECT_EQ(form->VEs.mid(0, 3), (QVector<int>{33, 55, 30}));
}

TEST_F(FrmVO2ManualTest, TheFirstStagesHeartRateRefreshesTheEnergyUpToTheThresholdOnly)
{
    MessageRecorder mensagens;
    abre();
    // With the threshold on stage 3, a new rate on stage 1 refreshes the energy of the stages up
    // to stage 3 only.
    testeDeBruce(); // threshold on stage 3
    digita(5, "FC", QStringLiteral("180"));
    const QString quinto = texto(5, "CalTot");
    const QString segundo = texto(2, "CalTot");
    ASSERT_FALSE(quinto.isEmpty());
    digita(1, "FC", QStringLiteral("90"));
    EXPECT_NE(texto(2, "CalTot"), segundo) << "stage 2 is refreshed";
    EXPECT_EQ(texto(5, "CalTot"), quinto) << "stage 5, past the threshold, is not";
}

TEST_F(FrmVO2ManualTest, GridKeysMarkWithSpaceAndNeverAppendARow)
{
    MessageRecorder mensagens;
    abre();
    TDBGridZAV* g = grade();
    TTabelaEstagios* t = form->TabelaEstagios();
    g->setFocus();
    // Space in the Sel. column marks the row as a click would. Here it gives stage 2 code 1.
    g->setCurrentIndex(g->model()->index(1, coluna("UltimoEstagio")));
    // Only the Sel. column refuses typing. The check on the FC column shows editing comes back
    // there.
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers) << "the Sel. column is not typed into";
    QTest::keyClick(g, Qt::Key_Space);
    EXPECT_EQ(codigo(2), 1);
    g->setCurrentIndex(g->model()->index(1, coluna("FC")));
    EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);

    t->Last();
    // On the last row, Down, Insert and Ctrl+Delete add no row, delete no row and ask nothing.
    g->setCurrentIndex(g->model()->index(6, coluna("FC")));
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(t->RecordCount(), 7);
    EXPECT_EQ(mensagens.count(), 0) << "no delete was asked";
    t->First();
    QTest::keyClick(g, Qt::Key_Down);
    // From the first row, Down still moves to the next row.
    EXPECT_EQ(t->RecNo(), 2);
}

TEST_F(FrmVO2ManualTest, CellColoursFollowTheCodes)
{
    const QColor destaque(Qt::darkBlue);
    const QColor limiar(64, 128, 128);
    struct Caso
    {
        int codigo;
        bool sel, selecionada;
        bool proprio;
        QColor fundo, fonte;
        bool circulo, emBranco;
        QColor preenchimento, contorno;
    } casos[] = {
        {1, false, false, true, Qt::red, Qt::yellow, false, false, {}, {}},
        {1, false, true, true, destaque, Qt::yellow, false, false, {}, {}},
        {1, true, false, true, Qt::red, Qt::yellow, true, false, limiar, limiar},
        {2, false, true, true, limiar, Qt::white, false, false, {}, {}},
        {2, true, false, true, limiar, Qt::white, true, false, Qt::white, Qt::white},
        {4, false, false, true, Qt::yellow, Qt::red, false, false, {}, {}},
        {4, true, false, true, Qt::yellow, Qt::red, true, false, Qt::white, Qt::black},
        {0, false, false, false, {}, {}, false, false, {}, {}},
        {0, true, false, true, {}, {}, false, true, {}, {}},
        {3, true, true, true, {}, {}, false, true, {}, {}},
    };
    // Each case gives a code, whether the cell is the Sel. column and whether the row is selected,
    // then the expected style. Code 0 outside Sel. is drawn by the grid as usual. Codes 0 and 3 in
    // Sel. are blank.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "code " << c.codigo << (c.sel ? " Sel." : "") << (c.selecionada ? " selected" : ""));
        // The style is worked out from these values alone, so it can be checked without a form.
        const auto e = TpFrmVO2Manual::EstiloDaCelula(c.codigo, c.sel, c.selecionada, destaque);
        EXPECT_EQ(e.Proprio, c.proprio);
        EXPECT_EQ(e.EmBranco, c.emBranco);
        EXPECT_EQ(e.Circulo, c.circulo);
        // Colours and bold are checked only where the form draws the cell itself and does not
        // leave it blank.
        if (c.proprio && !c.emBranco) {
            EXPECT_EQ(e.Fundo, c.fundo);
            EXPECT_EQ(e.Fonte, c.fonte);
            EXPECT_TRUE(e.Negrito);
        }
        if (c.circulo) {
            EXPECT_EQ(e.Preenchimento, c.preenchimento);
            EXPECT_EQ(e.Contorno, c.contorno);
        }
    }

    // On screen: the threshold row teal, its Sel. cell a white circle; an ordinary row's code unseen.
    MessageRecorder mensagens;
    abre();
    // The window is enlarged so that every column is on screen for the capture.
    form->resize(900, 600);
    marca("pRadioButtonMarcarLimiar", 3);
    form->TabelaEstagios()->First();
    TDBGridZAV* g = grade();
    const QImage imagem = g->viewport()->grab().toImage();
    const QRect tempo3 = g->visualRect(g->model()->index(2, coluna("Elevacao")));
    // The colour is sampled two pixels in from the corner, inside the cell, away from the grid
    // lines.
    EXPECT_EQ(imagem.pixelColor(tempo3.topLeft() + QPoint(2, 2)), limiar);
    const QRect sel3 = g->visualRect(g->model()->index(2, coluna("UltimoEstagio")));
    EXPECT_EQ(imagem.pixelColor(sel3.center()), QColor(Qt::white));
    EXPECT_EQ(imagem.pixelColor(sel3.topLeft() + QPoint(2, 2)), limiar);
    const QRect sel5 = g->visualRect(g->model()->index(4, coluna("UltimoEstagio")));
    // Stage 5 has no code, so the centre of its Sel. cell shows the grid's base colour.
    EXPECT_EQ(imagem.pixelColor(sel5.center()), g->palette().color(QPalette::Base));
}

TEST_F(FrmVO2ManualTest, ColumnWidthsFollowTheScreensDpi)
{
    MessageRecorder mensagens;
    abre();
    // At 120 dpi the widths are rescaled from their 96-dpi values, except the cycle grid's column,
    // which stays at 71.
    form->AjustarColunasAoDpi(120);
    auto largura = [this](const char* grade, int coluna) { return w<TDBGridZAV>(grade)->ColunasDefinidas().at(coluna).Largura; };
    EXPECT_EQ(largura("pDBGridProtocoloEsteira", 1), 70) << "57 wide at 96 dpi";
    EXPECT_EQ(largura("pDBGridProtocoloBicicleta", 1), 71) << "the cycle grid keeps its pixel";
    EXPECT_EQ(largura("pDBGridZonasTrein", 0), 273) << "220 wide at 96 dpi";
    EXPECT_EQ(w<TDBGridZAV>("pDBGridProtocoloEsteira")->columnWidth(1), 70);
    // A title that follows the protocol keeps the width.
    dm->pTableVO2Resultados->FieldByName(QStringLiteral("TipoVelProtocolo"))->SetAsString(QStringLiteral("mph"));
    // Yes answers the question that the ergometer change asks.
    mensagens.answer(mrYes);
    form->pComboBoxErgometroChange(0);
    EXPECT_TRUE(w<TDBGridZAV>("pDBGridProtocoloEsteira")->ColunasDefinidas().at(2).Titulo.startsWith(QStringLiteral("Vel. (")));
    EXPECT_EQ(largura("pDBGridProtocoloEsteira", 1), 70);
    EXPECT_EQ(largura("pDBGridProtocoloEsteira", 2), 86) << "the speed column, 70 wide at 96 dpi";
}

TEST_F(FrmVO2ManualTest, ZoneGridKeysNeverAppendAndAPendingDuplicateKeepsThePage)
{
    MessageRecorder mensagens;
    abre();
    QTabWidget* paginas = w<QTabWidget>("pPageControlTEManual");
    paginas->setCurrentWidget(w<QWidget>("pTabSheetPrescricao"));
    TDBGridZAV* g = w<TDBGridZAV>("pDBGridZonasTrein");
    TTable* z = dm->pTableZonasTrein;
    // Two extra zones, 100-110 and 110-120, bring the count to seven. The edit is reopened only if
    // Button4 left the row in browse state.
    for (int p : {100, 110}) {
        w<QPushButton>("Button4")->click();
        z->FieldByName(QStringLiteral("Tipo"))->SetAsString(QStringLiteral("Extra"));
        z->FieldByName(QStringLiteral("PercInf"))->SetAsInteger(p);
        if (z->State() == TDataSetState::dsBrowse)
            z->Edit();
        z->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(p + 10);
        if (z->State() != TDataSetState::dsBrowse)
            z->Post();
    }
    ASSERT_EQ(z->RecordCount(), 7);
    z->Last();
    g->setFocus();
    // Finds the PercSup column and moves to it on the seventh zone.
    for (int c = 0; c < g->ColumnCount(); ++c)
        if (g->CampoDaColuna(c)->FieldName() == QLatin1String("PercSup"))
            g->setCurrentIndex(g->model()->index(6, c));
    QTest::keyClick(g, Qt::Key_Tab);
    // Tab on the last zone's upper percentage is swallowed, so the column does not change.
    EXPECT_EQ(g->CampoDaColuna(g->currentIndex().column())->FieldName(), QStringLiteral("PercSup")) << "the tab is swallowed";
    QTest::keyClick(g, Qt::Key_Down);
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    // On the last zone, Down, Insert and Ctrl+Delete neither append nor delete, and nothing is
    // asked.
    EXPECT_EQ(z->RecordCount(), 7);
    EXPECT_EQ(mensagens.count(), 0);
    // Down and the tab on the seventh zone's upper percentage move to the next zone.
    z->SetRecNo(6);
    QTest::keyClick(g, Qt::Key_Down);
    EXPECT_EQ(z->RecNo(), 7);

    // A zone typed with the percentages of another: leaving the page is refused until corrected.
    z->First();
    z->Edit();
    z->FieldByName(QStringLiteral("PercInf"))->SetAsInteger(60);
    z->Edit();
    // 60-70 is an existing zone, so setting it throws EAbort and leaves the edit pending.
    EXPECT_THROW(z->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(70), EAbort) << "the zone 60 - 70 exists";
    ASSERT_NE(z->State(), TDataSetState::dsBrowse);
    mensagens.clear();
    paginas->setCurrentWidget(w<QWidget>("pTabSheetErgometros"));
    // While the duplicate is pending, leaving the page is refused with one message.
    EXPECT_EQ(paginas->currentWidget(), w<QWidget>("pTabSheetPrescricao"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("Existem zonas de treinamento com as mesmas características!")));
    // Corrected, the page can be left, and leaving it writes the edit.
    z->FieldByName(QStringLiteral("PercSup"))->SetAsInteger(65);
    paginas->setCurrentWidget(w<QWidget>("pTabSheetErgometros"));
    EXPECT_EQ(paginas->currentWidget(), w<QWidget>("pTabSheetErgometros"));
    EXPECT_EQ(z->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(z->Locate(QStringLiteral("PercInf;PercSup"), {60, 65}));
}

} // namespace
