#pragma once
// The evaluated-person dialog: search and select a person, register, edit and delete persons,
// list and delete the person's evaluations, and close with what the main window is to do:
// 1 Ok, 2 Cancelar, -1 open the current evaluation, -2 create a new one for the current person.
#include "DataSet.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TpFrmAvaliado;
}

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDBComboBox;
class TDBEdit;
class TDBEditImp;
class TDBGridZAV;
class TTable;

class TpFrmAvaliado : public QDialog
{
    Q_OBJECT
public:
    // Modal results beyond Ok and Cancel.
    static constexpr int mrAbrirAvaliacao = -1;
    static constexpr int mrNovaAvaliacao = -2;

    explicit TpFrmAvaliado(QWidget* owner = nullptr);
    ~TpFrmAvaliado() override;

    // Appends a new person with the next ID and shows the "Dados" tab.
    void IncluiAvaliado();
    // Makes "Dados" (true) or "Abrir" (false) the active page without asking anything; for the
    // main window before the dialog is shown.
    void MostraPaginaDeDados(bool dados);

    // Components, named as in the form.
    QTabWidget* pPageControlAvaliado;
    QWidget* pTabSheetSelecaoAvaliado;
    QWidget* pTabSheetDadosAvaliado;
    QLineEdit* pEditAvaliado;
    TDBEdit* pDBEditDataNascimentoPacienteSelecionado;
    TDBGridZAV* pDBGridSelecaoAvaliado;
    TDBGridZAV* pDBGridAvaliacoes;
    QPushButton* pBotaoNovoAvaliado;
    QPushButton* pBotaoDeletarAvaliado;
    QPushButton* pBotaoSelecionarAvaliacao;
    QPushButton* pBotaoDeletarAvaliacao;
    QPushButton* pBotaoNovaAvaliacao;
    TDBEditImp* pDBEditAvaliadoNome;
    TDBEditImp* pDBEditMatricula;
    TDBEdit* pDBEditEndereco;
    TDBEdit* pDBEditCidade;
    TDBEdit* pDBEditEstado;
    TDBEdit* pDBEditCEP;
    TDBEdit* pDBEditFoneResidencial;
    TDBEdit* pDBEditFoneTrabalho;
    TDBEdit* pDBEditDataNascimento;
    TDBComboBox* pDBComboBoxSexo;
    QPushButton* pBotaoSalvar;
    QPushButton* pBotaoNovoExame;
    QPushButton* pBotaoOk;
    QPushButton* pBotaoCancelar;
    QPushButton* pBotaoAjuda;

    // Locate options of the search box.
    unsigned OpcoesDeBusca = 0;
    bool DadosAlterados = false;

public Q_SLOTS:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void IvTranslator1AfterTranslate();
    void pPageControlAvaliadoChanging(bool& AllowChange);
    void pTabSheetSelecaoAvaliadoShow();
    void pTabSheetDadosAvaliadoShow();
    void pEditAvaliadoChange();
    void pEditAvaliadoClick();
    void pEditAvaliadoExit();
    void pDBGridSelecaoAvaliadoDblClick();
    void pBotaoNovoAvaliadoClick();
    void pBotaoDeletarAvaliadoClick();
    void pBotaoSelecionarAvaliacaoClick();
    void pBotaoDeletarAvaliacaoClick();
    void pBotaoNovaAvaliacaoClick();
    void pDBEditAvaliadoNomeChange();
    void pBotaoSalvarClick();
    void pBotaoNovoExameClick();
    void pBotaoOkClick();
    void pBotaoCancelarClick();
    void pBotaoAjudaClick();

    void done(int r) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void AvaliadosAfterScroll(TDataSet* DataSet);
    bool ValidaAvaliado();
    bool MatriculaExiste(const QString& Matricula, const QString& Nome, const QString& DataNascimento);

    // Runs a database operation; a failure is reported (a database error through the error
    // report, a field or conversion error through the application's handler) and gives false.
    template<typename F> bool guarda(QObject* tabela, int linha, F&& operacao);
    bool salva(); // Salvar's work; false when it ended early
    bool escreveCaixas(); // writes the boxes' pending texts to the fields
    void paginaMudou(int indice);
    void habilitaAvaliacoes();
    void tituloDasGrades(); // in the current language
    void mostraAvaliadoAtivo(); // the current person's name in "Avaliado Ativo"
    bool existemAvaliados() const;
    bool existemAvaliacoes() const;
    bool emEdicao() const;
    int indiceDe(QWidget* pagina) const;
    void mostraAba(QWidget* pagina, bool visivel);

    std::unique_ptr<Ui::TpFrmAvaliado> ui;
    TDataSet::TDataSetNotifyEvent AfterScrollAnterior;
    bool m_mostrado = false;    // between FormShow and FormClose
    bool m_voltandoPagina = false;
    int m_paginaAtual = 0;
    bool m_matriculaAlterada = false;
    bool m_buscando = false;
    QList<TTable*> m_tabelasSuspensas;
};
