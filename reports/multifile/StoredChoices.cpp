/*
 * Loads and saves the settings of the multi-file tables through a list of named switches, each
 * pointing at the caller's variable. Loading writes through those pointers and saving reads them,
 * so one list serves both directions as long as the variables live.
 */
#include "reports/multifile/StoredChoices.h"

#include "platform/registry/ApplicationKey.h"

#include <algorithm>

namespace {

QString FileKey(int index) { return QStringLiteral("MultiFile%1").arg(index); }

} // namespace

void LoadStoredChoices(QStringView section, const std::vector<StoredSwitch>& switches, QStringList& files,
                       std::int32_t& officeName)
{
    const auto application = platform::registry::openApplicationKeyForRead();
    if (!application)
        return;
    const auto key = application->openSubKey(section);
    // A missing section acts like a missing value: each switch takes its fallback, the file list
    // ends up empty and the office name choice is 0.
    auto dword = [&](QStringView name, std::int32_t fallback) {
        const auto value = key ? key->readDword(name) : std::nullopt;
        return value ? std::int32_t(*value) : fallback;
    };
    for (const StoredSwitch& entry : switches)
        *entry.value = dword(entry.name, entry.fallback);
    files.clear();
    // A count beyond the values the key holds names entries that cannot be there.
    const int count = key ? std::min(dword(u"MultiFileMax", 0), std::int32_t(key->valueNames().size())) : 0;
    for (int i = 0; i < count; ++i) {
        const auto path = key->readString(FileKey(i), 32767);
        // An unreadable entry is kept as an empty path, so later files hold their positions.
        files.append(path.value_or(QString()));
    }
    officeName = dword(u"OfficeName", 0);
}

void SaveStoredChoices(QStringView section, const std::vector<StoredSwitch>& switches, const QStringList& files,
                       std::int32_t officeName)
{
    const auto key = platform::registry::createUserSection(section);
    if (!key)
        return;
    for (const StoredSwitch& entry : switches)
        key->setDword(entry.name, quint32(*entry.value));
    // The count marks the end of the list. Going from five files to two rewrites MultiFile0 and
    // MultiFile1, and loading does not look at higher numbers.
    key->setDword(u"MultiFileMax", quint32(files.size()));
    for (int i = 0; i < files.size(); ++i)
        key->setString(FileKey(i), files[i]);
    key->setDword(u"OfficeName", quint32(officeName));
}

// Floor and the first level are references because just these two are corrected: floor 1 with
// zone1 1 gives floor 0, and all four at 0 give zone0 1.
void NormalizeLocationSwitches(std::int32_t& floor, std::int32_t& zone0, std::int32_t zone1, std::int32_t zone2)
{
    if (zone0 || zone1 || zone2)
        floor = 0;
    else if (!floor)
        zone0 = 1;
}
