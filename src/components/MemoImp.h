#pragma once
// A multi-line edit whose text must fit a printed box (see InterfaceImpressora.h).
#include "InterfaceImpressora.h"

#include <QPlainTextEdit>

class QMimeData;

class TMemoImp : public QPlainTextEdit, public TEditLimitado
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE AjustarFcColor)
    Q_PROPERTY(QColor CorLimite READ CorLimite WRITE AjustarFcCorLimite)
    Q_PROPERTY(bool InterfaceImpressoraAtiva READ InterfaceImpressoraAtiva WRITE AjustarFbInterfaceImpressoraAtiva)
public:
    explicit TMemoImp(QWidget* parent = nullptr);
    ~TMemoImp() override;

    QString PegarTexto() const override { return toPlainText(); }

    // What a typed key would insert: its text, a line break for Enter; empty for keys that only
    // move, delete or edit (Backspace, Delete, shortcuts), which are never refused.
    static QString TextoDaTecla(const QKeyEvent* e);

protected:
    void escreverTexto(const QString& texto) override { setPlainText(texto); }

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // Paste, drop and middle-button paste all insert through here.
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
};
