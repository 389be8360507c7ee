#pragma once

#include <QObject>
#include <QStringList>

namespace i18n {

// The module's user-interface language: 1 Portuguese, 2 Spanish, 3 English. Windows with a
// translation table listen to languageChanged and re-label themselves.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);

    QStringList languages() const { return m_languages; }
    int activeLanguage() const { return m_active; }
    // Setting the current language again does nothing; an unknown number is refused.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_languages;
    int m_active = 1;
};

} // namespace i18n
