// The registration-list reader on arbitrary bytes: never a crash, a hang or an allocation beyond
// the lines read, whatever count the header announces; every path kept stays inside the folders.
#include "exchange/partsdata/PartAttrCsv.h"
#include "exchange/partsdata/PartsRegistration.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList notes;
    const PartsRegistration records =
        ReadRegistrationList(PartAttrCsv::DecodeCsvFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))),
                             {QStringLiteral("parts"), QStringLiteral("fit")}, notes);
    for (const PartsRegistrationRecord& record : records)
        for (const QString& part : record.path.split(u'\\'))
            if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/') || part.contains(u':'))
                std::abort();
    return 0;
}
