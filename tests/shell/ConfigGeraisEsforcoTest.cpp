// The settings dialog's exercise-test page: the protocols and stages of each ergometer, the
// default protocol, the VO2 formula of a protocol, deleting protocols, ramp protocols known by
// their kind in either language, and the test options, driven by the components' names over a
// real database.
#include "ConfigGeraisFixture.h"

#include "DBGridZAV.h"
#include "Formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

const QString kPergunta = QStringLiteral("Deseja deletar este protocolo e todos os seus estágios?");

class ConfigGeraisEsforcoTest : public ConfigGeraisFixture
{
protected:
    void pagina()
    {
        QApplication::setActiveWindow(form.get());
        achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar("TabSheet5"));
    }
    void ergometro(int e) { achar<QComboBox>("pComboBoxErgometro")->setCurrentIndex(e); }
    TDBGridZAV* protocolos() const
    {
        return achar<TDBGridZAV>(achar<QComboBox>("pComboBoxErgometro")->currentIndex() == 1 ? "pDBGridNomesProtocolosBicicleta"
                                                                                             : "pDBGridNomesProtocolosEsteira");
    }
    // Makes the protocol of that name the current one, as a click on its row does.
    void escolhe(const QString& nome)
    {
        TDBGridZAV* g = protocolos();
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            if (g->model()->index(r, 0).data().toString() == nome) {
                g->setCurrentIndex(g->model()->index(r, 0));
                return;
            }
        }
        ADD_FAILURE() << "no protocol " << nome.toStdString();
    }
    // The stage grid that is shown.
    QString gradeDeEstagios() const
    {
        QStringList visiveis;
        for (const char* n : {"pDBGridProtocoloEsteira", "pDBGridProtocoloEsteiraRampa", "pDBGridProtocoloBicicleta",
                              "pDBGridProtocoloBicicletaRampa"})
            if (!achar<QWidget>(n)->isHidden())
                visiveis << QString::fromLatin1(n);
        return visiveis.join(QLatin1Char(','));
    }
    // Types into a cell of a grid as its editor does, then leaves the grid.
    static void celula(TDBGridZAV* g, int linha, int coluna, const QString& texto)
    {
        g->setFocus();
        EXPECT_TRUE(g->model()->setData(g->model()->index(linha, coluna), texto, Qt::EditRole));
    }
    void saiDaGrade() { achar<QWidget>("pComboBoxErgometro")->setFocus(); }
    int contagem(const QString& sql) const { return linhas(QStringLiteral("SELECT COUNT(*) FROM ") + sql).value(0).toInt(); }
};

// Each ergometer shows its own protocol grid, the stage grid of its current protocol's kind, its
// caption and its default protocol.
TEST_F(ConfigGeraisEsforcoTest, EachErgometerShowsItsOwnProtocols)
{
    MessageRecorder m;
    const struct
    {
        int ergometro;
        const char* gradeVisivel;
        const char* gradeOculta;
        QString titulo;
        QString padrao;
        const char* estagios;
        const char* ergometroGuardado;
    } casos[] = {
        {1, "pDBGridNomesProtocolosBicicleta", "pDBGridNomesProtocolosEsteira", QStringLiteral("Protocolos Disponíveis (Cicloergômetro)"),
         QStringLiteral("Astrand"), "pDBGridProtocoloBicicleta", "Bicicleta"},
        {0, "pDBGridNomesProtocolosEsteira", "pDBGridNomesProtocolosBicicleta", QStringLiteral("Protocolos Disponíveis (Esteira Rolante)"),
         QStringLiteral("ACSM - Treadmill"), "pDBGridProtocoloEsteira", "Esteira"},
    };
    abre();
    pagina();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ergometro);
        ergometro(c.ergometro);
        EXPECT_EQ(pConfiguracao->TipoErgometro, c.ergometro);
        EXPECT_FALSE(achar<QWidget>(c.gradeVisivel)->isHidden());
        EXPECT_TRUE(achar<QWidget>(c.gradeOculta)->isHidden());
        EXPECT_EQ(achar<QGroupBox>("pGroupBoxTabelaNomesProtocolos")->title(), c.titulo);
        EXPECT_EQ(achar<QLineEdit>("pEditProtocoloPadrao")->text(), c.padrao);
        EXPECT_EQ(gradeDeEstagios(), QString::fromLatin1(c.estagios));
        EXPECT_EQ(protocolos()->model()->rowCount(),
                  contagem(QStringLiteral("ProtocolosTE WHERE Ergometro = '%1'").arg(QLatin1String(c.ergometroGuardado))));
        // Down on the last row makes no new protocol.
        TDBGridZAV* g = protocolos();
        const int n = g->model()->rowCount();
        g->setCurrentIndex(g->model()->index(n - 1, 0));
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(g->model()->rowCount(), n);
        EXPECT_EQ(pDataModule->pTableProtocolosVO2->State(), TDataSetState::dsBrowse);
    }
    cancela();
    EXPECT_TRUE(m.records().isEmpty());
}

