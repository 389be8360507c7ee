// The web-service catalogue's data reader on arbitrary unit files: a unit is refused with a
// message naming the line, or every interface it declares can be found again by name.
#include "FuzzCheck.h"
#include "platform/soap/InterfaceInfo.h"
#include "webservices/ServiceUnit.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const webservices::ServiceUnitSource source{QStringLiteral("Fuzz"), {}};
    try {
        const webservices::ServiceUnit unit(source, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        for (const soap::InterfaceInfo *info : unit.interfaces())
            FUZZ_CHECK(unit.findInterface(info->name) == info, info->name);
    } catch (const std::runtime_error &e) {
        FUZZ_CHECK(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Fuzz.tsv line ")),
                   QString::fromUtf8(e.what()));
    }
    return 0;
}
