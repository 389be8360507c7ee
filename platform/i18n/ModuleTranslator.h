#pragma once

#include <QString>

class QObject;

namespace i18n {

// The module's own translated texts. Portuguese is the source language of every window;
// Spanish and English come from compiled Linguist catalogues among the module's resources.
// The catalogues are kept here rather than installed on the application object: installing
// them there would re-label the host's own windows and outlive the module.
class ModuleTranslator {
public:
    // 1 Portuguese, 2 Spanish, 3 English; anything else is ignored. A change sends
    // QEvent::LanguageChange to every watched window, which re-labels itself.
    static void setLanguage(int language);
    static int language();

    // The text for the active language; the source text itself when the catalogue has none.
    static QString translate(const char *context, const char *sourceText);

    // Registers a window for re-labelling; a destroyed window drops out by itself.
    static void watch(QObject *window);
};

} // namespace i18n

// Gives a class a static tr() over the module's own catalogue, with `context` as the context:
// the translation tools find its texts as they find those of Q_DECLARE_TR_FUNCTIONS (the
// lupdate target maps one macro to the other), while QObject::tr would read the host's
// catalogues instead of the module's.
#define COMPRAS_TR_FUNCTIONS(context)                                                                                  \
public:                                                                                                                \
    static QString tr(const char *sourceText)                                                                          \
    {                                                                                                                  \
        return ::i18n::ModuleTranslator::translate(#context, sourceText);                                              \
    }                                                                                                                  \
                                                                                                                       \
private:
