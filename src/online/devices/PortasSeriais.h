#pragma once
// The serial ports of the machine, by the names the system gives their devices.
#include <QString>
#include <QStringList>

#include <functional>

// The ports the machine lists now: the serial devices the system knows ("/dev/ttyS0",
// "/dev/ttyUSB0", ...) in natural order, then the pseudo-terminals this user may open
// ("/dev/pts/N", by number), which stand for a device played by another program. No duplicates.
QStringList ListaPortasSeriais();
// Test hook: where the list comes from (an empty function restores the machine's).
void AjustarFonteDePortas(std::function<QStringList()> fonte);

// A stored port: a device name stays as it is; a number n (the port numbers of older settings)
// names the n-th port of the list, or none ("") when the list is shorter.
QString PortaGuardada(const QString& valor, const QStringList& portas);
