/*
 * Reads an INI-style file into one table of texts per section and looks keys up by language index.
 * The index follows the order in which sections first appear in the file, so reordering them
 * changes which language an index selects.
 */
#include "Localizer.h"

#include <QFile>
#include <QTextStream>

namespace i18n {

bool Localizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // A repeated header adds to the same table without shifting the indexes of later
            // sections.
            if (!m_sections.contains(section))
                m_sections.append(section);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first '=', so K=a=b gives key K and text a=b.
        if (eq > 0 && !section.isEmpty())
            m_texts[section].insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return true;
}

namespace {
// Not owned: it must be reset before the localizer it points to is destroyed.
const Localizer *g_current = nullptr;
}

void Localizer::setCurrent(const Localizer *localizer)
{
    g_current = localizer;
}

const Localizer *Localizer::current()
{
    return g_current;
}

QString Localizer::currentText(const QString &key, const QString &fallback)
{
    return g_current ? g_current->text(key, fallback) : fallback;
}

QString Localizer::text(const QString &key, const QString &fallback) const
{
    if (!m_active || m_languageIndex < 0 || m_languageIndex >= m_sections.size())
        return fallback;
    return m_texts.value(m_sections.at(m_languageIndex)).value(key, fallback);
}

} // namespace i18n
