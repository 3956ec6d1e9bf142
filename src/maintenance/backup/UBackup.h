#pragma once
// The form of the backup program: a zip archive of the database folder made in a chosen folder,
// or restored over the database folder, with the progress of the current file and of the run,
// the elapsed time, and Cancel.
#include "ArquivoDeBackup.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

namespace Ui {
class TpFormBackup;
}
class QFileSystemModel;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class TDvlTimer;
class TIvDictionary;
class TravaInstancia;

namespace backup {
// Translates a Portuguese source text with the program's dictionary.
QString Traduz(const QString& text);
} // namespace backup

class TpFormBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TpFormBackup(QWidget* parent = nullptr);
    ~TpFormBackup() override;

    TIvDictionary* pDicionario() const { return m_dicionario; }

    // Folders of the trees and the archive chosen for a restore.
    QString PastaCriar() const;
    QString PastaRestaurar() const;
    void SelecionaPastaCriar(const QString& pasta);
    void SelecionaPastaRestaurar(const QString& pasta);
    void SelecionaArquivoRestaurar(const QString& arquivo);
    QString ArquivoRestaurar() const;

    // The folder "Backup" beside the program (in the per-user data folder when the program's
    // folder cannot be written).
    static QString PastaPadrao();
    // The database folder, through the alias the main program uses; empty when it has none.
    static QString CaminhoDoAlias();
    // The main program's single-instance lock; tests point it elsewhere.
    static void SetTravaDoPrograma(const QString& caminho);
    static QString TravaDoPrograma();

    bool Executando() const { return m_executando; }

public Q_SLOTS:
    void pSpeedButtonCriarClick();
    void pSpeedButtonRestaurarClick();
    void pSpeedButtonCriarPastaClick();
    void pBitBtnCancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    // Takes the main program's lock for the action; false (after the refusal) while it runs.
    bool travaPrograma(TravaInstancia& trava, const QString& mensagem);
    // Runs a backup or a restore with the progress panels shown; the failure's text, empty when it succeeded.
    QString executa(const std::function<void(const backup::Progresso&)>& acao,
                    const std::function<QString(const backup::EBackup&)>& mensagem);
    void IniciaProgresso();
    void FinalizaProgresso();
    void GravarDataBackup();
    backup::Progresso progresso();
    void mostraTempo();
    void mostraPorcentagens();
    void atende();
    void erro(const QString& texto);
    void Traduzir();

    std::unique_ptr<Ui::TpFormBackup> ui;
    TIvDictionary* m_dicionario;
    TDvlTimer* m_relogio;
    QFileSystemModel* m_pastasCriar;
    QFileSystemModel* m_arquivosCriar;
    QFileSystemModel* m_pastasRestaurar;
    QFileSystemModel* m_arquivosRestaurar;

    bool m_executando = false;
    bool m_cancelar = false;
    std::atomic<int> m_ticks{0};
    quint64 m_bytesArquivo = 0;
    quint64 m_tamanhoArquivo = 0;
    quint64 m_bytesTotal = 0;
    quint64 m_tamanhoTotal = 0;
    qint64 m_ultimoAtendimento = 0;
};

extern TpFormBackup* pFormBackup;

// The program's start-up: language, the form, the message loop.
int BackupMain();
