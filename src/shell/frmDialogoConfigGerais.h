#pragma once
// The settings dialog "Ambiente": the clinic's identification and logo, the language and units,
// the report and chart colours, the body composition defaults and target-weight multipliers,
// the exercise-test protocols and options, the perimeter list, the posture protocol and marker
// colours, the somatochart looks, the joints with their norms, and the ventilatory-threshold
// search zones. It edits pConfiguracao in place: the changes show at once, reach the settings
// store on OK and are undone on Cancel by reloading it. The settings tables are written as they
// are edited; a pending edit is posted on OK and cancelled otherwise, and the perimeter list
// goes back to its state at the show on Cancel.
#include "BatchMove.h"
#include "DataSet.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class TpFrmDialogoConfigGerais;
}

class QColorDialog;
class QComboBox;
class QKeyEvent;
class QFileDialog;
class QLineEdit;
class QMenu;
class QTableView;
class TDBGridZAV;
class TErro;
class TGridClassificacao;
class TRadioGroupBox;
class TShape;
class TTable;

class TpFrmDialogoConfigGerais : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmDialogoConfigGerais(QWidget* owner = nullptr);
    ~TpFrmDialogoConfigGerais() override;

    // Non-visual components: the dialogs are shown through the message service, so that tests
    // can answer them.
    QFileDialog* pOpenPictureDialog;
    QColorDialog* pColorDialog;
    QFileDialog* pOpenPictureArticulacoes;
    QFileDialog* pSavePictureDialog;
    QMenu* pPopupCorPadraoTarjas;

    // The ideal logo size in printer pixels (a logo of 6 cm by 2.4 cm).
    int AlturaIdealLogo = 0;
    int LarguraIdealLogo = 0;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormActivate();
    // The close with its modal result; false when the dialog stays open.
    bool FormClose(int ModalResult);
    void IvTranslator1AfterTranslate();

    // Page "Geral".
    void pBotaoAlterarLogotipoClinicaClick();
    void pBotaoExcluirLogoClick();
    void pComboBoxIdiomaChange();
    void pRgMedidasClick();
    void pRgPotenciaClick();

    // Pages of the body composition.
    void pComboBoxMetodoChange();
    void pEditNomeOutroMetodoComposicaoCorporalChange();
    bool pEditNomeOutroMetodoComposicaoCorporalExit();
    void pComboBoxFormulaPadraoChange();
    void pComboBoxPesoOsseoPadraoChange();
    void pComboBoxPesoResidualPadraoChange();
    void pCheckBoxSelecionaFormulaClick();
    void pRadioGroupTipoDeGraficoClick();
    void pRadioGroupFracionamentoClick();
    void pRadioGroupValorDasMedidasClick();
    bool pEditMultiplicadorExit(QLineEdit* Edit); // the six multipliers, by their tag

    // Colours and looks.
    void pShapeCorMouseDown(TShape* Shape, Qt::MouseButton Button, const QPoint& Global);
    void pShapeCorTarjasMouseDown(TShape* Shape, Qt::MouseButton Button, const QPoint& Global);
    void RecuperarCorPadrao1Click();
    void pCheckBoxCorUnicaParaTarjasClick();
    void pRadioGroupTipoImpressaoClick();
    void pRadioGroupFormaDaBarraClick();
    void pBotaoCorSimClick(int Tag); // the three "Altera Cor" buttons, tags 0 to 2
    void AplicaConfigSomatocarta(int Look);
    void pRadioGroupCartaEmEdicaoClick();
    void pCheckBoxSomatocartaClick(); // the five check boxes of the somatochart and its legend
    void pShapeSomatocartaMouseDown(TShape* Shape, Qt::MouseButton Button);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButtonFiguraClick(int Figura); // SpeedButton3 (0 Endo), 4 (1 Meso), 5 (2 Ecto)
    void SpeedButton6Click();

    // Exercise test and search zones.
    void pComboBoxErgometroChange();
    void ConfiguraGradesProtocolo();
    void AtualizaBotoesProtocolo();
    void pDBEditVerificacaoNomeChange();
    void pDBEditVerificacaoTipoChange();
    void pDBEditVerificacaoTipoVelocidadeChange();
    void DBEdit1Change();
    void pBotaoAdicionaProtocoloClick();
    void pBotaoApagaProtocoloClick();
    void pBotaoDefineProtocoloDefaultClick();
    void Button3Click();
    void pBotaoAdicionaEstagioClick();
    void pBotaoApagaEstagioClick();
    void pComboBoxFormulaVO2Change();
    void ToolbarButton971Click();
    void pRadioAptCardioClick();
    void pRadioZonasClick();
    void pRadioEstagiosClick();
    bool pMaskEditCalVEExit();

    // Perimeters, posture protocol, joints and norms.
    void InsereItemOrdenado(TDBGridZAV* Grade, int Posicao);
    bool ExcluiItemOrdenado(TDBGridZAV* Grade, bool Pergunta, const QString& Mensagem);
    void MoveItemOrdenado(TDBGridZAV* Grade, int Posicao);
    void pBotaoAdicionarPerimetrosClick();
    void pBotaoExcluirPerimetrosClick();
    void pBotaoMoverParaCimaPerimetriaClick();
    void pBotaoMoverParaBaixoPerimetriaClick();
    void pDBGridDragDrop(TDBGridZAV* Grade, QObject* Source, int X, int Y);
    void DBMemoChange(QObject* Memo);
    void ArticulacoesAfterScroll(TDataSet* DataSet);
    void pTabControlTabelasClassChange();
    void pBotaoAdicionarArticulacaoClick();
    void pBotaoExcluirArticulacaoClick();
    void Button8Click();
    void Button9Click();
    void Button6Click(); // "Incluir" picture
    void Button7Click(); // "Excluir" picture
    void Button1Click(); // "Salvar" picture
    void pGridClassificacaoErroNosLimites(TErro* Erro);
    void pGridClassificacaoCelulaValidada(const QString& Texto, int Coluna, int Linha);
    void pSpeedButtonRefClick();

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Frame and page "Geral" (frmDialogoConfigGerais.cpp).
    bool escreveEdicaoPendente();
    void mostraTituloLogo();
    void habilitaExcluirLogo();
    void preencheFormulas();
    void habilitaOutroMetodo();
    void habilitaListasDeFormulas();
    bool multiplicadorValido(const QString& texto) const;
    bool multiplicadorTecla(QLineEdit* edit, QKeyEvent* k);
    void multiplicadorMudou(QLineEdit* edit);
    // Colours and looks (frmDialogoConfigGeraisAparencia.cpp).
    void ligaCores();
    void mostraCores();
    void ligaSomatocarta();
    void ajustaFundoDosMarcadores();
    bool filtroCores(QObject* watched, QEvent* e);
    // Exercise test and zones (frmDialogoConfigGeraisEsforco.cpp).
    void ligaEsforco();
    void mostraEsforco();
    void traduzEsforco();
    void mostraZonas();
    bool zonasValidas();
    void leZonas();
    bool ehZona(const QObject* o) const;
    bool filtroEsforco(QObject* watched, QEvent* e);
    void escolheGradeDeEstagios();
    void tituloDaVelocidade();
    TDBGridZAV* gradeDeProtocolos() const;
    TDBGridZAV* gradeDeEstagios() const;
    int& protocoloPadrao() const;
    void mostraProtocoloPadrao();
    void ConfiguraTituloDoGrupo();
    // Lists (frmDialogoConfigGeraisListas.cpp).
    void ligaListas();
    void traduzListas();
    void mostraFlexibilidade();
    void fechaFlexibilidade();
    void mostraPerimetros();
    void restauraPerimetros();
    void fechaPerimetros();
    void mostraProtocoloPostural();
    bool filtroListas(QObject* watched, QEvent* e);
    QVariantList chavesSelecionadas(TDBGridZAV* grade) const;
    void marcaSelecionadas(TDBGridZAV* grade, int primeira, int quantas);
    void preencheIntervalos(bool avisa);
    void excluiArticulacoes();
    void inverteAtiva(TTable* a);
    void moveArticulacoes(int Desde);

    std::unique_ptr<Ui::TpFrmDialogoConfigGerais> ui;

    // Private state of the design, in order.
    QImage BitmapAtivo, BitmapInativo;
    bool ZonaAlterada = false;
    bool AjustandoDefeito = false;
    bool PopupDaCorDasTarjas = false;
    QString TextoAntesDeColar;
    bool ColagemPendente = false;
    bool FiltrarTeclas = false;
    int NumRegistrosPerimetros = 0;
    std::unique_ptr<TTableSnapshot> CopiaPerimetros;
    TDataSet::TDataSetNotifyEvent AfterScrollArticulacoes;

    bool m_mostrado = false;    // between FormShow and FormClose
    bool m_fechando = false;    // FormClose has begun
    bool m_preenchendo = false; // controls being filled from the configuration or the tables
    bool m_reordenando = false; // an ordered list is being rewritten
};

extern TpFrmDialogoConfigGerais* pFrmDialogoConfigGerais;
