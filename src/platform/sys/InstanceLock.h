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

    TravaInstancia() = default;
    ~TravaInstancia();
    TravaInstancia(const TravaInstancia&) = delete;
    TravaInstancia& operator=(const TravaInstancia&) = delete;

    // Where lck.dat lives for the running program.
    static QString CaminhoPadrao();

    // Creates the file (holding the byte "a") when missing, opens it and takes the lock.
    Resultado Travar(const QString& path = CaminhoPadrao());
    void Destravar(); // the file stays on disk
    bool Travado() const { return m_fd >= 0; }

    // True when some process holds the lock (for the maintenance programs).
    static bool EmUso(const QString& path = CaminhoPadrao());

private:
    int m_fd = -1;
};
