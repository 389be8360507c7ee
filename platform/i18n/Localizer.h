#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace i18n {

// Translations of the built-in texts of our controls, read from an INI file with one
// section per language ([Portuguese], [Spanish], ...) of KEY=text lines.
class Localizer {
public:
    // False (and nothing changes) when the file does not exist or cannot be read.
    bool loadFromFile(const QString &path);
    QStringList languages() const { return m_sections; }
    void setLanguageIndex(int index) { m_languageIndex = index; }
    int languageIndex() const { return m_languageIndex; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // The translation of key in the selected language when active, else the fallback.
    QString text(const QString &key, const QString &fallback) const;

    // The localizer our controls read their built-in texts from (none: the fallbacks).
    static void setCurrent(const Localizer *localizer);
    static const Localizer *current();
    static QString currentText(const QString &key, const QString &fallback);

private:
    QStringList m_sections;
    QHash<QString, QHash<QString, QString>> m_texts; // section -> key -> text
    int m_languageIndex = 0;
    bool m_active = false;
};

} // namespace i18n
