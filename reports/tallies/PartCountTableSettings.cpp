#include "reports/tallies/PartCountTableSettings.h"

#include "platform/registry/ApplicationKey.h"

#include <algorithm>
#include <array>

namespace {

constexpr char16_t kSection[] = u"PartCountTable";

struct Switch
{
    const char16_t* name;
    std::int32_t PartCountTableSettings::*field;
    std::int32_t fallback;
};

const std::array<Switch, 11> kSwitches{{
    {u"Floor", &PartCountTableSettings::Floor, 0},
    {u"Zone0", &PartCountTableSettings::Zone0, 1},
    {u"Zone1", &PartCountTableSettings::Zone1, 0},
    {u"Zone2", &PartCountTableSettings::Zone2, 0},
    {u"Maker", &PartCountTableSettings::Maker, 1},
    {u"ProductName", &PartCountTableSettings::ProductName, 1},
    {u"ProductNumber", &PartCountTableSettings::ProductNumber, 1},
    {u"Price", &PartCountTableSettings::Price, 0},
    {u"Count", &PartCountTableSettings::Count, 1},
    {u"Sum", &PartCountTableSettings::Sum, 0},
    {u"Total", &PartCountTableSettings::Total, 0},
}};

QString FileKey(int index) { return QStringLiteral("MultiFile%1").arg(index); }

} // namespace

void PartCountTableSettings::Normalize()
{
    if (Zone0 || Zone1 || Zone2)
        Floor = 0;
    else if (!Floor)
        Zone0 = 1;
}

void LoadPartCountTableSettings(PartCountTableSettings& settings)
{
    const auto application = platform::registry::openApplicationKeyForRead();
    if (!application)
        return;
    const auto key = application->openSubKey(kSection);
    auto dword = [&](QStringView name, std::int32_t fallback) {
        const auto value = key ? key->readDword(name) : std::nullopt;
        return value ? std::int32_t(*value) : fallback;
    };
    for (const Switch& entry : kSwitches)
        settings.*entry.field = dword(entry.name, entry.fallback);
    settings.MultiFiles.clear();
    // A count beyond the values the key holds names entries that cannot be there.
    const int count = key ? std::min(dword(u"MultiFileMax", 0), std::int32_t(key->valueNames().size())) : 0;
    for (int i = 0; i < count; ++i) {
        // Paths of any length come back whole; a missing entry is an empty one.
        const auto path = key ? key->readString(FileKey(i), 32767) : std::nullopt;
        settings.MultiFiles.append(path.value_or(QString()));
    }
    settings.OfficeName = dword(u"OfficeName", 0);
}

void SavePartCountTableSettings(const PartCountTableSettings& settings)
{
    const auto key = platform::registry::createUserSection(kSection);
    if (!key)
        return;
    for (const Switch& entry : kSwitches)
        key->setDword(entry.name, quint32(settings.*entry.field));
    key->setDword(u"MultiFileMax", quint32(settings.MultiFiles.size()));
    for (int i = 0; i < settings.MultiFiles.size(); ++i)
        key->setString(FileKey(i), settings.MultiFiles[i]);
    key->setDword(u"OfficeName", quint32(settings.OfficeName));
}
