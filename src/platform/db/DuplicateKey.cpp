/*
 * Only a clash in the primary key or a unique index counts, read from the first error's extended
 * SQLite code.
 */
#include "DuplicateKey.h"

#include <sqlite3.h>

bool IsDuplicateKey(const EDBEngineError& e)
{
    if (e.Code() != DbiErr::KeyViolation || e.ErrorCount() == 0)
        return false;
    const int native = e.Errors(0).NativeError;
    return native == SQLITE_CONSTRAINT_PRIMARYKEY || native == SQLITE_CONSTRAINT_UNIQUE;
}
