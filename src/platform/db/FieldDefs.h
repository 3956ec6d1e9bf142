#pragma once
// Declarations of tables, fields and indexes. One declaration serves creating a table,
// checking a stored table against it, upgrading it and repairing it, and it carries the
// settings of the field objects (labels, formats, masks, limits) that the datasets build.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The field types of the tables; the letters are the ones the table declarations use.
enum class TFieldType {
    ftString,   // A n: text of at most n characters
    ftSmallint, // S: 16-bit integer
    ftInteger,  // I: 32-bit integer
    ftFloat,    // N: 64-bit floating point
    ftBoolean,  // L: logical
    ftDate,     // D: calendar date
    ftTime,     // T: time of day
    ftMemo,     // M n: text of any length
    ftBlob,     // B n: bytes of any length
    ftGraphic,  // G n: a picture
    ftBytes,    // Y n: exactly n raw bytes
    ftAutoInc,  // +: integer numbered by the table on insert
};

// "A60", "I", "M240", "Y60", "+" ... -> type and size. Returns false on an unknown letter.
bool ParseFieldTypeCode(const QString& code, TFieldType* type, int* size);
QString FieldTypeCode(TFieldType type, int size);
bool IsTextType(TFieldType type);    // A, M
bool IsIntegerType(TFieldType type); // S, I, +
bool IsBlobType(TFieldType type);    // B, G, Y

// A text field's size counts the characters a reader sees (grapheme clusters): a letter with a
// combining accent or a character outside the basic plane is one character, never split.
// The text cut to at most `size` characters (size <= 0: no limit); *cut tells whether it was cut.
QString CutText(const QString& text, int size, bool* cut = nullptr);

struct TFieldDef
{
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;

    // Settings of the field object built for this field.
    bool Required = false;
    QString DisplayLabel;   // empty: the field name
    QString DisplayFormat;
    QString EditFormat;
    QString EditMask;
    std::optional<double> MinValue;
    std::optional<double> MaxValue;
    int Precision = 0;      // 0: the class library's default (15 significant digits)

    // Builder helpers so that declarations read as one line per field.
    static TFieldDef Make(const QString& name, const QString& typeCode);
    TFieldDef& required() { Required = true; return *this; }
    TFieldDef& label(const QString& v) { DisplayLabel = v; return *this; }
    TFieldDef& display(const QString& v) { DisplayFormat = v; return *this; }
    TFieldDef& edit(const QString& v) { EditFormat = v; return *this; }
    TFieldDef& mask(const QString& v) { EditMask = v; return *this; }
    TFieldDef& min(double v) { MinValue = v; return *this; }
    TFieldDef& max(double v) { MaxValue = v; return *this; }
    TFieldDef& precision(int v) { Precision = v; return *this; }

    bool sameStorage(const TFieldDef& other) const; // name (any case), type and size
};

struct TIndexDef
{
    QString Name;           // empty for the primary index
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;    // the primary index is always unique
    bool CaseInsensitive = false;

    static TIndexDef PrimaryKey(const QStringList& fields) { return {QString(), fields, true, true, false}; }
    static TIndexDef Secondary(const QString& name, const QStringList& fields, bool unique, bool caseInsensitive)
    {
        return {name, fields, false, unique, caseInsensitive};
    }
    bool sameAs(const TIndexDef& other) const;
};

struct TTableDef
{
    QString TableName;      // the file name, as "Avaliados.DB"; compared without regard to case
    QList<TFieldDef> Fields;
    QList<TIndexDef> Indexes;
    bool ReadOnly = false;

    // The SQL table's name: the file name without its extension.
    QString SqlName() const;
    static QString SqlNameOf(const QString& tableName);

    const TFieldDef* Field(const QString& name) const;   // any case; nullptr when missing
    const TIndexDef* Index(const QString& name) const;   // "" the primary; any case
    const TIndexDef* PrimaryIndex() const;
};
