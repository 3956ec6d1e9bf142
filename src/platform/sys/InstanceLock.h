#pragma once
// The single-instance lock of the programs on "lck.dat" beside the executable (or in the per-user
// data folder when the executable's folder is not writable), and the installation lock of a
// database folder and its use lock. All are flock locks (TrancaExclusiva): the file is opened for
// reading only, so a user who may read but not write an existing lck.dat still starts the program.
#include <QString>

class TravaInstancia
{
public:
    enum class Resultado { Travado, ErroCriar, ErroAbrir, JaEmUso };
    // Exclusive: one holder. Shared: any number of holders, none while an exclusive one holds
    // it, and the other way round (the database folder's use lock: every running main program
    // shares it; a restore or a repair takes it alone).
    enum class Modo { Exclusivo, Compartilhado };

    TravaInstancia() = default;
    ~TravaInstancia();
    TravaInstancia(const TravaInstancia&) = delete;
    TravaInstancia& operator=(const TravaInstancia&) = delete;

    // Where lck.dat lives for the running program; the environment variable KELVANO_LOCK_FILE,
    // when set, names the file instead (tests).
    static constexpr const char* kVariavelDaTrava = "KELVANO_LOCK_FILE";
    static QString CaminhoPadrao();

    // Creates the file (holding the byte "a", its owner's only) and its folder when missing, opens
    // it and takes the lock (trying a few times over a few milliseconds).
    Resultado Travar(const QString& path = CaminhoPadrao(), Modo modo = Modo::Exclusivo);
    void Destravar(); // the file stays on disk
    bool Travado() const { return m_fd >= 0; }

    // After ErroCriar or ErroAbrir: the file or folder that failed and the system's error number.
    QString CaminhoDoErro() const { return m_caminhoDoErro; }
    int CodigoDoErro() const { return m_codigoDoErro; }

    // True when some process holds the lock (for the maintenance programs).
    static bool EmUso(const QString& path = CaminhoPadrao());

private:
    Resultado falha(Resultado r, const QString& caminho, int codigo);

    int m_fd = -1;
    QString m_caminhoDoErro;
    int m_codigoDoErro = 0;
};
