// A customizer plug-in for the host API's tests, written as a plug-in author writes one: it
// builds against the interface header alone, finds GetKVTSAPI in the program's global scope and
// calls the object's operations by their place in the interface.
#include "app/hostapi/IKVTSApi.h"

#include <dlfcn.h>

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
