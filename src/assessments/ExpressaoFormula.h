#pragma once
// The formula editor's handling of an expression as text: a parameter is its code, a run that
// begins and ends with a lower-case "l"; the editor knows nothing else of the grammar. Also the
// rules of the value typed in the formula test's prompt.
#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ExpressaoFormula {

// The expression as the user reads it: each parameter code replaced by the parameter's name
// between blanks (nothing for a code without a parameter, which goes to naoEncontrados).
QString Mostra(const QString& expressao, const std::function<std::optional<QString>(const QString& codigo)>& nomeDoParametro,
               QStringList* naoEncontrados = nullptr);

// The expression without its last token: a whole parameter code, a function name with its "(",
// or one character. An empty expression stays empty.
QString SemUltimoToken(const QString& expressao);

// What the keypad key appends: a digit, an operator or a parenthesis as it is, a function name
// followed by "(", and "EXP(" for the key "e".
QString TokenDaTecla(const QString& legenda);

// The prompt's filter of a typed character while the edit holds texto: the character to let
// through (a comma or a full stop becomes the decimal separator), or nothing to drop it.
std::optional<QChar> FiltraCaractere(QChar c, const QString& texto, QChar separador);

// A pasted text is kept only when it is digits with at most one decimal separator.
bool TextoDeValorAceito(const QString& texto, QChar separador);

} // namespace ExpressaoFormula
