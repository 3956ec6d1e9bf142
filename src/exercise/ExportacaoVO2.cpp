/*
 * Builds and writes the exchange file from an exercise-test summary. LinhasDoResultado turns the
 * summary into fourteen text lines, Conteudo encodes them, and GravarLinhas passes the bytes to
 * GravaArquivo under the fixed file name inside the given folder. MotivoDaRecusa adds a reason to
 * the caller's error message for one failure kind only. PercentualLimiarPico gives the
 * threshold-to-peak percentage as a whole number.
 */
#include "ExportacaoVO2.h"

#include <QDir>
#include <QStringEncoder>

#include <cmath>

namespace vo2 {

QString NomeDoArquivoDeResultado()
{
    return QStringLiteral("Result.dvl");
}

QStringList LinhasDoResultado(const TResumoExportacao& r, const FormatSettings& fs)
{
    // Empty shown values are written as "0", so no line of the file is ever blank.
    auto ouZero = [](const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    return {QString::number(r.ID),
            r.FCRepouso,
            QString::number(r.FCLimiar),
            QString::number(r.FCPico),
            QString::number(r.FCMaxPrevista),
            FormatFloat(QStringLiteral("#0.0"), r.VO2Limiar, fs),
            FormatFloat(QStringLiteral("#0.0"), r.VO2Pico, fs),
            ouZero(r.FCRecuperacao),
            QString::number(r.CodigoFitnessScore),
            ouZero(r.PercLimiarPico),
            QString::number(r.Data.day()),
            QString::number(r.Data.month()),
            QString::number(r.Data.year()).rightJustified(4, QLatin1Char('0')),
            FormatFloat(QStringLiteral("##00.0"), r.Peso, fs)};
}

namespace {
QByteArray Conteudo(const QStringList& linhas)
{
    QStringEncoder latin1(QStringConverter::Latin1);
    QByteArray out;
    for (const QString& linha : linhas)
        out += QByteArray(latin1(linha)) + "\r\n";
    return out;
}
} // namespace

QByteArray ConteudoDoResultado(const TResumoExportacao& r, const FormatSettings& fs)
{
    return Conteudo(LinhasDoResultado(r, fs));
}

bool GravarLinhas(const QString& pasta, const QStringList& linhas, TErroDeArquivo* erro)
{
    return GravaArquivo(QDir(pasta).filePath(NomeDoArquivoDeResultado()), Conteudo(linhas), erro);
}

bool GravarResultado(const QString& pasta, const TResumoExportacao& r, TErroDeArquivo* erro)
{
    return GravarLinhas(pasta, LinhasDoResultado(r), erro);
}

QString MotivoDaRecusa(const QString& pasta, const TErroDeArquivo& erro, QString (*traduz)(const QString&))
{
    if (erro.Falha != TFalhaDeArquivo::DestinoNaoComum)
        return {};
    // The leading newline puts the reason on a line of its own after the message the caller
    // already shows.
    return QLatin1Char('\n') + DescricaoDaFalha(QDir(pasta).filePath(NomeDoArquivoDeResultado()), erro, traduz);
}

QString PercentualLimiarPico(double vo2Limiar, double vo2Pico)
{
    if (vo2Limiar == 0 || vo2Pico == 0)
        return {};
    // The quotient is truncated, not rounded: 35.8 over 42.0 is 85.238…, which gives "85".
    return QString::number(static_cast<qint64>(std::trunc(vo2Limiar / vo2Pico * 100)));
}

} // namespace vo2
