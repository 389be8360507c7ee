#pragma once

namespace i18n {

// Qt's own texts (standard buttons, file and print dialogs, edit context menus, key names)
// in the module's language: 1 Portuguese, 2 Spanish, 3 English. Unlike the module's own
// catalogue this one has to sit on the application, because Qt's dialogs look their texts
// up there; the host chose the language, and release() gives the application back as it was.
class QtCatalogue {
public:
    // Installs the catalogue of that language in place of the one installed before; a
    // language Debian's qt6-translations-l10n does not cover leaves Qt's texts as they are.
    static void follow(int language);
    static void release();
    // The installed language, 0 for none.
    static int language();
};

} // namespace i18n
