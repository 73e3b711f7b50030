/* A customizer plug-in written in C against the record's header, as a plug-in author would:
   it answers the events whose records the model fills and remembers what it received. */
#include "core/plugin/tagCUSTOMEVENT.h"

#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static uint64_t g_objectIds[8];
static int g_objectEvents;
static int g_freed;
static CUSTOMEVENT_CHAR g_text[64];
static uint64_t g_window;

static void remember(uint64_t objectId)
{
    if (g_objectEvents < 8)
        g_objectIds[g_objectEvents] = objectId;
    ++g_objectEvents;
}

EXPORT void OnArrangeParts(uint64_t objectId) { remember(objectId); }
EXPORT void OnDeleteParts(uint64_t objectId) { remember(objectId); }
EXPORT void OnCutParts(uint64_t objectId) { remember(objectId); }

/* Reads the record through its address and chooses a sample drawing. */
EXPORT void OnNewDocumentMenu(tagCUSTOMEVENT* record, int32_t* choice, int32_t* extra)
{
    size_t n = 0;
    while (record->Text1[n] && n + 1 < sizeof g_text / sizeof g_text[0]) {
        g_text[n] = record->Text1[n];
        ++n;
    }
    g_text[n] = 0;
    g_window = record->Window;
    record->Result = 0;
    *choice = 3;
    *extra = record->Param8 + record->Param14;
}

static const char kTag[4] = {'C', 'O', 'N', 'V'};

/* Storing puts a tag in front of the bytes; loading takes it off again. Bytes without the tag
   are not converted. */
EXPORT int32_t ConvertM3DData(int32_t direction, uint64_t bytes, uint64_t size, uint64_t* convertedBytes,
                              uint64_t* convertedSize)
{
    const unsigned char* in = (const unsigned char*)(uintptr_t)bytes;
    unsigned char* out;
    if (direction == 0) {
        out = (unsigned char*)malloc(size + 4);
        memcpy(out, kTag, 4);
        memcpy(out + 4, in, size);
        *convertedSize = size + 4;
    } else {
        if (size < 4 || memcmp(in, kTag, 4) != 0)
            return 0;
        out = (unsigned char*)malloc(size - 4 + 1);
        memcpy(out, in + 4, size - 4);
        *convertedSize = size - 4;
    }
    *convertedBytes = (uint64_t)(uintptr_t)out;
    return 1;
}

EXPORT void FreeData(uint64_t buffer)
{
    free((void*)(uintptr_t)buffer);
    ++g_freed;
}

/* What the test asks of the plug-in afterwards. */
EXPORT int TestPlugin_ObjectEvents(void) { return g_objectEvents; }
EXPORT uint64_t TestPlugin_ObjectId(int i) { return i >= 0 && i < 8 ? g_objectIds[i] : 0; }
EXPORT int TestPlugin_Freed(void) { return g_freed; }
EXPORT const CUSTOMEVENT_CHAR* TestPlugin_Text(void) { return g_text; }
EXPORT uint64_t TestPlugin_Window(void) { return g_window; }
