#pragma once
// A drop-down list of the machine's communication ports, filtered by kind: serial ports,
// parallel ports, both, or every port including the print spooler's printers. Setting the kind
// fills the list; with no kind (the default) it stays empty.
#include <QComboBox>
#include <QList>
#include <QString>

#include <functional>

enum TEnumTipoPortas { tpSeriais, tpParalelas, tpSeriaisParalelas, tpTodas, tpNenhuma };

// One port of the machine, by the name the system gives it.
struct TPorta
{
    enum class TClasse { Serial, Paralela, Impressora };
    QString Nome;
    TClasse Classe = TClasse::Serial;
};

class TComboBoxPortas : public QComboBox
{
    Q_OBJECT
public:
    explicit TComboBoxPortas(QWidget* parent = nullptr);
    ~TComboBoxPortas() override;

    TEnumTipoPortas TipoPortas() const { return m_tipo; }
    // Stores the kind and fills the list afresh with the ports of that kind, in natural order
    // ("ttyS2" before "ttyS10"); tpNenhuma empties it without asking the system.
    void DeterminaPortas(TEnumTipoPortas tipo);

    // The machine's ports: serial ports (Qt SerialPort), parallel printer ports (/dev/lp*) and
    // the printers of the print spooler (CUPS). The source can be replaced (tests).
    using FonteDePortas = std::function<QList<TPorta>()>;
    static QList<TPorta> PortasDoSistema();
    static void DefinirFonteDePortas(FonteDePortas fonte); // nullptr: the system's

private:
    TEnumTipoPortas m_tipo = tpNenhuma;
};
