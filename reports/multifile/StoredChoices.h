// The registry form the multi-file tables' settings share: switches as DWORD values under their
// names, the file list as "MultiFileMax" and "MultiFile%d", and "OfficeName", in a subkey of the
// application key.
#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

struct StoredSwitch
{
    const char16_t* name;
    std::int32_t* value;
    std::int32_t fallback; // when the value cannot be read
};

// Without an application key nothing changes. File paths of any length come back whole; a
// missing entry is an empty one.
void LoadStoredChoices(QStringView section, const std::vector<StoredSwitch>& switches, QStringList& files,
                       std::int32_t& officeName);
// Silent when the key cannot be created.
void SaveStoredChoices(QStringView section, const std::vector<StoredSwitch>& switches, const QStringList& files,
                       std::int32_t officeName);

// The location switches exclude each other: a zone level on turns the floor off, and with
// nothing on the zone names are shown.
void NormalizeLocationSwitches(std::int32_t& floor, std::int32_t& zone0, std::int32_t zone1, std::int32_t zone2);
