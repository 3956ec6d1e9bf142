#pragma once
// Portuguese folding for case-insensitive indexes. A case-insensitive index is a plain indexed
// column holding FoldKey of the text, kept up to date by the dataset layer, so the database
// needs no custom collation and stays readable by the standard SQLite tools. Keys compare
// correctly by their UTF-8 bytes (SQLite's BINARY collation).
//
// A key is the primary part (accents removed, upper case), the separator U+0001 and the
// secondary part (lower case, accents kept). Letter case never changes a key; accents order
// a text right after the same text without them: "Jose" < "José" < "Josf".
#include <QString>

QString FoldKey(const QString& s);

// The key range [low, high) of every text whose primary part starts with the primary part
// of prefix: the incremental search that ignores case and accents ("jo" finds "José" and
// "JOÃO"). FoldPrefixHigh returns an empty text when the range has no upper bound (an empty
// prefix, or one made only of the highest code point).
QString FoldPrefixLow(const QString& prefix);
QString FoldPrefixHigh(const QString& prefix);

// True when a and b have the same key: equal but for letter case.
bool TextEqualsCaseInsensitive(const QString& a, const QString& b);
