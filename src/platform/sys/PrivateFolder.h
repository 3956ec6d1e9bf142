#pragma once
// Folders and files that hold health data (the database folder, the log, backups) are created
// readable by their owner only.
#include <QString>

// Creates every missing folder of path, each readable by its owner only. True when the folder
// exists afterwards; otherwise false, with the reason in erro.
bool CriaPastaPrivada(const QString& path, QString* erro = nullptr);

// Creates a new, empty file readable by its owner only; false (reason in erro) when it exists
// or cannot be created.
bool CriaArquivoPrivado(const QString& path, QString* erro = nullptr);
