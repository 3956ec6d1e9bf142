#pragma once
// The filter language of the datasets: field names, quoted strings (with accents), integers and
// decimal numbers, TRUE/FALSE, the comparisons = <> < <= > >=, AND/OR/NOT in any case and
// parentheses. Comparisons of text are case-sensitive; a comparison with a null value is false,
// so NOT of it is true ("NOT (Idade > 30)" accepts a row whose Idade is null).
// The expression is evaluated in memory over a row's values (stored or cached), never spliced
// into SQL; a store may narrow the rows down first with SqlCondition, whose values are bound.
#include "FieldDefs.h"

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

    // A condition in SQL that every row the expression accepts meets: the comparisons of a field
    // with a value that SQL decides as this evaluation does, others left out (it may then
    // accept more rows; the rows are evaluated here too). Its values are appended to binds as
    // parameters ?n. column(name) gives a field's quoted column and type, false when the store
    // lacks it. Empty when nothing of the expression can be said in SQL.
    using SqlColumn = std::function<bool(const QString& field, QString* column, TFieldType* type)>;
    QString SqlCondition(const SqlColumn& column, QVariantList* binds) const;

private:
    struct Node;
    std::shared_ptr<const Node> m_root;
    QStringList m_fields;
};
