#pragma once
// A data-aware multi-line edit whose text must fit a printed box (see InterfaceImpressora.h).
#include "DBMemo.h"
#include "InterfaceImpressora.h"

class QMimeData;

class TDBMemoImp : public TDBMemo, public TEditLimitado
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE AjustarFcColor)
    Q_PROPERTY(QColor CorLimite READ CorLimite WRITE AjustarFcCorLimite)
    Q_PROPERTY(bool InterfaceImpressoraAtiva READ InterfaceImpressoraAtiva WRITE AjustarFbInterfaceImpressoraAtiva)
public:
    explicit TDBMemoImp(QWidget* parent = nullptr);
    ~TDBMemoImp() override;

    QString PegarTexto() const override { return toPlainText(); }

protected:
    // The text goes to the field through the data source, as if typed.
    void escreverTexto(const QString& texto) override;

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
};
