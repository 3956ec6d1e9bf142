#pragma once
// TpFrmFlexAngulos: the joint-angle flexibility module form. One or two angle measures per active
// joint of the open evaluation, each classified into a level of the joint's interval table for
// the person's sex. The rows are the data module's joint query, whose changes wait in its cache
// until the evaluation is saved. The main window creates the form for the module loop and frees it
// afterwards.
#include "CopiaDasLinhas.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class QStyleOptionViewItem;
class TDBGridZAV;
class TDBImage;
class TField;
class TGridClassificacao;

namespace Ui {
class TpFrmFlexAngulos;
}

class TpFrmFlexAngulos : public QDialog
{
    Q_OBJECT
public:
    explicit TpFrmFlexAngulos(QWidget* owner = nullptr);
    ~TpFrmFlexAngulos() override;

    // The grid's columns.
    enum Coluna { ColNome = 0, ColMedida1, ColClass1, ColMedida2, ColClass2 };

    TDBGridZAV* pDBGridZAVFlex;
    TGridClassificacao* pGridClassFlex;
    TDBImage* pDBJPEGImage;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoComentarios;

    int Feminino = 0;               // 1: the women's intervals classify
    bool MedidasAlteradas = false;  // a measure was classified since the form was shown
    bool AvaliacaoAlteradaAoMostrar = false;
    // The measures and levels as they were when the form was shown, in memory: another
    // workstation never shares it.
    TCopiaDasLinhas CopiaFlex;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormClose(int resultado);
    void pBotaoComentariosClick();
    void pDBGridZAVFlexColEnter();
    void pDBGridZAVFlexDrawColumnCell(QObject* sender, int linha, int coluna, QStyleOptionViewItem& opcao);
    void pDBGridZAVFlexKeyDown(QObject* sender, int& Key, Qt::KeyboardModifiers Shift);
    // The close box and Esc cancel.
    void reject() override;

public:
    // The query's handlers while the form is shown: the classification of a changed measure,
    // the level names, the refresh on every move, no rows added or removed from the grid.
    void InstalaEventosConsulta();
    void RestauraEventosConsulta();
    void ClassificarMedida(TField* Sender);
    void AtualizaArticulacao();
    // Creates the open evaluation's row of each active joint that has none.
    void CriarExamesFlex();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void changeEvent(QEvent* event) override;

private:
    void marcaNivel(const QVariant& nivel);
    int tipoDaLinha(int linha) const;
    bool guarda(int linha, const std::function<void()>& operacao);

    std::unique_ptr<Ui::TpFrmFlexAngulos> ui;
    struct Eventos;
    std::unique_ptr<Eventos> m_eventosAntes;
    bool m_abriuNiveis = false;
    int m_coluna = -1;
};

// Set only while the form exists.
extern TpFrmFlexAngulos* pFrmFlexAngulos;
