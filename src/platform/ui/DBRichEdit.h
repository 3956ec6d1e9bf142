#pragma once
// A data-aware rich-text edit over a field of the current row that holds RTF (a blob or memo
// field): it shows the field's formatted text and writes what the user changed back as RTF.
// A field that holds no RTF is shown as plain text.
#include "DBTextEdit.h"
#include <QTextEdit>

#include <optional>

class TDBRichEdit : public TDBTextEdit<QTextEdit>
{
    Q_OBJECT
public:
    explicit TDBRichEdit(QWidget* parent = nullptr);
    ~TDBRichEdit() override;

    void UpdateRecord() override; // writes the text to the field as RTF

protected:
    void dataChanged() override;

private:
    std::optional<QByteArray> m_shown; // the field value the document was loaded from
    bool m_changedSinceLoad = false;
};
