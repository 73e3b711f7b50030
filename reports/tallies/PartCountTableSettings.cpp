/*
 * Ties each switch of the settings to its stored name in one table, which loading and saving
 * share.
 */
#include "reports/tallies/PartCountTableSettings.h"

#include "reports/multifile/StoredChoices.h"

namespace {

constexpr char16_t kPartCountSection[] = u"PartCountTable";

// The entries point into the struct passed in, so they are valid only while it lives. The last
// value is the default.
std::vector<StoredSwitch> Switches(PartCountTableSettings& s)
{
    return {{u"Floor", &s.Floor, 0},         {u"Zone0", &s.Zone0, 1},
            {u"Zone1", &s.Zone1, 0},         {u"Zone2", &s.Zone2, 0},
            {u"Maker", &s.Maker, 1},         {u"ProductName", &s.ProductName, 1},
            {u"ProductNumber", &s.ProductNumber, 1}, {u"Price", &s.Price, 0},
            {u"Count", &s.Count, 1},         {u"Sum", &s.Sum, 0},
            {u"Total", &s.Total, 0}};
}

} // namespace

void PartCountTableSettings::Normalize() { NormalizeLocationSwitches(Floor, Zone0, Zone1, Zone2); }

void LoadPartCountTableSettings(PartCountTableSettings& settings)
{
    LoadStoredChoices(kPartCountSection, Switches(settings), settings.MultiFiles, settings.OfficeName);
}

void SavePartCountTableSettings(const PartCountTableSettings& settings)
{
    // Switches needs a struct it can point into for writing, so the const settings are copied
    // first.
    PartCountTableSettings copy = settings;
    SaveStoredChoices(kPartCountSection, Switches(copy), copy.MultiFiles, copy.OfficeName);
}
