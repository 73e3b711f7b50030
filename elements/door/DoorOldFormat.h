// What the oldest layout-file format needs of doors: there a door names an entry of the
// application's catalogue (cbfit.dat) instead of a master stored with the document.
#pragma once

#include <cstdint>

class skDoor;
class skDoorMaster;

namespace DoorOldFormat {

// The archive schema under which doors are written in, and read from, the oldest format. A save
// in that format sets it for the time of the write (platform::classlib::SchemaOverride).
inline constexpr std::uint32_t kOldestSchema = 1;

// Message 38477: some doors are replaced by similar catalogue entries.
inline constexpr unsigned kIdsDoorsReplaced = 38477;

struct CatalogueMatch
{
    std::int32_t index = 0;
    bool convertReversed = false;
    double depth = 0;
};

// The catalogue entry a door is saved as: its own catalogue index, else (after message 38477,
// shown once per run) the entry with the master's model file name, else the entry of the
// model's catalogue number, else entry 0. An index beyond the catalogue raises
// CInvalidArgException.
CatalogueMatch MatchCatalogue(const skDoor& door);

struct LoadedMaster
{
    std::int32_t catalogueIndex = 0;
    std::int32_t masterIndex = -1;
    skDoorMaster* master = nullptr;
    bool convertReversed = false;
};

// A master made from catalogue entry index (clamped into the catalogue) and added to the
// document's masters. Without a catalogue entry or a document: CInvalidArgException.
LoadedMaster MasterForCatalogueEntry(std::int32_t index);

// Whether message 38477 was shown in this run; the reset is for tests.
bool ReplacementNoticeShown();
void ResetReplacementNotice();

} // namespace DoorOldFormat
