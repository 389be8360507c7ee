#include "ClassicNumbers.h"

#include <stdexcept>

namespace files {

namespace {

locale_t classicLocale()
{
    // Created once and kept for the life of the process: threads may still use it.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (classic == locale_t(nullptr))
        throw std::runtime_error("Não foi possível criar a localidade C.");
    return classic;
}

} // namespace

ClassicNumbers::ClassicNumbers() : m_previous(uselocale(classicLocale()))
{}

ClassicNumbers::~ClassicNumbers()
{
    uselocale(m_previous);
}

} // namespace files
