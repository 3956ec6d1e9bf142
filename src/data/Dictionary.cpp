/*
 * Keeps the program's texts and Qt's own texts in one language by installing and removing
 * QTranslator objects on the application. SetActiveLanguage drops whatever translator is
 * installed, then installs Qt's Brazilian Portuguese file for language 0 or the program's English
 * .qm from resources for language 1. It then delivers the pending LanguageChange events and calls
 * OnLanguageChange. Translate(text) reads the installed program translator. Translate(text,
 * language) reads a separate English translator that is loaded on first use and is never
 * installed.
 */
#include "Dictionary.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

TIvDictionary::TIvDictionary(const QString& program, QObject* owner) : QObject(owner), m_program(program) {}

TIvDictionary::~TIvDictionary()
{
    // A member is set only after its translator was installed, so each non-null one is taken off
    // the application before the unique_ptr frees it.
    for (QTranslator* t : {m_translator.get(), m_qtTranslator.get()})
        if (t)
            QCoreApplication::removeTranslator(t);
}

void TIvDictionary::SetActiveLanguage(int language)
{
    // Any value but 1 becomes 0: 2 or -1 selects Portuguese.
    language = language == 1 ? 1 : 0;
    // Both translators are cleared first, so switching from 1 to 0 leaves the Portuguese source
    // texts on screen.
    for (auto* t : {&m_translator, &m_qtTranslator}) {
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
    }
    m_language = language;
    if (language == 0) {
        // Qt's own texts are English unless told otherwise.
        auto t = std::make_unique<QTranslator>();
        const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The file name is built from the "qt" base, the "_" prefix and the locale's language
        // names. If loading fails, Qt's texts stay in its default English.
        if (t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"), pasta)) {
            QCoreApplication::installTranslator(t.get());
            m_qtTranslator = std::move(t);
        } else {
            qWarning("TIvDictionary: Qt's Portuguese translation is missing from %s", qPrintable(pasta));
        }
    }
    if (language == 1) {
        auto t = std::make_unique<QTranslator>();
        // For program "abc" this is ":/translations/abc_en.qm".
        const QString file = QStringLiteral(":/translations/%1_en.qm").arg(m_program);
        if (t->load(file)) {
            QCoreApplication::installTranslator(t.get());
            m_translator = std::move(t);
        } else {
            // Texts stay in Portuguese; the program goes on.
            qWarning("TIvDictionary: cannot load %s", qPrintable(file));
        }
    }
    // Installing or removing a translator posts LanguageChange to every top-level widget;
    // delivering it now re-translates the open forms before any new text is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (OnLanguageChange)
        OnLanguageChange(this);
}

QString TIvDictionary::Translate(const QString& text) const
{
    // Portuguese, a failed load or an empty text give the text back unchanged.
    if (m_language == 0 || !m_translator || text.isEmpty())
        return text;
    const QString t = m_translator->translate(Context, text.toUtf8().constData());
    return t.isEmpty() ? text : t;
}

QString TIvDictionary::Translate(const QString& text, int language) const
{
    if (language != 1 || text.isEmpty())
        return text;
    // Loaded once and kept even if loading failed; every lookup then finds nothing and returns the
    // text. The member is mutable so this const method can cache it.
    if (!m_english) {
        m_english = std::make_unique<QTranslator>();
        if (!m_english->load(QStringLiteral(":/translations/%1_en.qm").arg(m_program)))
            qWarning("TIvDictionary: cannot load the English translation of %s", qPrintable(m_program));
    }
    const QString t = m_english->translate(Context, text.toUtf8().constData());
    return t.isEmpty() ? text : t;
}
