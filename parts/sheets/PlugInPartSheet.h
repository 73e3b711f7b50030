// The part property sheet a plug-in opens for parts it names: with one part the plug-in's own
// page and the label page, with several the basic page and the label page with change boxes. On
// OK the values reach every named part in one undo step, and the plug-in hears of the change
// once and of each changed part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPartsPropertyPageInfo;
class skPart;
struct PartAttrChange;
struct PartSheetContext;

struct PlugInPartSheet
{
    // The parts by ID; the first one's values are shown.
    std::vector<std::uint64_t> ids;
    // The plug-in's page for the first part (empty or null: none).
    std::function<std::unique_ptr<CPartsPropertyPageInfo>(const skPart& first)> makePage;
    // The display kinds the one-part label page starts with.
    std::int32_t display1 = 0;
    std::int32_t display2 = 0;
    // The layout mode of the several-parts basic page.
    int layoutMode = 1;
    // After OK, before any part changes: the change record and the chosen display kinds.
    std::function<void(const PartAttrChange& change, std::int32_t display1, std::int32_t display2)> onConfirmed;
    // Each part's ID and its changed copy, with the change applied, before its height and
    // extended items.
    std::function<void(std::uint64_t id, const skPart& copy)> onPartChanged;
};

// 0 after OK with every part changed (then the context's changed hook has run); -1 after Cancel, when the first ID names no live part, or
// when a later one names none (the parts before it stay changed in the open step).
int RunPlugInPartSheet(const PartSheetContext& context, const PlugInPartSheet& request);
