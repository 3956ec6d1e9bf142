#pragma once
// TpFrmIntegrado: the postural-analysis module form. Created once at start-up; the main window
// loads the evaluation's photos into it and stores them back from it. The evaluator takes up to
// four photos with the camera or imports them, looks at each with guide lines, the
// symmetrograph grid and the zoom, and ticks the defects seen in the four views.
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QColorDialog;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TCaptura;
class TColecaoMarcadores;
class TDBCheckBox;
class TDBText;
class TMedidaImagem;
class TShape;

namespace Ui {
class TpFrmIntegrado;
}

// The guide-line and symmetrograph colours as the configuration stores them (Windows colour
// values), with the configuration's defaults.
struct TCoresDosMarcadores
{
    int CorSim = 0x00FFFF;
    int CorMarcadorHorz = 0xFF0000;
    int CorMarcadorVert = 0x008000;
};

class TpFrmIntegrado : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmIntegrado(QWidget* owner = nullptr);
    ~TpFrmIntegrado() override;

    // The evaluation's photos in order (photo k is image k-1), each the size of
    // pPanelMostraImagem.
    QList<QImage> pImageList;
    // The photos as the posture row stores them: each stored picture's bytes with the picture
    // made of them. A photo of pImageList that is one of these pictures is stored back with
    // exactly its bytes, so an untouched photo is never encoded again.
    QList<QPair<QImage, QByteArray>> FotosGravadas;
    // Thumbnails: pImage<k> always shows photo k; pShape<k> is its selection frame.
    QLabel* pImage1;
    QLabel* pImage2;
    QLabel* pImage3;
    QLabel* pImage4;
    TShape* pShape1;
    TShape* pShape2;
    TShape* pShape3;
    TShape* pShape4;
    QFrame* pPanelImagens;
    QLineEdit* pEditCapturaTeclas;
    // The defect groups of the four views.
    QTabWidget* pPageControlDefeitos;
    QWidget* pTabSheet1;
    QWidget* pTabSheet2;
    QWidget* pTabSheet3;
    QWidget* pTabSheet4;
    QFrame* pPanelMostraImagem; // its size is the photo size
    QFrame* pPanelCap;          // the camera's live picture
    QWidget* pPaintBox;         // over the photo: draws it with its lines and takes the mouse
    QToolButton* pBotaoVideo;
    QToolButton* pBotaoCongelar;
    QToolButton* pBotaoCapturar;
    QToolButton* pBotaoZoomMais;
    QToolButton* pBotaoZoomMenos;
    QToolButton* pBotaoMarcadores;
    QToolButton* pBotaoSimetrografo;
    QToolButton* pBotaoComentarios; // "Coment."
    QToolButton* pBotaoImportar;
    QToolButton* pBotaoSair;        // "Sair"
    QPushButton* pBotaoAjustarVideo;
    QAction* Proporcional1;
    QAction* Livre1;
    QAction* Fixo1;
    QAction* ImportaImagem1;
    QMenu* pPopupMenuImagens;
    QFileDialog* pOpenDialog;
    QColorDialog* pColorDialog;

    // The configured colours, asked at every show; the defaults while the program sets none.
    std::function<TCoresDosMarcadores()> CoresDosMarcadores;

    // Set when a photo is captured, imported or deleted; cleared by the main window after it
    // loads or stores the photos.
    bool FotosAlteradas = false;

    // The defect check box and label of defect d (1-16) of view g (1-4).
    TDBCheckBox* CheckBoxDefeito(int d, int g) const;
    TDBText* LabelDefeito(int d, int g) const;

    // What the form works with, for the tests and the view's painting.
    TCaptura* Captura() const { return m_captura.get(); }
    TMedidaImagem* MedidaImagem() const { return m_medida.get(); }
    TColecaoMarcadores* Marcadores() const { return m_marcadores.get(); }
    QList<QFrame*> PaineisDaGrade() const { return m_paineisGrade; }
    int FotoAtual() const { return m_atual; }
    QStringList Selecao() const { return m_selecao; }
    bool ModoVideo() const { return m_modoVideo; }

public Q_SLOTS:
    // Enables the defect check boxes whose defect name is set in the current posture row and
    // shows the others disabled, their labels olive.
    void AtualizaDefeitos();
    void pBotaoVideoClick();
    void pBotaoCongelarClick();
    void pBotaoCapturarClick();
    void pBotaoImportarClick();
    void pBotaoZoomMaisClick();
    void pBotaoZoomMenosClick();
    void pBotaoMarcadoresClick();
    void pBotaoSimetrografoClick();
    void pBotaoAjustarVideoClick();
    void pBotaoComentariosClick();
    void pBotaoSairClick();
    // A mouse press on thumbnail k (1-4).
    void pImageMouseDown(int k, Qt::KeyboardModifiers Shift);
    // A mouse press on the strip outside the thumbnails.
    void pPanelImagensMouseDown();
    // The close box and Esc leave like "Sair".
    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class TPaintBoxPostural;
    void FormShow();
    void FormClose();
    void criaDefeitos();
    void criaMarcadores();
    void liberaMarcadores();
    void botoesDoModo();
    void mostraFoto(int n);
    void limpaVista();
    void escondeMolduras();
    void marcaMolduras();
    void preencheMiniaturas();
    bool limiteDeFotos();
    void poeFoto(const QImage& foto, bool mostra);
    void teclaNaFaixa(int tecla);
    void apagaSelecionadas();
    void tamanhoDaCapturaMudou();
    void dispoePaineis();
    void voltaAoModoFoto();
    void cursoresDeZoom();
    void restauraCursores();
    void corDaGrade(const QColor& cor);
    // Markers erased, moved by `move` and drawn again in their order.
    template<typename F> void comMarcadoresApagados(F move);
    // Every marker moved through the mapping over the rectangle r.
    void moveMarcadores(const struct TRetangulo& r, int (*mapeia)(int, int, int, int));
    void paraVistaInteira(const struct TRetangulo& r);
    void paraRetangulo(const struct TRetangulo& r);
    // The view's mouse.
    void paintBoxMouseDown(QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m);
    void paintBoxMouseMove(QPoint p, Qt::MouseButtons b);
    void paintBoxMouseUp(QPoint p);
    void paintBoxPaint(class QPainter& p);
    void executaZoom();

    std::unique_ptr<Ui::TpFrmIntegrado> ui;
    std::unique_ptr<TCaptura> m_captura;
    std::unique_ptr<TMedidaImagem> m_medida;
    std::unique_ptr<TColecaoMarcadores> m_marcadores;
    QList<QFrame*> m_paineisGrade;
    int m_linhasGrade = 0;
    QImage m_trabalho; // the working bitmap photos pass through
    QActionGroup* m_grupoZoom = nullptr;
    QList<TDBCheckBox*> m_checks; // 16 per view, view by view
    QList<TDBText*> m_labels;
    int m_atual = 1;
    QStringList m_selecao;
    bool m_modoVideo = false;
    bool m_visita = false;
    // Mouse over the view.
    int m_marcadorArrastado = -1;
    bool m_zoomPressionado = false;
    bool m_zoomArrastando = false;
    bool m_proporcional = false;
    QPoint m_inicio;
    QPoint m_fim;
    QRect m_banda;
    bool m_bandaDesenhada = false;
};

extern TpFrmIntegrado* pFrmIntegrado;
