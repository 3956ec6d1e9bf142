/*
 * Lists the machine's ports and fills the combo with those of the chosen kind. PortasDoSistema
 * asks the source held in a function-local static, or PortasReais when none is set. PortasReais
 * gathers the serial ports, the /dev/lp device entries and the print system's printer names.
 * DeterminaPortas keeps the kind, empties the list, keeps the ports that DoTipo accepts and sorts
 * their names with OrdemNatural before adding them. The source is shared by every combo.
 */
#include "ComboBoxPortas.h"

#include <QDir>
#include <QPrinterInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

TComboBoxPortas::FonteDePortas& Fonte()
{
    // Empty until DefinirFonteDePortas sets a source; one source for all the combos.
    static TComboBoxPortas::FonteDePortas fonte;
    return fonte;
}

QList<TPorta> PortasReais()
{
    QList<TPorta> portas;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        portas.append({info.portName(), TPorta::TClasse::Serial});
    // The kernel's printer devices on parallel ports.
    const QDir dev(QStringLiteral("/dev"));
    // QDir::System is needed because device nodes are not regular files; Files alone would skip
    // them.
    for (const QString& nome : dev.entryList({QStringLiteral("lp[0-9]*")}, QDir::System | QDir::Files))
        portas.append({nome, TPorta::TClasse::Paralela});
    for (const QString& nome : QPrinterInfo::availablePrinterNames())
        portas.append({nome, TPorta::TClasse::Impressora});
    return portas;
}

bool DoTipo(TPorta::TClasse classe, TEnumTipoPortas tipo)
{
    switch (tipo) {
    case tpSeriais: return classe == TPorta::TClasse::Serial;
    case tpParalelas: return classe == TPorta::TClasse::Paralela;
    case tpSeriaisParalelas: return classe != TPorta::TClasse::Impressora;
    case tpTodas: return true;
    // tpNenhuma, like any value outside the enum, keeps no port.
    case tpNenhuma: break;
    }
    return false;
}

// Names compared without regard to case, their runs of digits by value: "ttyS2" before "ttyS10".
int OrdemNatural(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i].isDigit(), db = b[j].isDigit();
        // Each pass takes the next run of digits or of non-digits from each name.
        qsizetype fi = i, fj = j;
        while (fi < a.size() && a[fi].isDigit() == da)
            ++fi;
        while (fj < b.size() && b[fj].isDigit() == db)
            ++fj;
        QStringView ra = QStringView(a).mid(i, fi - i), rb = QStringView(b).mid(j, fj - j);
        int c = 0;
        if (da && db) {
            // Leading zeros go, keeping one digit, so the longer run is the larger number: "007"
            // against "10" becomes "7" against "10", one digit against two, so 7 comes first. Runs
            // of equal length compare digit by digit.
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            c = ra.size() != rb.size() ? (ra.size() < rb.size() ? -1 : 1) : ra.compare(rb);
        } else {
            // A digit run against a letter run, or two letter runs, compare as text without regard
            // to case.
            c = ra.compare(rb, Qt::CaseInsensitive);
        }
        if (c != 0)
            return c;
        i = fi;
        j = fj;
    }
    // Both names used up with every run equal ("ttyS02" and "ttyS2"): a case-sensitive compare of
    // the whole names still gives an order. Otherwise the name with text left comes later.
    return (a.size() - i) == (b.size() - j) ? a.compare(b) : (i < a.size() ? 1 : -1);
}

} // namespace

TComboBoxPortas::TComboBoxPortas(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // Starts 60 pixels wide and as tall as the style asks.
    resize(60, sizeHint().height());
}

TComboBoxPortas::~TComboBoxPortas() = default;

QList<TPorta> TComboBoxPortas::PortasDoSistema()
{
    // A source that is set replaces the system query entirely.
    return Fonte() ? Fonte()() : PortasReais();
}

void TComboBoxPortas::DefinirFonteDePortas(FonteDePortas fonte)
{
    Fonte() = std::move(fonte);
}

void TComboBoxPortas::DeterminaPortas(TEnumTipoPortas tipo)
{
    // The kind is kept even for tpNenhuma, so TipoPortas reports what was asked.
    m_tipo = tipo;
    clear();
    if (tipo == tpNenhuma)
        return;
    QStringList nomes;
    for (const TPorta& p : PortasDoSistema())
        if (DoTipo(p.Classe, tipo))
            nomes.append(p.Nome);
    // Names are not made unique; only identical names compare equal, and they keep the source's
    // order.
    std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) { return OrdemNatural(a, b) < 0; });
    addItems(nomes);
}
