#include "QtCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace i18n {

namespace {

// Qt's catalogue files per module language (index 0 unused).
constexpr const char *Catalogues[] = {nullptr, "qtbase_pt_BR", "qtbase_es", "qtbase_en"};

QString translationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Qt's English texts are its source texts, so its English catalogue is nearly empty and a
// host running in another language would still show its own words through the module's
// windows. A text that Qt's catalogues know comes back as Qt wrote it.
class EnglishCatalogue : public QTranslator {
public:
    bool load()
    {
        // Without the English file (it only adds plural forms) Qt's source texts serve.
        (void)m_english.load(QString::fromLatin1(Catalogues[3]), translationsFolder());
        return m_known.load(QString::fromLatin1(Catalogues[1]), translationsFolder());
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        QString english = m_english.translate(context, sourceText, disambiguation, n);
        if (!english.isEmpty())
            return english;
        if (m_known.translate(context, sourceText, disambiguation, n).isEmpty())
            return {};
        return QString::fromUtf8(sourceText);
    }

    bool isEmpty() const override { return m_known.isEmpty(); }

private:
    QTranslator m_english;
    QTranslator m_known;
};

std::unique_ptr<QTranslator> load(int language)
{
    if (language == 3) {
        auto english = std::make_unique<EnglishCatalogue>();
        return english->load() ? std::move(english) : nullptr;
    }
    auto catalogue = std::make_unique<QTranslator>();
    return catalogue->load(QString::fromLatin1(Catalogues[language]), translationsFolder()) ? std::move(catalogue)
                                                                                            : nullptr;
}

struct State {
    int language = 0;
    std::unique_ptr<QTranslator> catalogue;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void QtCatalogue::follow(int language)
{
    State &s = state();
    if (language < 1 || language > 3 || language == s.language || !QCoreApplication::instance())
        return;
    release();
    s.catalogue = load(language);
    if (s.catalogue && QCoreApplication::installTranslator(s.catalogue.get()))
        s.language = language;
    else
        s.catalogue.reset();
}

void QtCatalogue::release()
{
    State &s = state();
    if (s.catalogue && QCoreApplication::instance())
        QCoreApplication::removeTranslator(s.catalogue.get());
    s.catalogue.reset();
    s.language = 0;
}

int QtCatalogue::language()
{
    return state().language;
}

} // namespace i18n
