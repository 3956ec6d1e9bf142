#pragma once
// Folders and files the programs create hold health data or point to it: they are their owner's
// only, whatever the process's umask.
#include <QString>

// Creates every missing folder of path, each readable by its owner only (folders that exist stay
// as they are). False with the folder and the reason in *erro when one cannot be created.
bool CriaPastaPrivada(const QString& path, QString* erro = nullptr);

// Makes a file the program has just created readable and writable by its owner only.
bool TornaArquivoPrivado(const QString& path);
