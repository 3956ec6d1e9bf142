#pragma once
// The translation dictionary: Portuguese source texts looked up exactly (line breaks and blanks
// included) in the English translation of the running program, compiled from
// translations/<program>_en.ts; a text without an entry comes back unchanged. Qt's own texts
// (context menus, standard buttons and dialogs) follow the same language: in Portuguese through
// Qt's Brazilian Portuguese translation (Debian package qt6-translations-l10n).
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTranslator;

class TIvDictionary : public QObject
{
    Q_OBJECT
public:
    // program: the base name of the compiled translation (":/translations/<program>_en.qm").
    explicit TIvDictionary(const QString& program, QObject* owner = nullptr);
    ~TIvDictionary() override;

    int ActiveLanguage() const { return m_language; } // 0 Portuguese, 1 English
    // Installs or removes the program's translation; every open form re-translates before this
    // returns, then OnLanguageChange runs. Any value but 1 means Portuguese.
    void SetActiveLanguage(int language);
    QString Translate(const QString& text) const;
    // The text in the given language (0 Portuguese, 1 English), whichever language is active:
    // words stored in the language of the day they were written are compared through it.
    QString Translate(const QString& text, int language) const;

    // The context of every text the program builds at run time.
    static constexpr const char* Context = "Kelvano";

    std::function<void(TIvDictionary*)> OnLanguageChange;

private:
    QString m_program;
    int m_language = 0;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
    mutable std::unique_ptr<QTranslator> m_english; // loaded when first asked for
};
