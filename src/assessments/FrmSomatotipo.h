#pragma once
// TpFrmSomatotipo: the somatotype module form. The eight anthropometric measures of the open
// evaluation, the three components and the somatochart coordinates computed as they are typed,
// a note, and the somatochart of the person's last four evaluations with the open one moving as
// its measures change. The main window creates it only for an exam with somatotype rows and frees
// it after the module loop; while it exists the data module hands each changed measure to its
// calculator.
#include "CopiaDasLinhas.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TDBEdit;
class TDBGridZAV;
class TDBImage;
class TDBMemoImp;
class TSomatocarta;
class TSomatotipo;

namespace Ui {
class TpFrmSomatotipo;
}

class TpFrmSomatotipo : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmSomatotipo(QWidget* owner = nullptr);
    ~TpFrmSomatotipo() override;

    TSomatotipo* pSomatotipo; // owned by the form, calculating as the measures arrive
    TSomatocarta* pSomatocarta;
    QTabWidget* pPageControlSomatotipo;
    QWidget* pTabSheetMedidas;
    TDBGridZAV* pDBGridZAVSomatotipo;
    TDBEdit* pDBEditCodigoDaVariavel;
    TDBImage* pDBJPEGImage;
    TDBMemoImp* pDBMemoNotas;
    QLabel* LbKg;
    QLabel* pLabelEndomorfia;
    QLabel* pLabelMesomorfia;
    QLabel* pLabelEctomorfia;
    QLabel* pLabelCoordSomatocarta;
    QCheckBox* pCheckBoxSomaCoord;
    QCheckBox* pCheckBoxSomaLinhas;
    QCheckBox* pCheckBoxMostrarFiguras;
    QCheckBox* pCheckBoxLeg;
    QCheckBox* pCheckBoxLegCoord;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoComentarios;

    // Set by the data module when a measure changes; cleared when the form is shown.
    bool MedidasAlteradas = false;
    bool AvaliacaoAlteradaAoMostrar = false;
    TCopiaDasLinhas CopiaSomatotipo; // the rows as they were when the form was shown

    // Applies the configured look of the somatochart to a chart (0 the screen's), set by the
    // program, which keeps the configuration; unset, the chart keeps its own look.
    std::function<void(TSomatocarta* Carta, int Aparencia)> AjustarSomatocarta;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery(int resultado);
    void pBotaoComentariosClick();
    void pDBEditCodigoDaVariavelChange();
    void pDBGridZAVSomatotipoKeyPress(QObject* sender, QChar& Key);
    void pDBMemoNotasEnter();
    void pSomatotipoEndomorfiaAlterada();
    void pSomatotipoMesomorfiaAlterada();
    void pSomatotipoEctomorfiaAlterada();
    // The close box and Esc cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mostraComponentes();
    bool guarda(QObject* tabela, int linha, const std::function<void()>& operacao);
    std::unique_ptr<Ui::TpFrmSomatotipo> ui;
};

// Set only while the form exists.
extern TpFrmSomatotipo* pFrmSomatotipo;

// Hands a somatotype row's average to the calculator input its Ordem names (1 to 8; others
// feed nothing).
void EntregaMedidaAoSomatotipo(TSomatotipo* calculadora, int ordem, float media);
