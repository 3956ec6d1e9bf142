#pragma once
// How GoogleTest prints Qt's strings and lists of them in a failure: as text, one item a line.
#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{";
    for (const QString& s : l)
        *os << "\n  " << s.toStdString();
    *os << (l.isEmpty() ? "}" : "\n}");
}

template<typename V> void PrintTo(const QMap<QString, V>& m, std::ostream* os)
{
    *os << "{";
    for (auto it = m.begin(); it != m.end(); ++it)
        *os << " " << it.key().toStdString() << "=" << it.value();
    *os << " }";
}
