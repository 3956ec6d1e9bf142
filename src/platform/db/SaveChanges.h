#pragma once
// The save-changes call after a post, cancel or delete: makes sure that what the dataset wrote
// has reached the database file, and fails loudly when it has not or cannot.
#include "DataSet.h"

// Writes the connection's pending pages of an open transaction to the file and checks that
// the file still takes the changes: the connection is open, the file is still the one in the
// database folder (not deleted or replaced while open) and it can be read. Outside a
// transaction every post is already on disk when it returns (synchronous=FULL), so this is a
// cheap check. Raises EDBEngineError, naming the dataset's table, when any of it fails.
void SaveChanges(TDataSet* dataSet);
void SaveChanges(TDatabase* db, const QString& tableName = {});
