// A new user on the installed database, through the main window: three evaluations of one person,
// each with its circumferences, resistance, sit-and-reach, somatotype and joint angles typed into
// the module forms the window shows, saved, closed and opened again; the charts then follow the
// person across the three.
#include "DBEdit.h"
#include "DBMemoImp.h"
#include "DigitaNaCelula.h"
#include "Estacao.h"
#include "FrmFlexibilidade.h"
#include "FrmFlexibilidadeSA.h"
#include "FrmPerimetria.h"
#include "FrmResistencia.h"
#include "FrmSomatotipo.h"
#include "MessageRecorder.h"
#include "Registry.h"
#include "Somatocarta.h"
#include "Somatotipo.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

using namespace estacao;

namespace {

class ModulosDoNovoUsuarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The installation's own rows, and nothing but one man to evaluate.
        folder = PastaInstalada(dir.path(), QStringLiteral("INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) "
                                                           "VALUES (1, 'Novo Usuario', '1985-05-20', 'Masculino');"));
        apagaSelecao();
        a = std::make_unique<Estacao>();
        // The module forms the program makes at start-up and keeps.
        pFrmPerimetria = new TpFrmPerimetria();
        pFrmResistencia = new TpFrmResistencia();
        pFrmFlexSA = new TpFrmFlexSA();
    }
    void TearDown() override
    {
        delete pFrmFlexSA;
        delete pFrmResistencia;
        delete pFrmPerimetria;
        a.reset();
        apagaSelecao();
        TDatabase::SetAliasPath(QStringLiteral("iNUSKKELVANO"), QString());
    }
    static void apagaSelecao()
    {
        TRegistry reg;
        if (reg.OpenKey(QString::fromLatin1(kSecaoPerimetria), false)) {
            reg.DeleteValue(QStringLiteral("SalvarSelecao"));
            reg.DeleteValue(QStringLiteral("SelecaoPerimetros"));
        }
    }

    // The next module form the window shows: shown, filled as the user fills it, ended with the
    // button named; what its own close makes of that is the window's answer.
    void naProximaForma(std::function<void(QDialog*)> preenche, const char* botao = "pBotaoOk")
    {
        mensagens.answer([preenche, nome = QString::fromLatin1(botao)](const MessageRecord& r) {
            QDialog* d = r.dialog;
            if (!d) {
                ADD_FAILURE() << "a message instead of a form: " << r.text.toStdString();
                return int(mrCancel);
            }
            d->show();
            QApplication::setActiveWindow(d);
            preenche(d);
            auto* b = d->findChild<QAbstractButton*>(nome);
            if (!b) {
                ADD_FAILURE() << "no button " << nome.toStdString();
                return int(mrCancel);
            }
            b->click();
            EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
            return d->result();
        });
    }
    static void digita(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    // One evaluation on a date, every one of these modules filled through the window; g sets the
    // values, which grow from one evaluation to the next. Saved and closed; its number.
    int avaliacao(const QDate& data, int g)
    {
        const int n = a->Nova();
        TpDataModule* dm = a->dm;
        // What the anamnesis records: the date, the height and the weight.
        dm->pTableExames->Edit();
        dm->pTableExames->FieldByName(QStringLiteral("Data"))->SetAsDate(data);
        dm->pTableExames->Post();
        dm->pTableComposicoes->First();
        dm->pTableComposicoes->Edit();
        dm->pTableComposicoes->FieldByName(QStringLiteral("Altura"))->SetAsFloat(178);
        dm->pTableComposicoes->FieldByName(QStringLiteral("PesoCorporal"))->SetAsFloat(80 - g);
        dm->pTableComposicoes->Post();

        // Neck in three measures, waist in one.
        naProximaForma([g](QDialog* d) {
            auto* f = qobject_cast<TpFrmPerimetria*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            ASSERT_GE(f->pDBGridZAVPerimetros->model()->rowCount(), 4);
            DigitaNaCelula(f->pDBGridZAVPerimetros, 0, 1, QStringLiteral("%1,2").arg(37 + g));
            DigitaNaCelula(f->pDBGridZAVPerimetros, 0, 2, QStringLiteral("%1,4").arg(37 + g));
            DigitaNaCelula(f->pDBGridZAVPerimetros, 0, 3, QStringLiteral("%1").arg(37 + g));
            DigitaNaCelula(f->pDBGridZAVPerimetros, 3, 1, QStringLiteral("%1").arg(92 - 2 * g));
        });
        a->janela->pMenuPerimetriaClick();

        naProximaForma([g](QDialog* d) {
            auto* f = qobject_cast<TpFrmResistencia*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            digita(f->pDBEditRepApoio, QString::number(27 + g));
            digita(f->pDBEditRepAbdominal, QStringLiteral("30"));
        });
        a->janela->pMenuResistenciaClick();

        naProximaForma([g](QDialog* d) {
            auto* f = qobject_cast<TpFrmFlexSA*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            digita(f->pDBEditAlcanceMax, QString::number(31 + g));
        });
        a->janela->pMenuFlexSAClick();

        naProximaForma([g](QDialog* d) {
            auto* f = qobject_cast<TpFrmSomatotipo*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            ASSERT_EQ(f->pDBGridZAVSomatotipo->model()->rowCount(), 8);
            const double medidas[8] = {12, 10, 9, 8, 7, 9.8, 33, 37};
            for (int i = 0; i < 8; ++i)
                DigitaNaCelula(f->pDBGridZAVSomatotipo, i, 1, QString::number(medidas[i] - (i < 4 ? g : 0)).replace('.', ','));
            f->pDBMemoNotas->setFocus();
            QTest::keyClicks(f->pDBMemoNotas, QStringLiteral("Nota %1").arg(g));
        });
        a->janela->pBotaoSomatotipoClick();

        naProximaForma([g](QDialog* d) {
            auto* f = qobject_cast<TpFrmFlexAngulos*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            DigitaNaCelula(f->pDBGridZAVFlex, 0, TpFrmFlexAngulos::ColMedida1, QString::number(150 + 10 * g));
        });
        a->janela->pMenuFlexAngulosClick();

        EXPECT_TRUE(dm->AvaliacaoAlterada);
        a->janela->pTollbarButtonSalvarClick();
        EXPECT_EQ(a->janela->Estado, 20);
        a->janela->pTollbarButtonFecharClick();
        return n;
    }

    MessageRecorder mensagens; // the forms are answered by naProximaForma; anything else fails
    TempDir dir;
    QString folder;
    std::unique_ptr<Estacao> a;
};

