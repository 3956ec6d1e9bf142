#pragma once
// The main form of the repair program: one table of the ones it knows, or all of them, and five
// operations on it (verify, repair, rebuild the indexes, re-create, pack), with numbered backups
// first in the folder "ReparadorBAK" and every step and error written into a message memo.
#include "FieldDefs.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TpFrmPrincipalReparador;
}
class TApplication;
class TDatabase;
class TravaInstancia;

class TpFrmPrincipalReparador : public QMainWindow
{
    Q_OBJECT
public:
    explicit TpFrmPrincipalReparador(QWidget* parent = nullptr);
    ~TpFrmPrincipalReparador() override;

    QStringList Linhas() const;
    void AdicionaLinha(const QString& linha);
    void AdicionaLinhas(const QStringList& linhas);

    // The database folder, with a trailing separator, and the folder of the backups in it.
    QString Diretorio() const;
    QString PastaDeBackup() const;
    // The chosen table, or nullptr for all of them.
    const TTableDef* TabelaSelecionada() const { return m_tabela; }
    // Selects by the tag of the menu items: 0 all tables, 1 ... the tables in list order.
    void Selecionar(int tag);

    // The operations on one table.
    void VerificarTabela(const TTableDef& tabela);
    void RepararTabela(const TTableDef& tabela);
    void ReconstruirIndices(const TTableDef& tabela);
    void ReconstruirTabela(const TTableDef& tabela);
    void CompactarTabela(const TTableDef& tabela);
    // 1 when the stored table has an autoincrement field, 0 when not, -1 when it cannot be read.
    int PossuiAutoIncremento(const TTableDef& tabela);
    qint64 EspacoNecessario(const TTableDef& tabela);
    qint64 EspacoLivreNoDisco() const;
    // Copies the table into the next numbered backup of the backup folder: 0 done (its file in
    // *nome when asked), 100 no room on the disk, 110 every number up to 1001 taken, 120 no such
    // table, 130 any other failure.
    int CopiaDeSegurancaTabela(const TTableDef& tabela, QString* nome = nullptr);

    // Prints the memo, every line, on as many pages as it takes.
    bool Imprime() const; // on the program's printer (Printer())

    // The main program's single-instance lock, and the free space the disk reports; tests set them.
    static void SetTravaDoPrograma(const QString& caminho);
    static QString TravaDoPrograma();
    static void SetEspacoLivre(std::function<qint64()> espaco);

public Q_SLOTS:
    void pComboBoxTabelasChange();
    void pBotaoVerificarClick();
    void pBotaoRepararTabelaClick();
    void pBotaoRefazerIndicesClick();
    void pBotaoReconstruirClick();
    void pBotaoCompactarClick();
    void pBotaoImprimirMensagemClick();
    void pButtonLimparClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    TDatabase* base() const;
    bool conecta();
    bool travaParaAlterar(TravaInstancia& programa, TravaInstancia& pasta, bool compactando);
    bool recuperaArquivo();
    bool recupera();
    bool tentaReparar(const TTableDef& tabela, const TTableDef& escrita);
    bool danoForaDaTabela(const TTableDef& tabela);
    QList<TTableDef> tabelasDaOperacao() const;
    // Runs an operation on the chosen tables, each verified after it, between its first and last lines.
    void executa(const QString& acao, const std::function<void(const TTableDef&)>& operacao);
    void barras(int verificacao, int reconstrucao);
    void barraVerificacao(int valor);
    void barraReconstrucao(int valor);
    void erro(const QString& texto, const QString& titulo = {});
    bool cabeCopia(const TTableDef& tabela, const QString& titulo);
    void Traduzir();

    std::unique_ptr<Ui::TpFrmPrincipalReparador> ui;
    const TTableDef* m_tabela = nullptr;
    bool m_compactado = false; // the file was packed in this operation
    bool m_recuperado = false; // the file was recovered whole in this operation
    bool m_arquivoSao = false;  // the whole file was found sound in this operation
};

extern TpFrmPrincipalReparador* pFrmPrincipalReparador;

// The program's start-up: language, title, data module and connection, the form, the loop.
int ReparoMain(TApplication& app);
