#pragma once
// Whether an engine error is a clash of key values: the row's key is already taken in the
// primary or a unique index. The engine also reports other refusals (a check or a trigger) as
// key violations; those are not cured by trying another key value, so a caller that walks to
// the next free number must not retry on them.
#include "DbErrors.h"

bool IsDuplicateKey(const EDBEngineError& e);
