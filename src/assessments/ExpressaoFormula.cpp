/*
 * Mostra scans the expression once, copying every character except the runs delimited by "l",
 * which it swaps for names. The other functions serve the editor's keypad and the test prompt.
 * None of them checks the grammar.
 */
#include "ExpressaoFormula.h"

#include <algorithm>

namespace ExpressaoFormula {

QString Mostra(const QString& expressao, const std::function<std::optional<QString>(const QString& codigo)>& nomeDoParametro,
               QStringList* naoEncontrados)
{
    QString texto;
    qsizetype i = 0;
    const qsizetype n = expressao.size();
    while (i < n) {
        const QChar c = expressao.at(i);
        // Upper-case letters, digits and operators are copied as they are; only a lower-case "l"
        // opens a code.
        if (c != QLatin1Char('l')) {
            texto += c;
            ++i;
            continue;
        }
        // A code: this "l" up to and including the next one (or the end of the text).
        texto += QLatin1Char(' ');
        // For "2*l12l+1", at i = 2 the next "l" is at 5, so fim = 6 and the code is "l12l", giving
        // "2* name +1". An unclosed "l7" runs to the end of the text.
        qsizetype fim = expressao.indexOf(QLatin1Char('l'), i + 1);
        fim = fim < 0 ? n : fim + 1;
        const QString codigo = expressao.mid(i, fim - i);
        if (const std::optional<QString> nome = nomeDoParametro ? nomeDoParametro(codigo) : std::nullopt)
            texto += *nome;
        else if (naoEncontrados)
            naoEncontrados->append(codigo);
        texto += QLatin1Char(' ');
        i = fim;
    }
    return texto;
}

QString SemUltimoToken(const QString& expressao)
{
    qsizetype n = expressao.size();
    if (n == 0)
        return expressao;
    const QChar ultimo = expressao.at(n - 1);
    if (ultimo == QLatin1Char('l')) {
        // Back to the code's opening "l"; what comes before it stays.
        qsizetype i = n - 1;
        // For "A+l12l" the scan steps back to i = 3, because the character at 2 is "l", and
        // left(2) gives "A+".
        while (i > 0 && expressao.at(i - 1) != QLatin1Char('l'))
            --i;
        return expressao.left(std::max<qsizetype>(0, i - 1));
    }
    if (ultimo == QLatin1Char('(')) {
        --n;
        // For "3+SQRT(" the "(" goes and then the upper-case letters before it, leaving "3+".
        while (n > 0 && expressao.at(n - 1) >= QLatin1Char('A') && expressao.at(n - 1) <= QLatin1Char('Z'))
            --n;
        return expressao.left(n);
    }
    return expressao.left(n - 1);
}

QString TokenDaTecla(const QString& legenda)
{
    if (legenda == QLatin1String("e"))
        return QStringLiteral("EXP(");
    if (legenda.size() > 1)
        return legenda + QLatin1Char('(');
    return legenda;
}

std::optional<QChar> FiltraCaractere(QChar c, const QString& texto, QChar separador)
{
    // Backspace (0x08) passes so the edit can still delete characters.
    if (c == QChar(0x08) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return c;
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        // A second separator is dropped; the first comma or full stop becomes the locale's
        // separator.
        if (texto.contains(separador))
            return std::nullopt;
        return separador;
    }
    return std::nullopt;
}

bool TextoDeValorAceito(const QString& texto, QChar separador)
{
    int separadores = 0;
    for (const QChar c : texto) {
        if (c == separador)
            ++separadores;
        else if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    // An empty text is accepted.
    return separadores <= 1;
}

} // namespace ExpressaoFormula