TEST_F(ModulosDoNovoUsuarioTest, ThreeEvaluationsFilledSavedAndReopenedMoveTheCharts)
{
    const QDate datas[] = {QDate(2023, 3, 1), QDate(2024, 3, 1), QDate(2025, 3, 1)};
    QList<int> exames;
    for (int g = 1; g <= 3; ++g)
        exames << avaliacao(datas[g - 1], g);
    EXPECT_EQ(mensagens.count(), 15) << "a module form each, and nothing else";

    // What was typed is in the file.
    const auto valor = [this](const QString& consulta) { return ValorDireto(folder, consulta); };
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE(g);
        const int n = exames[g - 1];
        // The mean is kept in single precision.
        EXPECT_NEAR(valor(QStringLiteral("SELECT Media FROM perimetrosG WHERE NumeroExame = %1 AND Ordem = 1").arg(n)).toDouble(),
                    37 + g + 0.2, 1e-4);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Media FROM perimetrosG WHERE NumeroExame = %1 AND Ordem = 4").arg(n)).toDouble(),
                         92 - 2 * g);
        EXPECT_EQ(valor(QStringLiteral("SELECT Apoio || '/' || Abdominal FROM Resistencia WHERE NumeroExame = %1").arg(n)),
                  QStringLiteral("%1/30").arg(27 + g));
        EXPECT_EQ(valor(QStringLiteral("SELECT AlcanceMax FROM FlexibilidadeSA WHERE NumeroExame = %1").arg(n)).toInt(), 31 + g);
        EXPECT_EQ(valor(QStringLiteral("SELECT Notas FROM Somatotipo WHERE NumeroExame = %1 AND Ordem = 1").arg(n)), QStringLiteral("Nota %1").arg(g));
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Somatotipo WHERE NumeroExame = %1 AND Media IS NOT NULL").arg(n)).toInt(), 8);
        EXPECT_EQ(valor(QStringLiteral("SELECT Medida1 FROM ExameFlexibilidade WHERE NumExame = %1 AND NivelClass1 IS NOT NULL "
                                       "ORDER BY (SELECT Ordem FROM Articulacoes WHERE Articulacoes.Codigo = ExameFlexibilidade.Codigo) LIMIT 1")
                            .arg(n))
                      .toInt(),
                  150 + 10 * g);
    }

    // The last one again: classified at its own age (39, "30 - 39"), as the window opens it.
    a->Abre(exames[2]);
    EXPECT_EQ(pFrmResistencia->pLabelAvaliacaoApoio->text(), QStringLiteral("Excelente")); // 30 push-ups
    EXPECT_EQ(pFrmResistencia->TagApoio, 935);
    EXPECT_EQ(pFrmResistencia->pLabelAvaliacaoAbdominal->text(), QStringLiteral("Médio")); // 30 sit-ups
    EXPECT_EQ(pFrmResistencia->TagAbdominal, 933);
    EXPECT_EQ(pFrmFlexSA->pLabelAvFlexibilidade->text(), QStringLiteral("Bom")); // 34 cm
    EXPECT_EQ(pFrmFlexSA->TagAlcance, 934);
    EXPECT_EQ(pFrmFlexSA->GridAtual, pFrmFlexSA->pGridFlexHomens);

    // The perimetry chart: the two earlier evaluations, then this one, then an empty place.
    mensagens.clear();
    naProximaForma(
        [&](QDialog* d) {
            auto* f = qobject_cast<TpFrmPerimetria*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            f->pPageControlPerimetros->setCurrentWidget(f->pTabSheetEvolucao);
            const TEvolucaoPerimetria& e = f->Evolucao();
            EXPECT_EQ(e.Anteriores, 2);
            const std::array<QString, 4> rotulos = {RotuloDaData(datas[0]), RotuloDaData(datas[1]), RotuloDaData(datas[2]), QString()};
            EXPECT_EQ(e.Rotulos, rotulos);
            for (int x = 0; x < 3; ++x) {
                EXPECT_NEAR(e.Series[0].Valor(x), 38.2 + x, 1e-4) << x;
                EXPECT_NEAR(e.Series[3].Valor(x), 90 - 2 * x, 1e-9) << x;
            }
            EXPECT_EQ(e.Series[0].Valor(3), 0);
            f->pCBPerimetro[0]->click();
            f->pCBPerimetro[3]->click();
            auto* barras = qobject_cast<QBarSeries*>(f->pChartEvolucaoPerimetria->chart()->series().value(0));
            ASSERT_NE(barras, nullptr);
            ASSERT_EQ(barras->count(), 2);
            EXPECT_NEAR(barras->barSets()[0]->at(2), 40.2, 1e-9);
            EXPECT_NEAR(barras->barSets()[1]->at(0), 90, 1e-9);
        },
        "pBotaoCancelar");
    a->janela->pMenuPerimetriaClick();

    // The somatochart: the three evaluations, the open one last and moving as a skinfold is typed.
    naProximaForma(
        [&](QDialog* d) {
            auto* f = qobject_cast<TpFrmSomatotipo*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            const TColecaoDePontos* pontos = f->pSomatocarta->Pontos();
            ASSERT_EQ(pontos->Count(), 3);
            EXPECT_EQ(pontos->PegarPonto(0).Descricao, RotuloDaData(datas[0]));
            EXPECT_EQ(pontos->PegarPonto(2).Descricao, RotuloDaData(datas[2]));
            // Thinner skinfolds each year: the points go right on the chart.
            EXPECT_LT(pontos->PegarPonto(0).X, pontos->PegarPonto(1).X);
            EXPECT_LT(pontos->PegarPonto(1).X, pontos->PegarPonto(2).X);
            const TPonto anterior = pontos->PegarPonto(1);
            const TPonto aberto = pontos->PegarPonto(2);
            DigitaNaCelula(f->pDBGridZAVSomatotipo, 0, 2, QStringLiteral("30"));
            EXPECT_NE(pontos->PegarPonto(2).X, aberto.X);
            EXPECT_EQ(pontos->PegarPonto(1).X, anterior.X);
        },
        "pBotaoCancelar");
    a->janela->pBotaoSomatotipoClick();
    EXPECT_FALSE(a->dm->AvaliacaoAlterada) << "both forms were cancelled";
    EXPECT_EQ(mensagens.count(), 2);
}

} // namespace