// A protocol made from nothing on each ergometer: named, given two stages in order, its VO2
// formula chosen, marked as the default; the rows are written as they are posted, the default
// with OK.
TEST_F(ConfigGeraisEsforcoTest, AProtocolAndItsStagesAreEditedOnEitherErgometer)
{
    const struct
    {
        int ergometro;
        const char* palavra;
        const char* estagios;
        QStringList valores; // time, speed or load, and grade when the grid has one, of two stages
        int formula;
        QString formulaGuardada;
    } casos[] = {
        {0, "Esteira", "pDBGridProtocoloEsteira", {QStringLiteral("02:00"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("04:00"), QStringLiteral("4"), QStringLiteral("2")},
         6, QStringLiteral("6")},
        {1, "Bicicleta", "pDBGridProtocoloBicicleta", {QStringLiteral("01:00"), QStringLiteral("50"), QStringLiteral("03:00"), QStringLiteral("100")},
         8, QString()},
    };
    MessageRecorder m;
    abre();
    pagina();
    QList<int> numeros;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palavra);
        ergometro(c.ergometro);
        clica("pBotaoAdicionaProtocolo");
        TTable* p = pDataModule->pTableProtocolosVO2;
        ASSERT_EQ(p->State(), TDataSetState::dsInsert);
        EXPECT_FALSE(achar<QWidget>("pBotaoApagaEstagio")->isEnabled());
        TDBGridZAV* g = protocolos();
        celula(g, g->currentIndex().row(), 0, QStringLiteral("Meu %1").arg(QLatin1String(c.palavra)));
        saiDaGrade();
        ASSERT_EQ(p->State(), TDataSetState::dsBrowse);
        const int numero = p->FieldByName(QStringLiteral("Numero"))->AsInteger();
        numeros << numero;
        EXPECT_EQ(linhas(QStringLiteral("SELECT Ergometro, Tipo FROM ProtocolosTE WHERE Numero = %1").arg(numero)),
                  QStringList{QStringLiteral("%1|Máximo").arg(QLatin1String(c.palavra))});
        EXPECT_EQ(gradeDeEstagios(), QString::fromLatin1(c.estagios));
        // Two stages, each written when the grid is left.
        for (int s = 0; s < 2; ++s) {
            clica("pBotaoAdicionaEstagio");
            auto* e = achar<TDBGridZAV>(c.estagios);
            const int linha = e->currentIndex().row();
            const int colunas = int(c.valores.size()) / 2;
            for (int k = 0; k < colunas; ++k)
                celula(e, linha, k, c.valores[colunas * s + k]);
            saiDaGrade();
        }
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = %1").arg(numero)), 2);
        EXPECT_TRUE(achar<QWidget>("pBotaoApagaEstagio")->isEnabled());
        // The VO2 formula is written at once; the last item is "by the protocol's name".
        achar<QComboBox>("pComboBoxFormulaVO2")->setCurrentIndex(c.formula);
        EXPECT_EQ(linhas(QStringLiteral("SELECT FormulaVO2 FROM ProtocolosTE WHERE Numero = %1").arg(numero)), QStringList{c.formulaGuardada});
        clica("pBotaoDefineProtocoloDefault");
        EXPECT_EQ(achar<QLineEdit>("pEditProtocoloPadrao")->text(), QStringLiteral("Meu %1").arg(QLatin1String(c.palavra)));
        // The last stage deleted, without a question.
        clica("pBotaoApagaEstagio");
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = %1").arg(numero)), 1);
    }
    for (const auto& r : m.records())
        ADD_FAILURE() << "message: " << r.text.toStdString();
    ok();
    reinicia();
    EXPECT_EQ(pConfiguracao->NumProtocoloAtivoEsteira, numeros[0]);
    EXPECT_EQ(pConfiguracao->NumProtocoloAtivoBicicleta, numeros[1]);
    EXPECT_EQ(pConfiguracao->TipoErgometro, 1);
}

