#pragma once
// What the muscular-resistance and the sit-and-reach forms share: one row of the open
// evaluation edited through data-aware edits, each result classified in a fixed norm grid of
// age bands by classes, the classified cell published as a tag, and the same show, edit and
// close behaviour (OK posts, Cancel discards, the comments button asks about pending changes).
#include "DataModuleKelvanu.h"
#include "NormasPorIdade.h"

#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
class TDBEdit;

class TFrmNormaPorIdade : public QDialog
{
    Q_OBJECT
public:
    // The data module's ClassificaPorIdade, bound at construction.
    TpDataModule::TClassificaPorIdade Classificador;
    // The sex text for which the grids were last laid out; empty until the first layout.
    QString SexoTabelas;
    bool AvaliacaoAlteradaAoMostrar = false;
    bool bAlterado = false; // an edit changed since the form was shown

    // Rows 0 to 5 by columns 0 to 6, as the printed tables and the tags count them.
    static constexpr int kLinhas = 6;
    static constexpr int kColunas = 7;

    // Cancels the form's pending edit and closes it (the close box and Esc).
    void reject() override;

protected:
    // unidade and tabelaDoErro name the form and its table in a database error report.
    TFrmNormaPorIdade(QWidget* owner, const QString& unidade);

    // Called by the subclass after its layout is built: the edits of the row, and the data
    // module's table and data source they edit.
    void LigaEdicoes(const QList<TDBEdit*>& edicoes);
    // The row the form edits; nullptr without a data module.
    virtual TTable* Tabela() const = 0;
    virtual TDataSource* Fonte() const = 0;
    // Classifies what one edit shows now (the exit handler), and every edit (after a discard).
    virtual void ClassificaEdicao(TDBEdit* edicao) = 0;
    void ClassificaEdicoes();

    // The grid's size, column widths and row height scaled to the screen, the headings written.
    void PreparaGrade(QTableWidget* grade);
    static void EscreveCabecalhos(QTableWidget* grade);
    static void EscreveIntervalos(QTableWidget* grade, const TNormaPorIdade& norma);
    // Classifies a result's text in a grid: the class text, and *tag the classified cell's tag.
    QString Classifica(QTableWidget* grade, const QString& texto, int* tag);

    // The open evaluation's person: the stored word of the sex, and the age that classifies
    // (at the evaluation's date).
    QString SexoDoAvaliado() const;
    int IdadeDoAvaliado() const;

    // FormShow, FormCloseQuery and the handlers both forms give their edits.
    void FormShow();
    bool FormCloseQuery(int resultado);
    void EdicaoAlterada(TDBEdit* edicao);
    void Button3Click();

    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool guarda(int linha, const std::function<void()>& operacao);
    QString m_unidade;
    QList<TDBEdit*> m_edicoes;
};
