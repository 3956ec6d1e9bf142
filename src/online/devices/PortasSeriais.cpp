/*
 * Lists the serial ports from Qt's serial port info, followed by the pseudo-terminals this user
 * can read and write in /dev/pts. A settable source replaces the whole list in tests.
 * PortaGuardada turns a stored value into a port name.
 */
#include "PortasSeriais.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <unistd.h>

namespace {

std::function<QStringList()>& FonteDePortas()
{
    static std::function<QStringList()> fonte;
    return fonte;
}

} // namespace

void AjustarFonteDePortas(std::function<QStringList()> fonte)
{
    FonteDePortas() = std::move(fonte);
}

QStringList ListaPortasSeriais()
{
    // A test source's list is returned as is, with no sorting or removal of duplicates.
    if (FonteDePortas())
        return FonteDePortas()();
    QStringList dispositivos;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString nome = info.systemLocation();
        if (!nome.isEmpty() && !dispositivos.contains(nome))
            dispositivos.append(nome);
    }
    QCollator natural;
    // Numeric mode puts ttyS2 before ttyS10.
    natural.setNumericMode(true);
    std::sort(dispositivos.begin(), dispositivos.end(),
              [&](const QString& a, const QString& b) { return natural.compare(a, b) < 0; });

    QList<int> terminais;
    const QDir pts(QStringLiteral("/dev/pts"));
    // The entries are device files, which only the System filter lists. Names that are not
    // numbers, such as ptmx, are skipped.
    for (const QString& entrada : pts.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const int n = entrada.toInt(&numero);
        if (!numero)
            continue; // ptmx
        const QByteArray caminho = QFile::encodeName(pts.filePath(entrada));
        // access tests this user's read and write permission, so only terminals it can open are
        // listed.
        if (::access(caminho.constData(), R_OK | W_OK) == 0)
            terminais.append(n);
    }
    std::sort(terminais.begin(), terminais.end());
    for (int n : terminais) {
        const QString nome = QStringLiteral("/dev/pts/%1").arg(n);
        if (!dispositivos.contains(nome))
            dispositivos.append(nome);
    }
    return dispositivos;
}

QString PortaGuardada(const QString& valor, const QStringList& portas)
{
    // With the ports [a, b, c], " 2 " gives b, while "0", "-1" and "5" give "". "/dev/ttyUSB0" is
    // returned trimmed.
    const QString texto = valor.trimmed();
    bool numero = false;
    const int n = texto.toInt(&numero);
    if (!numero)
        return texto;
    if (n >= 1 && n <= portas.size())
        return portas.at(n - 1);
    return QString();
}
