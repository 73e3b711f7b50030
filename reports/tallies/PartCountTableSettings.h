// The fixtures tally's settings: the location columns (the floor names, or one or more zone
// levels), the tally columns, and the layout files of a tally over several files. Kept under the
// application key in "PartCountTable".
#pragma once

#include <QStringList>

#include <cstdint>

struct PartCountTableSettings
{
    std::int32_t Floor = 0;
    std::int32_t Zone0 = 0;
    std::int32_t Zone1 = 0;
    std::int32_t Zone2 = 0;
    std::int32_t Maker = 0;
    std::int32_t ProductName = 0;
    std::int32_t ProductNumber = 0;
    std::int32_t Price = 0;
    std::int32_t Count = 0;
    std::int32_t Sum = 0;
    std::int32_t Total = 0;
    QStringList MultiFiles;
    // The label column of a tally over several files: the office name instead of the file name.
    std::int32_t OfficeName = 0;

    // The floor and the zone levels exclude each other: a zone level on turns the floor off, and
    // with nothing on the zone names are shown.
    void Normalize();
};

// Fills the settings from the registry; values that cannot be read take their defaults (zone
// names, maker, product name and number and quantity on). Without an application key nothing
// changes.
void LoadPartCountTableSettings(PartCountTableSettings& settings);
// Writes every value, silently when the key cannot be created.
void SavePartCountTableSettings(const PartCountTableSettings& settings);
