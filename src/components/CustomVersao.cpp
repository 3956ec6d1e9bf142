/*
 * Sets the label's caption once, from the application's version, through TextoDaVersao, which
 * checks each dot-separated part and pads the result to four numbers.
 */
#include "CustomVersao.h"

#include <QCoreApplication>

#include <algorithm>

TCustomVersao::TCustomVersao(QWidget* parent) : QLabel(parent)
{
    // The programs state the version CMake gives them (see TApplication).
    setText(TextoDaVersao(QCoreApplication::applicationVersion()));
}

TCustomVersao::~TCustomVersao() = default;

QString TCustomVersao::TextoDaVersao(const QString& versao)
{
    const QString desconhecida = QStringLiteral("?.?.?.?");
    // An empty version splits into one empty part, which fails the check below.
    const QStringList partes = versao.trimmed().split(QLatin1Char('.'));
    if (partes.size() > 4)
        return desconhecida;
    QStringList numeros;
    for (const QString& parte : partes) {
        bool ok = false;
        const uint n = parte.toUInt(&ok);
        // toUInt alone also takes text that is not plain digits, such as surrounding spaces, so
        // each part must be ASCII digits only.
        const bool soDigitos = !parte.isEmpty()
                            && std::all_of(parte.begin(), parte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!ok || !soDigitos || n > 0xFFFF)
            return desconhecida;
        numeros.append(QString::number(n));
    }
    while (numeros.size() < 4)
        numeros.append(QStringLiteral("0"));
    return numeros.join(QLatin1Char('.'));
}
