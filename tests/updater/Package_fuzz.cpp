// Content archives and deletion lists of any bytes: every name the updater would take must lie
// below the data folder. Nothing is written or deleted; the property is checked on the paths.

#include "platform/lha/LhaReader.h"
#include "platform/text/CodePage.h"
#include "updater/ContainedPath.h"
#include "updater/CsvField.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const QString kBase = QStringLiteral("/nonexistent-cbupd-base/data");

void checkContained(QStringView relative)
{
    const std::optional<QString> path = updater::ContainedPath(kBase, relative);
    if (path && !path->startsWith(kBase + QLatin1Char('/')))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // As a deletion list: every line's first field.
    for (const QByteArray &line : bytes.split('\n'))
        if (const auto field = updater::GetFirstCsvField(line))
            checkContained(platform::text::fromAnsi(*field));
    // As a content archive: every member's name and content.
    platform::lha::Reader reader(bytes);
    int members = 0;
    while (const auto m = reader.next()) {
        if (++members > 10000)
            break;
        checkContained(platform::text::fromAnsi(m->path));
        reader.readContent([](QByteArrayView) { return true; });
    }
    return 0;
}