// A stage the rules refuse (a time out of order, a grade left empty) gets its message; leaving
// the grid keeps the user there, writes nothing, and the base stays open.
TEST_F(ConfigGeraisEsforcoTest, ARefusedStageKeepsTheUserInTheGrid)
{
    const struct
    {
        const char* caso;
        QString tempo, elevacao;
    } casos[] = {
        {"a time before the last stage's", QStringLiteral("00:30"), QStringLiteral("1")},
        {"no grade", QStringLiteral("99:00"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        MessageRecorder m;
        abre();
        pagina();
        ergometro(0);
        escolhe(QStringLiteral("Balke"));
        const int antes = contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4"));
        clica("pBotaoAdicionaEstagio");
        auto* e = achar<TDBGridZAV>("pDBGridProtocoloEsteira");
        celula(e, e->currentIndex().row(), 0, c.tempo);
        celula(e, e->currentIndex().row(), 1, QStringLiteral("3"));
        if (!c.elevacao.isEmpty())
            celula(e, e->currentIndex().row(), 2, c.elevacao);
        saiDaGrade();
        QApplication::processEvents();
        ASSERT_GE(m.count(), 1);
        for (const auto& r : m.records())
            EXPECT_TRUE(r.dialogName.isEmpty()) << "no report of a damaged base: " << r.dialogName.toStdString();
        EXPECT_TRUE(pDataModule->pDatabaseKelvano->Connected());
        EXPECT_TRUE(e->hasFocus() || e->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4")), antes);
        cancela();
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4")), antes);
        form.reset();
    }
}

// Enter in a cell editor, typed as a user types it after "Adicionar ...": the text typed reaches
// the field and the row is written, with no message and no button of the dialog pressed.
TEST_F(ConfigGeraisEsforcoTest, EnterInACellEditorWritesWhatWasTyped)
{
    const struct
    {
        const char* botao;
        const char* grade; // "" the protocol grid of the ergometer
        QStringList celulas; // typed one after another, Tab between them, Enter after the last
        QString consulta;
        QStringList guardado;
    } casos[] = {
        {"pBotaoAdicionaProtocolo", "", {QStringLiteral("Teste Enter")},
         QStringLiteral("SELECT Nome, Tipo FROM ProtocolosTE WHERE Nome = 'Teste Enter'"), {QStringLiteral("Teste Enter|Máximo")}},
        {"pBotaoAdicionaEstagio", "pDBGridProtocoloEsteira", {QStringLiteral("99:00"), QStringLiteral("7"), QStringLiteral("5")},
         QStringLiteral("SELECT Tempo, Velocidade, Elevacao FROM EstagiosTE WHERE NumeroProtocolo = 4 AND Tempo = '99:00'"),
         {QStringLiteral("99:00|7.0|5.0")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        MessageRecorder m;
        abre();
        pagina();
        ergometro(0);
        escolhe(QStringLiteral("Balke"));
        auto* botao = achar<QAbstractButton>(c.botao);
        QTest::mouseClick(botao, Qt::LeftButton);
        TDBGridZAV* g = *c.grade ? achar<TDBGridZAV>(c.grade) : protocolos();
        ASSERT_EQ(g->DataSource()->DataSet()->State(), TDataSetState::dsInsert);
        const QModelIndex celula = g->currentIndex();
        // A double click as the window system sends it: a click, then the second press.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
        for (int k = 0; k < c.celulas.size(); ++k) {
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor)) << "cell " << k;
            QTest::keyClicks(editor, c.celulas[k]);
            QTest::keyClick(editor, k + 1 < c.celulas.size() ? Qt::Key_Tab : Qt::Key_Return);
            QApplication::processEvents();
        }
        for (const auto& r : m.records())
            ADD_FAILURE() << "message: " << r.text.toStdString();
        EXPECT_EQ(g->DataSource()->DataSet()->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(linhas(c.consulta), c.guardado);
        EXPECT_TRUE(aberto());
        cancela();
        form.reset();
    }
}

// "Deletar protocolo" on a stored protocol whose row is being edited deletes it with its stages,
// as the question says, in one step: when another workstation changed it meanwhile, nothing goes.
TEST_F(ConfigGeraisEsforcoTest, DeletingAProtocolBeingEditedDeletesItWithItsStages)
{
    abre();
    pagina();
    ergometro(0);
    escolhe(QStringLiteral("Balke"));
    TTable* p = pDataModule->pTableProtocolosVO2;
    const int estagios = contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4"));
    ASSERT_GT(estagios, 0);
    {
        // Another workstation changed it after it was read here.
        celula(protocolos(), protocolos()->currentIndex().row(), 0, QStringLiteral("Balke editado"));
        ASSERT_EQ(p->State(), TDataSetState::dsEdit);
        SqlDireto(folder, QStringLiteral("UPDATE ProtocolosTE SET FormulaVO2 = 9 WHERE Numero = 4"));
        MessageRecorder m({mrYes});
        clica("pBotaoApagaProtocolo");
        ASSERT_GE(m.count(), 2);
        EXPECT_EQ(m.records()[0].text, kPergunta);
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 4")), 1);
        EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4")), estagios);
    }
    {
        MessageRecorder m({mrNo});
        escolhe(QStringLiteral("Balke"));
        celula(protocolos(), protocolos()->currentIndex().row(), 0, QStringLiteral("Balke editado"));
        clica("pBotaoApagaProtocolo");
        EXPECT_EQ(m.count(), 1);
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 4")), 1);
    }
    MessageRecorder m({mrYes});
    ASSERT_EQ(p->State(), TDataSetState::dsEdit);
    clica("pBotaoApagaProtocolo");
    ASSERT_EQ(m.count(), 1) << "asked once, and the default protocol stays";
    EXPECT_EQ(m.last().text, kPergunta);
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 4")), 0);
    EXPECT_EQ(contagem(QStringLiteral("EstagiosTE WHERE NumeroProtocolo = 4")), 0);
    EXPECT_EQ(p->State(), TDataSetState::dsBrowse);
    cancela();
    EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Numero = 4")), 0) << "written at once";
}

// A new row never written goes with no trace; deleting the default protocol makes the current row
// the default and says so; deleting the last one says there is none.
TEST_F(ConfigGeraisEsforcoTest, DeletingProtocolsMovesTheDefault)
{
    abre();
    pagina();
    ergometro(1);
    const int antes = contagem(QStringLiteral("ProtocolosTE"));
    {
        MessageRecorder m({mrYes});
        clica("pBotaoAdicionaProtocolo");
        clica("pBotaoApagaProtocolo");
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text, kPergunta);
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE")), antes);
    }
    {
        MessageRecorder m({mrYes, mrOk});
        escolhe(QStringLiteral("Astrand"));
        ASSERT_EQ(achar<QLineEdit>("pEditProtocoloPadrao")->text(), QStringLiteral("Astrand"));
        clica("pBotaoApagaProtocolo");
        ASSERT_EQ(m.count(), 2);
        const QString novo = pDataModule->pTableProtocolosVO2->FieldByName(QStringLiteral("Nome"))->AsString();
        EXPECT_EQ(m.last().text, QStringLiteral("O novo Protocolo Ativo é %1.").arg(novo));
        EXPECT_EQ(achar<QLineEdit>("pEditProtocoloPadrao")->text(), novo);
        EXPECT_EQ(pConfiguracao->NumProtocoloAtivoBicicleta, pDataModule->pTableProtocolosVO2->FieldByName(QStringLiteral("Numero"))->AsInteger());
    }
    {
        MessageRecorder m({mrYes, mrOk});
        clica("pBotaoApagaProtocolo");
        ASSERT_EQ(m.count(), 2);
        EXPECT_EQ(m.last().text, QStringLiteral("Não há nenhum Protocolo Ativo no momento!"));
        EXPECT_EQ(pConfiguracao->NumProtocoloAtivoBicicleta, -1);
        EXPECT_TRUE(achar<QLineEdit>("pEditProtocoloPadrao")->text().isEmpty());
        for (const char* b : {"pBotaoApagaProtocolo", "pBotaoDefineProtocoloDefault", "pBotaoAdicionaEstagio", "pBotaoApagaEstagio"})
            EXPECT_FALSE(achar<QWidget>(b)->isEnabled()) << b;
    }
    {
        // The factory protocols of the cycle ergometer come back; the treadmill's are untouched.
        const QStringList esteira = linhas(QStringLiteral("SELECT Numero, Nome FROM ProtocolosTE WHERE Ergometro = 'Esteira' ORDER BY Numero"));
        MessageRecorder m({mrYes});
        clica("Button3");
        ASSERT_EQ(m.count(), 1);
        EXPECT_EQ(m.last().text, QStringLiteral("Deseja realmente restaurar a configuração de fábrica\npara os protocolos de Bicicleta?"));
        EXPECT_EQ(contagem(QStringLiteral("ProtocolosTE WHERE Ergometro = 'Bicicleta'")), 2);
        EXPECT_EQ(linhas(QStringLiteral("SELECT Numero, Nome FROM ProtocolosTE WHERE Ergometro = 'Esteira' ORDER BY Numero")), esteira);
        EXPECT_EQ(achar<QLineEdit>("pEditProtocoloPadrao")->text(), QStringLiteral("Astrand"));
    }
    cancela();
}

// A ramp protocol is known by its kind whether the word was stored in Portuguese or in English,
// whatever the language of the day: the ramp grid, its speed title and a single stage.
TEST_F(ConfigGeraisEsforcoTest, RampProtocolsAreKnownByTheirKindInEitherLanguage)
{
    SqlDireto(folder, QStringLiteral(
                          "INSERT INTO ProtocolosTE (Nome, Numero, Ergometro, Tipo, Tipo_Velocidade) VALUES ('Rampa PT', 50, 'Esteira', 'Rampa', 'km/h');"
                          "INSERT INTO ProtocolosTE (Nome, Numero, Ergometro, Tipo, Tipo_Velocidade) VALUES ('Ramp EN', 51, 'Esteira', 'Ramp', 'mph');"
                          "INSERT INTO EstagiosTE (NumeroProtocolo, NumeroEstagio, Tempo, Velocidade, Elevacao, TempoRampaProva) "
                          "VALUES (50, 1, '00:30', 3, 1, '10:00');"
                          "INSERT INTO EstagiosTE (NumeroProtocolo, NumeroEstagio, Tempo, Velocidade, Elevacao, TempoRampaProva) "
                          "VALUES (51, 1, '00:30', 3, 1, '10:00');"));
    const struct
    {
        int idioma;
        const char* nome;
        QString titulo;
    } casos[] = {
        {0, "Rampa PT", QStringLiteral("Vel Ini (km/h)")},
        {0, "Ramp EN", QStringLiteral("Vel Ini (mph)")},
        {1, "Rampa PT", QStringLiteral("Init Speed (km/h)")},
        {1, "Ramp EN", QStringLiteral("Init Speed (mph)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.idioma ? " in English" : " in Portuguese"));
        pConfiguracao->Idioma = c.idioma;
        pConfiguracao->Salvar();
        MessageRecorder m;
        abre();
        pagina();
        ergometro(0);
        escolhe(QString::fromLatin1(c.nome));
        EXPECT_EQ(gradeDeEstagios(), QStringLiteral("pDBGridProtocoloEsteiraRampa"));
        EXPECT_EQ(achar<TDBGridZAV>("pDBGridProtocoloEsteiraRampa")->model()->headerData(0, Qt::Horizontal).toString(), c.titulo);
        EXPECT_FALSE(achar<QWidget>("pBotaoAdicionaEstagio")->isEnabled()) << "a ramp has one stage";
        EXPECT_TRUE(achar<QWidget>("pBotaoApagaEstagio")->isEnabled());
        escolhe(QStringLiteral("Balke"));
        EXPECT_EQ(gradeDeEstagios(), QStringLiteral("pDBGridProtocoloEsteira"));
        EXPECT_TRUE(achar<QWidget>("pBotaoAdicionaEstagio")->isEnabled());
        cancela();
        EXPECT_TRUE(m.records().isEmpty());
    }
}

// Drawing the page changes nothing: the commands and the default protocol stay as they are set,
// whatever the rows drawn.
TEST_F(ConfigGeraisEsforcoTest, PaintingThePageChangesNothing)
{
    MessageRecorder m;
    abre();
    pagina();
    ergometro(1);
    escolhe(QStringLiteral("Astrand"));
    // Set from elsewhere while the page is shown.
    pConfiguracao->NumProtocoloAtivoBicicleta = 99;
    for (const char* b : {"pBotaoApagaEstagio", "pBotaoApagaProtocolo"})
        achar<QWidget>(b)->setEnabled(false);
    for (const char* g : {"pDBGridNomesProtocolosBicicleta", "pDBGridProtocoloBicicleta"})
        achar<QWidget>(g)->grab();
    form->grab();
    EXPECT_EQ(pConfiguracao->NumProtocoloAtivoBicicleta, 99);
    for (const char* b : {"pBotaoApagaEstagio", "pBotaoApagaProtocolo"})
        EXPECT_FALSE(achar<QWidget>(b)->isEnabled()) << b;
    cancela();
}

// The test options: the radio buttons, the calibration and the search zones.
TEST_F(ConfigGeraisEsforcoTest, TestOptionsTakeTheirValues)
{
    MessageRecorder m;
    abre();
    pagina();
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    auto* cal = achar<QLineEdit>("pMaskEditCalVE");
    const bool avisoAntes = pConfiguracao->MsgCorrecaoVE;
    // 1.00 leaves the correction warning as it was; 1.05 turns it on.
    for (const auto& [texto, valor, aviso] : {std::tuple{"100", 1.0, avisoAntes}, std::tuple{"105", 1.05, true}}) {
        SCOPED_TRACE(texto);
        cal->setFocus();
        cal->selectAll();
        QTest::keyClicks(cal, QString::fromLatin1(texto));
        EXPECT_EQ(cal->text(), QStringLiteral("%1%2%3").arg(QChar(texto[0]), sep, QString::fromLatin1(texto + 1)));
        sai(cal);
        EXPECT_DOUBLE_EQ(pConfiguracao->CalVE, valor);
        EXPECT_EQ(pConfiguracao->MsgCorrecaoVE, aviso);
    }
    clica("pRadioFCMaxima");
    EXPECT_EQ(pConfiguracao->FormaDetZonaTrein, 0);
    clica("pRadioEstagiosRegistrados");
    EXPECT_EQ(pConfiguracao->VerEstagios, 1);

    achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar("TabSheet11"));
    auto* zona = achar<QLineEdit>("pEdAthletRight");
    zona->setFocus();
    zona->clear();
    QTest::keyClicks(zona, QStringLiteral("9a-5+"));
    EXPECT_EQ(zona->text(), QStringLiteral("95"));
    sai(zona);
    ok();
    EXPECT_TRUE(m.records().isEmpty());
    reinicia();
    EXPECT_EQ(pConfiguracao->AthletRight, 95);
    EXPECT_DOUBLE_EQ(pConfiguracao->CalVE, 1.05);
    EXPECT_EQ(pConfiguracao->VerEstagios, 1);
}

// A calibration below 1 corrects the ventilation as one above 1 does: the correction warning
// comes on.
TEST_F(ConfigGeraisEsforcoTest, ACalibrationBelowOneTurnsTheCorrectionWarningOn)
{
    pConfiguracao->MsgCorrecaoVE = false;
    MessageRecorder m;
    abre();
    pagina();
    auto* cal = achar<QLineEdit>("pMaskEditCalVE");
    cal->setFocus();
    cal->selectAll();
    QTest::keyClicks(cal, QStringLiteral("095"));
    sai(cal);
    EXPECT_DOUBLE_EQ(pConfiguracao->CalVE, 0.95);
    EXPECT_TRUE(pConfiguracao->MsgCorrecaoVE);
    cancela();
    EXPECT_TRUE(m.records().isEmpty());
}

// A search zone takes what a paste brings as it takes what is typed: digits only. A paste
// with anything else leaves the box as it was, by keys, by its menu and by the middle button.
TEST_F(ConfigGeraisEsforcoTest, ASearchZoneRefusesAPasteItWouldRefuseTyped)
{
    MessageRecorder m;
    abre();
    achar<QTabWidget>("pPageControlConfig")->setCurrentWidget(achar("TabSheet11"));
    auto* zona = achar<QLineEdit>("pEdSedentaryLeft");
    const struct
    {
        const char* colado;
        const char* fica;
    } casos[] = {{"-20", "55"}, {"2a", "55"}, {"1.5", "55"}, {" 7", "55"}, {"20", "20"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado);
        zona->setText(QStringLiteral("55"));
        zona->setFocus();
        zona->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(c.colado));
        QTest::keyClick(zona, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(zona->text(), QString::fromLatin1(c.fica));
        // The menu's Paste, as the edit's own slot.
        zona->selectAll();
        zona->paste();
        EXPECT_EQ(zona->text(), QString::fromLatin1(c.fica));
    }
    zona->setText(QStringLiteral("55"));
    zona->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("-20"));
    zona->paste();
    sai(zona);
    ok();
    EXPECT_TRUE(m.records().isEmpty());
    reinicia();
    EXPECT_EQ(pConfiguracao->SedentaryLeft, 55);
}

// The formula pages open on the page of the formula chosen for the protocol; the correction
// factors come back only when the user changed them.
TEST_F(ConfigGeraisEsforcoTest, TheFormulaPagesOpenOnTheChosenFormulaAndGiveTheFactorsBack)
{
    pConfiguracao->FatorCorrecao1 = 1.23456f;
    pConfiguracao->FatorCorrecao2 = 0.0f;
    pConfiguracao->Salvar();
    abre();
    pagina();
    ergometro(0);
    escolhe(QStringLiteral("Balke"));
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    const struct
    {
        int formula;
        int pagina; // 1 to 5
        bool voltar, avancar;
    } casos[] = {{0, 1, false, true}, {3, 2, true, true}, {4, 3, true, true}, {5, 4, true, true}, {6, 4, true, true}, {7, 5, true, false}, {8, 1, false, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        achar<QComboBox>("pComboBoxFormulaVO2")->setCurrentIndex(c.formula);
        MessageRecorder m;
        m.answer([&](const MessageRecord& r) {
            EXPECT_EQ(r.dialogName, QStringLiteral("TpFrmInfoFormulasVO2"));
            auto* f = r.dialog;
            EXPECT_EQ(f->findChild<QStackedWidget*>(QStringLiteral("pNotebookFormulasVO2"))->currentIndex(), c.pagina - 1);
            EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("pSpeedButtonVoltar"))->isEnabled(), c.voltar);
            EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("pSpeedButtonAvancar"))->isEnabled(), c.avancar);
            EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("pEditFator1ACSM"))->text(), QStringLiteral("1") + sep + QStringLiteral("235"));
            return int(mrOk);
        });
        clica("ToolbarButton971");
        EXPECT_EQ(m.count(), 1);
        EXPECT_FLOAT_EQ(pConfiguracao->FatorCorrecao1, 1.23456f) << "untouched factors stay as they were";
    }
    // Paging forward to the last page and back to the first.
    MessageRecorder m;
    m.answer([&](const MessageRecord& r) {
        auto* f = r.dialog;
        auto* paginas = f->findChild<QStackedWidget*>(QStringLiteral("pNotebookFormulasVO2"));
        auto* avancar = f->findChild<QAbstractButton*>(QStringLiteral("pSpeedButtonAvancar"));
        auto* voltar = f->findChild<QAbstractButton*>(QStringLiteral("pSpeedButtonVoltar"));
        for (int i = 0; i < 4; ++i)
            avancar->click();
        EXPECT_EQ(paginas->currentIndex(), 4);
        EXPECT_FALSE(avancar->isEnabled());
        EXPECT_TRUE(voltar->isEnabled());
        for (int i = 0; i < 4; ++i)
            voltar->click();
        EXPECT_EQ(paginas->currentIndex(), 0);
        EXPECT_FALSE(voltar->isEnabled());
        // A negative second factor can be typed; letters cannot.
        auto* f2 = f->findChild<QLineEdit*>(QStringLiteral("pEditFator2ACSM"));
        f2->clear();
        QTest::keyClicks(f2, QStringLiteral("-2a"));
        f2->insert(QString(sep) + QStringLiteral("5"));
        EXPECT_EQ(f2->text(), QStringLiteral("-2") + sep + QStringLiteral("5"));
        // Nor pasted.
        QApplication::clipboard()->setText(QStringLiteral("7b"));
        f2->paste();
        EXPECT_EQ(f2->text(), QStringLiteral("-2") + sep + QStringLiteral("5"));
        return int(mrOk);
    });
    achar<QComboBox>("pComboBoxFormulaVO2")->setCurrentIndex(0);
    clica("ToolbarButton971");
    EXPECT_FLOAT_EQ(pConfiguracao->FatorCorrecao2, -2.5f);
    EXPECT_FLOAT_EQ(pConfiguracao->FatorCorrecao1, 1.235f);
    cancela();
    EXPECT_FLOAT_EQ(pConfiguracao->FatorCorrecao2, 0.0f) << "Cancel drops them with the rest";
}

} // namespace
