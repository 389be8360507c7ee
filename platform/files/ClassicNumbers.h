#pragma once

#include "platform/files/FilesExport.h"
#include <clocale>
#include <locale.h>

namespace files {

// The C library formats numbers after LC_NUMERIC, which a Qt application takes from the
// environment: under pt_BR.UTF-8 printf("%G") writes a decimal comma, and file formats that
// libraries write with printf (a workbook's XML) come out corrupt. While an object of this
// class lives, the calling thread alone formats as the C locale does; the process locale
// (the host's) stays untouched.
class COMPRAS_FILES_EXPORT ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers &) = delete;
    ClassicNumbers &operator=(const ClassicNumbers &) = delete;

private:
    locale_t m_previous;
};

} // namespace files
