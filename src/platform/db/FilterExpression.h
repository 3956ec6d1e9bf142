#pragma once
// The filter language of the datasets: field names, quoted strings (with accents), integers and
// decimal numbers, TRUE/FALSE, the comparisons = <> < <= > >=, AND/OR/NOT in any case and
// parentheses. Comparisons of text are case-sensitive; a comparison with a null value is false,
// so NOT of it is true ("NOT (Idade > 30)" accepts a row whose Idade is null).
// The expression is evaluated in memory over a row's values (stored or cached), never spliced
// into SQL.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class FilterExpression
{
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(const FilterExpression&);
    FilterExpression& operator=(const FilterExpression&);

    // Raises EDatabaseError (DbErrors.h) with a message naming the position and the fault
    // when the text is not a valid expression. An empty or blank text accepts every row.
    static FilterExpression Parse(const QString& text);

    bool IsEmpty() const;
    // The field names the expression reads, each once, in order of first use.
    QStringList FieldNames() const;

    // value(name) returns the field's value: a null QVariant for null, else QString, int,
    // qlonglong, double, bool, QDate or QTime. Raises EDatabaseError for a field the row lacks
    // when value throws it. Strings compare to strings; numbers (and booleans as 0/1) to numbers;
    // a date field compares to a string literal in "dd/mm/yyyy" or ISO form.
    bool Evaluate(const std::function<QVariant(const QString& field)>& value) const;

private:
    struct Node;
    std::shared_ptr<const Node> m_root;
    QStringList m_fields;
};
