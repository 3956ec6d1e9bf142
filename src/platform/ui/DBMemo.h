#pragma once
// A data-aware multi-line edit over a memo (or any text) field of the current row.
#include "DBTextEdit.h"
#include <QPlainTextEdit>

class TDBMemo : public TDBTextEdit<QPlainTextEdit>
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget* parent = nullptr);
    ~TDBMemo() override;

    void UpdateRecord() override; // writes the typed text to the field

protected:
    void dataChanged() override;
};
