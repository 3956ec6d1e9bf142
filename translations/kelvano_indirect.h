// Texts that reach the dictionary only through a variable, so the extraction cannot see them at
// the call. Never compiled: read by the extraction alone. A text marked where it is defined
// (QStringLiteral(QT_TRANSLATE_NOOP("Kelvano", "..."))) no longer needs its line here.
#include <QtGlobal>

// Display check at start-up (VerificaTela).
QT_TRANSLATE_NOOP("Kelvano", "Configuração do Windows incompatível com o Kelvano!")
QT_TRANSLATE_NOOP("Kelvano", "\n\nAjuste o tamanho da fonte para 96 ou 120 pixels por polegada.")
QT_TRANSLATE_NOOP("Kelvano", "\n\nAjuste a resolução para no mínimo 800 x 600.")
QT_TRANSLATE_NOOP("Kelvano", "\n\nAumente a resolução ou diminua o tamanho da fonte.")

// A text typed into a data-aware edit that is not a number, date or time (TrataExcecao).
QT_TRANSLATE_NOOP("Kelvano", " não é um valor válido!")
QT_TRANSLATE_NOOP("Kelvano", " não é uma data válida!")
QT_TRANSLATE_NOOP("Kelvano", " não é uma hora válida!")

// Names of the built-in formula parameters, stored translated when first written.
QT_TRANSLATE_NOOP("Kelvano", "Idade")
QT_TRANSLATE_NOOP("Kelvano", "Altura")
QT_TRANSLATE_NOOP("Kelvano", "Peso")
QT_TRANSLATE_NOOP("Kelvano", "Perc. de Gordura")
QT_TRANSLATE_NOOP("Kelvano", "Peso Ósseo")
QT_TRANSLATE_NOOP("Kelvano", "Peso Residual")

// The ergometer word stored with a stage test, printed in the report's exam panel.
QT_TRANSLATE_NOOP("Kelvano", "Esteira")
QT_TRANSLATE_NOOP("Kelvano", "Bicicleta")
