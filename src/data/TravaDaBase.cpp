/*
 * Puts the use lock file inside the database folder under a fixed name, so every workstation
 * sharing the folder locks the same file.
 */
#include "TravaDaBase.h"

#include <QDir>

QString ArquivoDeTravaDeUso(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("Kelvano.uso.lck"));
}

TravaInstancia::Resultado TravaUsoDaBase(TravaInstancia& trava, const QString& pasta, TravaInstancia::Modo modo)
{
    return trava.Travar(ArquivoDeTravaDeUso(pasta), modo);
}
