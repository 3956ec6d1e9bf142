#include "Dictionary.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>
#include <QtDebug>

TIvDictionary::TIvDictionary(const QString& program, QObject* owner) : QObject(owner), m_program(program) {}

TIvDictionary::~TIvDictionary()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

void TIvDictionary::SetActiveLanguage(int language)
{
    language = language == 1 ? 1 : 0;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    m_language = language;
    if (language == 1) {
        auto t = std::make_unique<QTranslator>();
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
    if (m_language == 0 || !m_translator || text.isEmpty())
        return text;
    const QString t = m_translator->translate(Context, text.toUtf8().constData());
    return t.isEmpty() ? text : t;
}

QString TIvDictionary::Translate(const QString& text, int language) const
{
    if (language != 1 || text.isEmpty())
        return text;
    if (!m_english) {
        m_english = std::make_unique<QTranslator>();
        if (!m_english->load(QStringLiteral(":/translations/%1_en.qm").arg(m_program)))
            qWarning("TIvDictionary: cannot load the English translation of %s", qPrintable(m_program));
    }
    const QString t = m_english->translate(Context, text.toUtf8().constData());
    return t.isEmpty() ? text : t;
}
