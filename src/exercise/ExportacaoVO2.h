#pragma once
// The summary of an exercise test handed to the outside periodization program: the exchange
// file "Result.dvl" (14 lines of text ended by CR LF, numbers with the locale's decimal
// separator), written whole or not at all.
#include "ArquivoSeguro.h"
#include "Formats.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace vo2 {

struct TResumoExportacao
{
    int ID = 0;                 // the evaluated person
    QString FCRepouso;          // as shown
    int FCLimiar = 0;           // 0 when none
    int FCPico = 0;
    int FCMaxPrevista = 0;
    double VO2Limiar = 0;
    double VO2Pico = 0;
    QString FCRecuperacao;      // as shown; "" when none
    int CodigoFitnessScore = -1;
    QString PercLimiarPico;     // as shown; "" when none
    QDate Data;                 // the exam's
    double Peso = 0;            // body mass, kg
};

// The file's name in the exchange folder.
QString NomeDoArquivoDeResultado();
// The file's lines, in order.
QStringList LinhasDoResultado(const TResumoExportacao& r, const FormatSettings& fs = FormatSettings::Current());
// The file's bytes: the lines in the Windows Latin-1 code page, each ended by CR LF.
QByteArray ConteudoDoResultado(const TResumoExportacao& r, const FormatSettings& fs = FormatSettings::Current());
// Replaces the file in the folder with these lines whole (a file of its own, its owner's only,
// renamed over it), so the program never reads half a file; a name held by a link or by
// anything but a regular file is refused. False with the reason when it cannot be written.
bool GravarLinhas(const QString& pasta, const QStringList& linhas, TErroDeArquivo* erro = nullptr);
// The same with the lines of the summary.
bool GravarResultado(const QString& pasta, const TResumoExportacao& r, TErroDeArquivo* erro = nullptr);
// Why the file was refused (a link or no regular file in its place), on a line of its own after
// the message that it could not be written; empty for any other failure, which that message
// tells alone (traduz: the program's dictionary).
QString MotivoDaRecusa(const QString& pasta, const TErroDeArquivo& erro, QString (*traduz)(const QString&));
// The threshold VO2 as per cent of the peak, its fraction cut off; "" when either is 0.
QString PercentualLimiarPico(double vo2Limiar, double vo2Pico);

} // namespace vo2
