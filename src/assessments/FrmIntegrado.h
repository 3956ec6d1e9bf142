#pragma once
// TpFrmIntegrado: the postural-analysis module form. Created once at start-up; the main window
// loads the evaluation's photos into it and stores them back from it.
#include <QDialog>
#include <QImage>
#include <QList>
#include <memory>

class QFrame;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace Ui {
class TpFrmIntegrado;
}

class TpFrmIntegrado : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmIntegrado(QWidget* owner = nullptr);
    ~TpFrmIntegrado() override;

    // The evaluation's photos in order (photo k is image k-1), each the size of
    // pPanelMostraImagem.
    QList<QImage> pImageList;
    // Thumbnails: pImage<k> always shows photo k.
    QLabel* pImage1;
    QLabel* pImage2;
    QLabel* pImage3;
    QLabel* pImage4;
    // The defect groups of the four views.
    QTabWidget* pPageControlDefeitos;
    QWidget* pTabSheet1;
    QWidget* pTabSheet2;
    QWidget* pTabSheet3;
    QWidget* pTabSheet4;
    QFrame* pPanelMostraImagem; // its size is the photo size
    QToolButton* pBotaoComentarios; // "Coment."
    QToolButton* pBotaoSair;        // "Sair"

    // Set when a photo is captured, imported or deleted; cleared by the main window after it
    // loads or stores the photos.
    bool FotosAlteradas = false;

public Q_SLOTS:
    // Enables the defect check boxes whose defect name is set in the current posture row and
    // shows the others disabled. The check boxes arrive with the module's own work.
    void AtualizaDefeitos();
    void pBotaoComentariosClick();
    void pBotaoSairClick();
    // The close box and Esc leave like "Sair".
    void reject() override;

private:
    std::unique_ptr<Ui::TpFrmIntegrado> ui;
};

extern TpFrmIntegrado* pFrmIntegrado;
