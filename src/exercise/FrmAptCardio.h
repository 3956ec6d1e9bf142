#pragma once
// TpFrmAptCardio: the cardiorespiratory fitness classification, both a dialog that shows the
// four norm references with the person's class highlighted and lets the evaluator choose one,
// and the classifier that the exercise-test form feeds with the age and the VO2 values. The
// tables and the classification itself are those of CalculosVO2.
#include <QDialog>
#include <QString>
#include <memory>

#include <QStringList>
class QTableWidget;

namespace Ui {
class TpFrmAptCardio;
}

class TpFrmAptCardio : public QDialog
{
    Q_OBJECT
public:
    // Sexo 1 men; Condicionamento 0 sedentary, 1 active, 2 athlete; Referencia 0 to 3.
    TpFrmAptCardio(QWidget* owner, int Sexo, int Condicionamento, int Referencia);
    ~TpFrmAptCardio() override;

    int Sexo = 0;
    int Condicionamento = 0;
    int Referencia = -1;
    int ReferenciaAoMostrar = -1;
    QTableWidget* GridAtual = nullptr;
    int Idade = -1;
    double VO2 = -1;
    double VO2Limiar = -1;
    QString Classificacao;
    int ColunaClassificada = -1;
    int LinhaClassificada = -1;

    void AjustarReferencia(int valor);
    void AjustarIdade(int valor);
    void AjustarVO2(double valor);
    void AjustarVO2Limiar(double valor);
    // Appends the class names of the active reference, top to bottom.
    void PegarClassificacoes(QStringList& lista) const;
    QString ClassificarAptidao();
    // Back to the reference of the last showing, reclassified (what Cancel does).
    void VoltarReferencia();

public Q_SLOTS:
    void FormShow();
    void pPageControlAptCardioChange(int indice);
    void pGridAHADrawCell(QTableWidget* grade);
    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PreencherTabela(QTableWidget* grade, int referencia);
    void PreencherTabelaLA();
    void alargaParaAsTabelas();
    QTableWidget* gradeDe(int referencia) const;
    std::unique_ptr<Ui::TpFrmAptCardio> ui;
};

extern TpFrmAptCardio* pFrmAptCardio;
