/*
 * Holds the active language number, counted from 1, and stores a new one before emitting
 * languageChanged, so slots already read it.
 */
#include "LanguageDispatcher.h"

namespace i18n {

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent), m_languages{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}
{}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_languages.size() || language == m_active)
        return;
    m_active = language;
    emit languageChanged(language);
}

} // namespace i18n
