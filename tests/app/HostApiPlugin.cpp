// A customizer plug-in for the host API's tests, written as a plug-in author writes one: it
// builds against the interface header alone, finds GetKVTSAPI in the program's global scope and
// calls the object's operations by their place in the interface.
#include "app/hostapi/IKVTSApi.h"

#include <dlfcn.h>

#include <iterator>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

IKVTSApi* g_atLoad = nullptr;   // what GetKVTSAPI gave while the library was initialised
IKVTSApi* g_atEvent1 = nullptr; // what it gave in event 1

IKVTSApi* FindHostApi()
{
    auto get = reinterpret_cast<GetKVTSAPIFunction>(dlsym(RTLD_DEFAULT, "GetKVTSAPI"));
    return get ? get() : nullptr;
}

__attribute__((constructor)) void OnLibraryLoad()
{
    g_atLoad = FindHostApi();
}

struct EnumCount
{
    int calls = 0;
    int stopAt = -1;
    int parts = 0;
};

void CountParts(std::intptr_t context, PartInfo* info, std::int32_t index, std::int32_t* stop)
{
    auto* count = reinterpret_cast<EnumCount*>(context);
    ++count->calls;
    count->parts += info->kindMask == 0x40 ? 1 : 0;
    if (index == count->stopAt)
        *stop = 1;
}

} // namespace

EXPORT void OnLoadCustomizer()
{
    g_atEvent1 = FindHostApi();
    // The plug-in's defaults go to the registry before the settings are read.
    if (g_atEvent1)
        g_atEvent1->WriteProfileInt(u"Plugin", u"Loaded", 7);
}

EXPORT IKVTSApi* PluginApiAtLoad() { return g_atLoad; }
EXPORT IKVTSApi* PluginApiAtEvent1() { return g_atEvent1; }

// Reads the selection as a plug-in does: the count sizes the array.
EXPORT std::int32_t PluginSelection(std::uint32_t* pairs, std::int32_t capacity, std::int32_t* kindMask)
{
    IKVTSApi* api = FindHostApi();
    *kindMask = api->GetSelectedKindMask();
    api->GetSelectedIDs(pairs, capacity);
    return api->CountSelected();
}

// Walks the objects, stopping at an index (-1: never); how many calls the callback had.
EXPORT std::int32_t PluginEnumerate(std::int32_t stopAt, std::int32_t* parts)
{
    EnumCount count;
    count.stopAt = stopAt;
    FindHostApi()->EnumParts(reinterpret_cast<std::intptr_t>(&count), CountParts);
    *parts = count.parts;
    return count.calls;
}

// The last slot before the reserved one: a wrong slot order calls another operation.
EXPORT void PluginLockFreeWalls(std::int32_t on) { FindHostApi()->SetDocumentSwitch6(on); }

// --- the part property sheet: events 45 to 47 and ShowPartProperty ---

namespace {

std::int32_t g_takeObjectProperty = 0;
std::int32_t g_takePartsProperty = 0;
std::int32_t g_addPage = 0;
std::uint32_t g_pageId[2] = {0, 0};

struct SheetLog
{
    std::int32_t confirmed = 0, kind1 = -1, kind2 = -1;
    std::int32_t parts = 0;
    std::uint64_t lastPart = 0;
    PartDisplayBlock lastDisplay{};
    char16_t lastText[64] = {};
    std::int32_t pageEvents = 0;
    std::int32_t pageInits = 0;
} g_sheet;

void OnSheetConfirmed(const void* change, std::int32_t kind1, std::int32_t kind2)
{
    g_sheet.confirmed += change ? 1 : 0;
    g_sheet.kind1 = kind1;
    g_sheet.kind2 = kind2;
}

void OnSheetPart(std::uint32_t idLow, std::uint32_t idHigh, const void* display)
{
    ++g_sheet.parts;
    g_sheet.lastPart = std::uint64_t(idHigh) << 32 | idLow;
    g_sheet.lastDisplay = *static_cast<const PartDisplayBlock*>(display);
    // The text lives only during the call: keep a copy.
    std::size_t n = 0;
    for (; n + 1 < std::size(g_sheet.lastText) && g_sheet.lastDisplay.text[n]; ++n)
        g_sheet.lastText[n] = g_sheet.lastDisplay.text[n];
    g_sheet.lastText[n] = 0;
    g_sheet.lastDisplay.text = g_sheet.lastText;
}

void OnPageInit(std::uint64_t window) { g_sheet.pageInits += window ? 1 : 0; }

// A page on the label page's template, whose control 1006 gives way to the colour picker.
const PartPageDescription kPlugInPage{nullptr, 1579, 1006, OnPageInit};

} // namespace

// Event 45: a non-zero answer takes the Properties command over.
EXPORT std::int32_t OnShowObjectProperty(std::uint64_t, std::int32_t* handled)
{
    *handled = g_takeObjectProperty;
    return 0;
}

// Event 46: a non-zero answer takes the part sheet over.
EXPORT std::int32_t OnShowPartsProperty(std::uint64_t, std::int32_t* handled)
{
    *handled = g_takePartsProperty;
    return 0;
}

// Event 47: adds the plug-in's page for the named part when asked to.
EXPORT std::int32_t OnShowPartsPropertyEx(std::uint64_t, std::uint64_t sheet)
{
    ++g_sheet.pageEvents;
    if (g_addPage)
        FindHostApi()->AddPropertyPage(reinterpret_cast<void*>(sheet), g_pageId[0], g_pageId[1], &kPlugInPage);
    return 0;
}

EXPORT void PluginPropertyAnswers(std::int32_t takeObject, std::int32_t takeParts, std::int32_t addPage,
                                  std::uint32_t idLow, std::uint32_t idHigh)
{
    g_takeObjectProperty = takeObject;
    g_takePartsProperty = takeParts;
    g_addPage = addPage;
    g_pageId[0] = idLow;
    g_pageId[1] = idHigh;
    g_sheet = SheetLog{};
}

EXPORT std::int32_t PluginShowPartProperty(const std::uint32_t* pairs, std::int32_t count, std::int32_t withPage,
                                           std::int32_t display1, std::int32_t display2, std::int32_t layoutMode)
{
    return FindHostApi()->ShowPartProperty(pairs, count, withPage ? &kPlugInPage : nullptr, display1, display2,
                                           OnSheetConfirmed, OnSheetPart, layoutMode);
}

// What the sheet's callbacks and events saw since PluginPropertyAnswers.
EXPORT void PluginSheetLog(std::int32_t* confirmed, std::int32_t* kinds, std::int32_t* parts,
                           std::int32_t* pageEvents, std::int32_t* pageInits)
{
    *confirmed = g_sheet.confirmed;
    kinds[0] = g_sheet.kind1;
    kinds[1] = g_sheet.kind2;
    *parts = g_sheet.parts;
    *pageEvents = g_sheet.pageEvents;
    *pageInits = g_sheet.pageInits;
}

EXPORT const PartDisplayBlock* PluginLastDisplay(std::uint64_t* part)
{
    *part = g_sheet.lastPart;
    return &g_sheet.lastDisplay;
}
