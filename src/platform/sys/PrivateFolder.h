#pragma once
// Folders and files that hold health data (the database folder, the log, backups) are created
// readable by their owner only; files are put in place by renames that survive a crash and are
// undone together when one of them fails.
#include <QByteArray>
#include <QList>
#include <QString>

// Creates every missing folder of path, each readable by its owner only, whatever the umask
// (folders that exist stay as they are). True when the folder
// exists afterwards; otherwise false, with the reason in erro.
bool CriaPastaPrivada(const QString& path, QString* erro = nullptr);

// Creates a new, empty file readable by its owner only; false (reason in erro) when it exists
// or cannot be created.
bool CriaArquivoPrivado(const QString& path, QString* erro = nullptr);

// Makes a file the program has just created readable and writable by its owner only.
bool TornaArquivoPrivado(const QString& path);

// Makes the renames in a folder survive a crash of the machine.
void SincronizaPasta(const QString& pasta);

// Renames done one by one and undone together: a caller moves files into place and, when one
// move fails, puts every one back as it was.
class TrocaDeArquivos
{
public:
    // Renames de to para (same file system); false, with the reason in erro, when it cannot.
    bool Move(const QString& de, const QString& para, QString* erro = nullptr);
    // Puts back every file moved so far, the last first.
    void Desfaz();

private:
    struct Troca
    {
        QByteArray de, para;
    };
    QList<Troca> m_feitas;
};
