#include "ExportacaoVO2.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

#include <cmath>

namespace vo2 {

QString NomeDoArquivoDeResultado()
{
    return QStringLiteral("Result.dvl");
}

QStringList LinhasDoResultado(const TResumoExportacao& r, const FormatSettings& fs)
{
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

QByteArray ConteudoDoResultado(const TResumoExportacao& r, const FormatSettings& fs)
{
    QStringEncoder latin1(QStringConverter::Latin1);
    QByteArray out;
    for (const QString& linha : LinhasDoResultado(r, fs))
        out += QByteArray(latin1(linha)) + "\r\n";
    return out;
}

bool GravarResultado(const QString& pasta, const TResumoExportacao& r, QString* erro)
{
    QSaveFile f(QDir(pasta).filePath(NomeDoArquivoDeResultado()));
    const QByteArray dados = ConteudoDoResultado(r);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

QString PercentualLimiarPico(double vo2Limiar, double vo2Pico)
{
    if (vo2Limiar == 0 || vo2Pico == 0)
        return {};
    return QString::number(static_cast<qint64>(std::trunc(vo2Limiar / vo2Pico * 100)));
}

} // namespace vo2
