#pragma once
// A single-line edit whose text must fit a printed box (see InterfaceImpressora.h).
#include "InterfaceImpressora.h"

#include <QLineEdit>
#include <QValidator>

// Vets each user change of a line edit on the text it produces; a refused change is undone by
// the line edit itself, as for any invalid input.
class TValidadorImpressao : public QValidator
{
    Q_OBJECT
public:
    using Teste = std::function<bool(const QString&)>;
    TValidadorImpressao(Teste teste, QObject* parent) : QValidator(parent), m_teste(std::move(teste)) {}
    State validate(QString& input, int& pos) const override;

private:
    Teste m_teste;
};

class TEditImp : public QLineEdit, public TEditLimitado
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE AjustarFcColor)
    Q_PROPERTY(QColor CorLimite READ CorLimite WRITE AjustarFcCorLimite)
    Q_PROPERTY(bool InterfaceImpressoraAtiva READ InterfaceImpressoraAtiva WRITE AjustarFbInterfaceImpressoraAtiva)
public:
    explicit TEditImp(QWidget* parent = nullptr);
    ~TEditImp() override;

    QString PegarTexto() const override { return text(); }

protected:
    void escreverTexto(const QString& texto) override { setText(texto); }

    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override; // middle-button paste
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};
