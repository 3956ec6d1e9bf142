#pragma once
// The lock by which a program says "I am running" or "I am installing": an exclusive flock on the
// whole file. It needs only read access to the file, belongs to the open file description (closing
// another descriptor of the file keeps it) and goes with the process, so a crashed holder never
// blocks the next. Kelvano holds it on lck.dat; backup and reparo probe the same file with
// TrancaOcupada to know whether Kelvano runs.
#include <QString>

// Takes the lock on the open descriptor fd without waiting. False when another open of the file
// holds it; errno then tells why (EWOULDBLOCK: held elsewhere).
bool TrancaExclusiva(int fd);
// The same, shared: any number of holders, none while an exclusive one holds it.
bool TrancaCompartilhada(int fd);
void LiberaTranca(int fd);

// True when some other open of the file holds the lock. A file that cannot be opened is not in
// use. The probe takes the lock for an instant, so a program that starts at that very instant
// must try its own lock more than once (TravaInstancia does).
bool TrancaOcupada(const QString& path);
