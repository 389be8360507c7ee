/*
 * Translates the module's texts from its own catalogue, without installing a translator on the
 * application. setLanguage() swaps the catalogue first and then sends LanguageChange to the
 * watched windows, so a handler that calls translate() gets the new language. All of this shares
 * one static State that has no lock.
 */
#include "ModuleTranslator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace i18n {

namespace {

struct State {
    int language = 1;
    std::unique_ptr<QTranslator> catalogue; // none for Portuguese, the source language
    QList<QPointer<QObject>> windows;
};

State &state()
{
    static State s;
    return s;
}

std::unique_ptr<QTranslator> loadCatalogue(int language)
{
    // Indexed by language number: 0 is a filler and 1 needs no catalogue, so the caller must have
    // checked the range.
    static const char *const names[] = {nullptr, nullptr, "compras_es", "compras_en"};
    if (!names[language])
        return nullptr;
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(QString::fromLatin1(names[language]), QStringLiteral(":/i18n")))
        return nullptr; // a missing catalogue leaves the source texts
    return catalogue;
}

} // namespace

void ModuleTranslator::setLanguage(int language)
{
    State &s = state();
    if (language < 1 || language > 3 || language == s.language)
        return;
    s.language = language;
    s.catalogue = loadCatalogue(language);
    s.windows.removeAll(nullptr);
    // Iterates over a copy, since a handler may call watch() and alter the list; the check below
    // skips windows destroyed by an earlier handler.
    const QList<QPointer<QObject>> windows = s.windows;
    for (const QPointer<QObject> &window : windows) {
        if (window) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(window, &change);
        }
    }
}

int ModuleTranslator::language()
{
    return state().language;
}

QString ModuleTranslator::translate(const char *context, const char *sourceText)
{
    const State &s = state();
    if (s.catalogue) {
        QString text = s.catalogue->translate(context, sourceText);
        // An empty result means the catalogue has no entry, so the source text is used.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(sourceText);
}

void ModuleTranslator::watch(QObject *window)
{
    State &s = state();
    s.windows.removeAll(nullptr);
    if (!s.windows.contains(window))
        s.windows.append(window);
}

} // namespace i18n
