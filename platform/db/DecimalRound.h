#pragma once

#include "platform/db/DbExport.h"

namespace db {

// x rounded half away from zero at `decimals` places, taking x as the decimal it was meant to
// be: its 15 significant digits, which is all a double holds reliably (10.70/4 is 2.675 and
// rounds to 2.68, although the double below it is 2.67499999...).
class COMPRAS_DB_EXPORT DecimalRound {
public:
    // Integer arithmetic on the double's own bits where that is exact (magnitudes from 1e-13
    // to below 1e15, up to 22 places, which covers every amount the statements round); the
    // text form below for the rest. Both give the same double for every input.
    static double round(double x, int decimals);

    // The definition itself, through the 15-digit text of x; kept as the reference and for
    // the magnitudes the integer route does not cover.
    static double roundByText(double x, int decimals);
};

} // namespace db
