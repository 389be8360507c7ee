/*
 * Turns a QFont into a matching pair: a QRawFont to measure with and a cairo face to draw with.
 * rawFont() asks fontconfig for the file, file() reads it once and keeps it in m_files, and the
 * pair is kept in m_loaded under family, style and pixel size. face() goes the other way, from a
 * raw font to its cairo face, so it relies on rawFont() having been called before.
 */
#include "CairoFonts.h"

#include <QFile>
#include <QFont>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <stdexcept>

namespace report {

namespace {

struct PatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

CairoFonts::~CairoFonts()
{
    // The references are released here alone: a Loaded borrows the face its File owns.
    for (const File &f : std::as_const(m_files))
        cairo_font_face_destroy(f.face);
}

QByteArray CairoFonts::fileOf(const QFont &font)
{
    Pattern wanted(FcPatternCreate());
    const QByteArray family = font.family().toUtf8();
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, font.bold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    // The configured substitution rules run first, then defaults fill what is left open;
    // FcFontMatch expects both to have been done.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8 *path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        throw std::runtime_error(tr("Fonte não encontrada: %1").arg(font.family()).toStdString());
    // The path string belongs to the match pattern, so it is copied before that is destroyed.
    return QByteArray(reinterpret_cast<const char *>(path));
}

CairoFonts::File &CairoFonts::file(const QByteArray &path)
{
    auto it = m_files.find(path);
    if (it != m_files.end())
        return *it;
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(tr("Fonte ilegível: %1").arg(in.fileName()).toStdString());
    File f;
    f.data = in.readAll();
    // Face 0 of the file on both sides: QRawFont loads the first face of a collection too.
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8 *>(path.constData()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, 0);
    f.face = cairo_ft_font_face_create_for_pattern(pattern.get());
    return *m_files.insert(path, f);
}

// A 10 point font at 300 dpi gives 41.67, so 42 pixels; sizes that round alike share one entry.
QRawFont CairoFonts::rawFont(const QFont &font, int dpi)
{
    // Whole pixels, as Qt resolves a point size on a device: the glyphs' advances, and with
    // them every right-aligned figure, are then those of the other routes to the pixel.
    const int pixelSize = qRound(font.pointSizeF() * dpi / 72.0);
    const QString key
        = QStringLiteral("%1|%2|%3|%4").arg(font.family()).arg(int(font.bold())).arg(int(font.italic())).arg(pixelSize);
    auto it = m_loaded.constFind(key);
    if (it != m_loaded.constEnd())
        return it->raw;
    File &f = file(fileOf(font));
    Loaded loaded{QRawFont(f.data, pixelSize, QFont::PreferNoHinting), f.face};
    if (!loaded.raw.isValid())
        throw std::runtime_error(tr("Fonte ilegível: %1").arg(font.family()).toStdString());
    // Stored only once valid, so a font that failed to load is tried again on the next call.
    m_loaded.insert(key, loaded);
    return loaded.raw;
}

cairo_font_face_t *CairoFonts::face(const QRawFont &raw) const
{
    for (const Loaded &l : m_loaded)
        if (l.raw == raw)
            return l.face;
    return nullptr;
}

} // namespace report
