#pragma once
// TpFrmVE: the ventilatory threshold of a finished exercise test of the open evaluation. It reads
// the test's stage rows, finds the search zone between two heart-rate limits, places the three
// points (start of the zone, threshold, end of the zone) on the VE-time curve or lets the user
// place them by hand, shows the results and the fitness score, and on OK stores the marks in the
// stage rows and the limits and the class in the result row, in one transaction. The main
// window creates it, shows it modally (no comments loop) and frees it.
//
// The curve is recorded once on the graph; the markers, the fitted lines and their bands are
// overlay state painted over it on every paint, so moving a point only repaints.
#include "LimiarVentilatorio.h"

#include <QDialog>
#include <QSize>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QLineEdit;
class TdvlGraph;
class Exception;

namespace Ui {
class TpFrmVE;
}

class TpFrmVE : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmVE(QWidget* owner = nullptr);
    // When the form closed with OK and the threshold was dragged, the owner's offline-test menu
    // item (pMenuTEManual) is triggered so that the offline test takes the new threshold.
    ~TpFrmVE() override;

    // The search limits of the settings for an activity class (0 sedentary, 1 active, 2 other);
    // the program connects it to its configuration. Unset: 55 and 90.
    static std::function<std::pair<int, int>(int condicionamento)> LimitesDaConfiguracao;
    // Hands the export lines to the periodization program's exchange; the program connects it.
    enum TExportacao { exExportado, exErroArquivo, exErroPrograma };
    static std::function<TExportacao(const QStringList& linhas, const QString& pasta)> Exportar;

    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;

    // The analysis.
    limiar::TAnalise Analise;
    limiar::TMarcacao Marcacao;
    limiar::TReta Reta1, Reta2;
    int Idade = 0;
    int Sexo = 0;
    int FCMaxPrevista = 0;
    int CodigoFitnessScore = -1;
    bool FitnessScoreClassificado = false;
    bool Alterado = false;
    QString DataExchangePath;
    // Rows at which each overlay is drawn; -1 when it is not.
    std::array<int, 3> MarcadorDesenhado{-1, -1, -1};
    std::array<int, 2> Reta1Desenhada{-1, -1};
    std::array<int, 2> Reta2Desenhada{-1, -1};

    int NumEstagios() const { return Analise.NumEstagios; }
    const std::array<int, 3>& Pontos() const { return Marcacao.Pontos; }
    // The text of a results cell (row and column as on the grid).
    QString Celula(int linha, int coluna) const;
    // The fourteen lines of the export file.
    QStringList LinhasDeExportacao() const;

    void FormShow();
    void PlotarVExTempo();
    void ClassificarFitnessScore();

    // The graph's mouse, in the graph's pixels.
    void pGraphVETempoMouseDown(int x, int y);
    void pGraphVETempoMouseMove(int x, int y);
    void pGraphVETempoMouseUp(int x, int y);
    void pGraphVETempoPaint();

public Q_SLOTS:
    // False when the edit's value was refused (the focus goes back to it).
    bool pEditLimitLeftExit();
    bool pEditLimitRightExit();
    void BtExportarClick();
    void reject() override;
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool LimiteExit(bool esquerdo);
    void FormClose(int resultado);
    void LimpaResultados();
    void MostraGrupo(int k);
    void MostraLimiar();
    void AtualizaOverlays();
    void Mensagem(const QString& texto, const QString& titulo, unsigned flags);
    void Instrucoes(const QString& l1, const QString& l2);
    bool LerLinhas(QVector<limiar::TLinha>& linhas);
    void ErroDoBanco(const Exception& e, QObject* tabela, int linha);

    std::unique_ptr<Ui::TpFrmVE> ui;
    bool FbMostrado = false;
    bool FbFechouComOk = false;
    bool FbValidando = false;
    QSize FEspacoDoGrafico; // the graph's space on its page
};

// Set only while the form exists.
extern TpFrmVE* pFrmVE;
