/*
 * Turns the column switches and the listing choice into named stored values and back, and answers
 * questions about the chosen columns. Loading and saving both go through the list built by
 * Switches, so the two use the same names and defaults. The column questions work on ranges of the
 * item order, so moving an item can change their answers.
 */
#include "reports/attributes/AttrTableSettings.h"

#include "reports/multifile/StoredChoices.h"

namespace {

constexpr char16_t kAttrTableSection[] = u"AttrTable";

// Indexed by Item, so a new item needs its name at the same position; one left out at the end
// would be a null pointer.
const char16_t* const kNames[AttrTableSettings::ItemCount] = {
    u"Zone", u"Area", u"Space", u"Floor", u"ManagementID", u"Maker", u"ProductName", u"ProductNumber", u"Spec",
    u"Etc1", u"Etc2", u"Inner", u"Cost", u"Watt", u"CurrStorage", u"MaxStorage", u"Division", u"Section", u"Title",
    u"Name", u"Furigana", u"IP", u"Mail", u"Number", u"TelNumber", u"Supervisor", u"Remark", u"OriginalCost",
    u"Acquisition", u"Method", u"UsefulLife", u"SalvageValue", u"BookValue", u"LeaseOriginalCost",
    u"LeaseAcquisition", u"LeaseMethod", u"LeaseTerm", u"LeaseRate", u"LeaseMonthly", u"LeaseTotal",
    u"LeaseRestTerm", u"Unlease", u"TotalDep", u"LeaseAsset", u"LeaseLiability", u"LeaseBookValue",
};

// The entries point into `s`, which must outlive the list. The last field is the default: 0 for a
// column, 1 (AnyItemSet) for the listing.
std::vector<StoredSwitch> Switches(AttrTableSettings& s)
{
    std::vector<StoredSwitch> switches;
    for (int item = 0; item < AttrTableSettings::ItemCount; ++item)
        switches.push_back({kNames[item], &s.items[std::size_t(item)], 0});
    switches.push_back({u"Output", &s.output, 1});
    return switches;
}

bool AnyOn(const AttrTableSettings& s, int first, int last)
{
    for (int item = first; item < last; ++item)
        if (s.items[std::size_t(item)])
            return true;
    return false;
}

} // namespace

const char16_t* AttrTableSettings::ItemName(int item) { return item >= 0 && item < ItemCount ? kNames[item] : u""; }

void AttrTableSettings::Load() { LoadStoredChoices(kAttrTableSection, Switches(*this), MultiFiles, OfficeName); }

// Switches needs writable fields, so a const object is saved through a copy.
void AttrTableSettings::Save() const
{
    AttrTableSettings copy = *this;
    SaveStoredChoices(kAttrTableSection, Switches(copy), copy.MultiFiles, copy.OfficeName);
}

// Zone and Floor switched on give 1 + 2 = 3 columns.
int AttrTableSettings::CountColumns() const
{
    int columns = 0;
    for (int item = 0; item < ItemCount; ++item)
        if (items[std::size_t(item)])
            columns += item == Floor ? 2 : 1;
    return columns;
}

bool AttrTableSettings::HasDepreciationColumns() const { return AnyOn(*this, kFirstDepreciation, kFirstLease); }

// Everything from LeaseOriginalCost on counts, so TotalDep alone makes this true and
// HasDepreciationColumns false.
bool AttrTableSettings::HasLeaseColumns() const { return AnyOn(*this, kFirstLease, ItemCount); }
