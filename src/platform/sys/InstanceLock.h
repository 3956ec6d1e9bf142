#pragma once
// The single-instance lock of the programs: a lock on byte 1 of "lck.dat" beside the
// executable (or in the per-user data folder when the executable's folder is not writable).
// It is an open-file-description lock, so closing another descriptor of the file does not drop
// it, and the system releases it when the process dies: a crashed copy never blocks the next.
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

    // Where lck.dat lives for the running program.
    static QString CaminhoPadrao();

    // Creates the file (holding the byte "a", readable by its owner only) when missing, opens it
    // and takes the lock without waiting.
    Resultado Travar(const QString& path = CaminhoPadrao(), Modo modo = Modo::Exclusivo);
    void Destravar(); // the file stays on disk
    bool Travado() const { return m_fd >= 0; }

    // True when some process holds the lock (for the maintenance programs).
    static bool EmUso(const QString& path = CaminhoPadrao());

private:
    int m_fd = -1;
};
