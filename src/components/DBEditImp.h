#pragma once
// A data-aware single-line edit whose text must fit a printed box (see InterfaceImpressora.h).
#include "DBEdit.h"
#include "EditImp.h"

class TDBEditImp : public TDBEdit, public TEditLimitado
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE AjustarFcColor)
    Q_PROPERTY(QColor CorLimite READ CorLimite WRITE AjustarFcCorLimite)
    Q_PROPERTY(bool InterfaceImpressoraAtiva READ InterfaceImpressoraAtiva WRITE AjustarFbInterfaceImpressoraAtiva)
public:
    explicit TDBEditImp(QWidget* parent = nullptr);
    ~TDBEditImp() override;

    QString PegarTexto() const override { return text(); }

protected:
    // The text goes to the field through the data source, as if typed.
    void escreverTexto(const QString& texto) override;

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};
