#include "Dictionary.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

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
        if (t->load(QStringLiteral(":/translations/%1_en.qm").arg(m_program))) {
            QCoreApplication::installTranslator(t.get());
            m_translator = std::move(t);
        }
    }
    if (OnLanguageChange)
        OnLanguageChange(this);
}

QString TIvDictionary::Translate(const QString& text) const
{
    if (m_language == 0)
        return text;
    return QCoreApplication::translate("Kelvano", text.toUtf8().constData());
}
