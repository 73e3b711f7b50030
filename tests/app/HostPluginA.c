/* A customizer plug-in for the host's tests: answers a spread of events the way a plug-in
   author writes them against the documented prototypes. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static const uint16_t kCompany[] = {'A', 'c', 'o', 0};
static const uint16_t kName[] = {'A', 'n', 'a', 'm', 'e', 0};
static const uint16_t kKey[] = {'S', 'o', 'f', 't', 'w', 'a', 'r', 'e', '\\', 'A', 0};
static const uint16_t kProduct[] = {'A', 'p', 'r', 'o', 'd', 0};
static const uint16_t kPrefix[] = {'~', 'a', 0};
static const uint16_t kReplacement[] = {0x7F6E, 0x63DB, 0};

EXPORT int32_t OnGetAppString(const uint16_t** company, const uint16_t** name, const uint16_t** key,
                              const uint16_t** product, const uint16_t** prefix)
{
    *company = kCompany;
    *name = kName;
    *key = kKey;
    *product = kProduct;
    *prefix = kPrefix;
    return 0;
}

/* The window handle is the address of a text into which every plug-in appends its letter. */
EXPORT void OnAppInit(uint64_t window)
{
    if (window)
        strcat((char*)(uintptr_t)window, "A");
}

EXPORT int32_t On3DViewShowContextMenu(uint64_t window) { (void)window; return 0; }

EXPORT int32_t OnPartsTableRowUp(uint64_t frame, uint64_t data, uint64_t grid, uint64_t table, int32_t first,
                                 int32_t last, int32_t* cancel)
{
    (void)frame; (void)data; (void)grid; (void)table;
    if (first == 2 && last == 5)
        *cancel = -1;
    return 0;
}

/* Light 1 becomes a dim red light named by the plug-in; others keep the built-in values. */
EXPORT int32_t OnGetDefaultLightSetting(int32_t light, int32_t* kind, double* a, double* b, double* c, double* d,
                                        double* e, double* f, double* g, double* h, double* i, double* j,
                                        int32_t* shadow, uint64_t* name)
{
    (void)b; (void)c; (void)d; (void)e; (void)f; (void)g; (void)h; (void)i;
    if (light != 1)
        return 0;
    *kind = 3;
    *a = 128.0;
    *j = *j + 1.0;
    *shadow = 1;
    *name = (uint64_t)(uintptr_t)kName;
    return 1;
}

/* Accepts only the narrow CP932 path "\x8e\xca\x90\x5e" (写真). */
EXPORT int32_t OnShowRazevudiSetting(uint64_t window, const char* path, int32_t* a, int32_t* b, int32_t* c)
{
    (void)window;
    if (strcmp(path, "\x8e\xca\x90\x5e") != 0)
        return 0;
    *a = 640;
    *b = 480;
    *c = 7;
    return 1;
}

EXPORT int32_t ConvertM3DData(int32_t direction, uint64_t bytes, uint64_t size, uint64_t* out, uint64_t* outSize)
{
    (void)direction; (void)bytes; (void)size; (void)out; (void)outSize;
    return 0;
}

EXPORT uint64_t GetSplashBitmap(void) { return 0x123456789abcULL; }

EXPORT uint64_t OnGetResourceString(int32_t number, const uint16_t* text)
{
    (void)text;
    return number == 10 ? (uint64_t)(uintptr_t)kReplacement : 0;
}

/* Whole 64-bit object IDs arrive. */
static uint64_t g_lastObject;
EXPORT void OnArrangeParts(uint64_t objectId) { g_lastObject = objectId; }
EXPORT uint64_t TestLastObject(void) { return g_lastObject; }

/* A model fetched from a link is replaced by "DL " and the link (narrow); only the low byte of
   the answer counts. Links of other hosts keep their bytes. */
static int g_freed;
EXPORT int32_t OnDownloadM3DData(uint64_t window, uint64_t bytes, uint64_t size, const char* link, uint64_t* out,
                                 uint64_t* outSize)
{
    (void)window;
    if (!link || !bytes || size == 0 || strncmp(link, "http://127.0.0.1:", 17) != 0)
        return 0;
    const size_t n = strlen(link);
    char* copy = (char*)malloc(n + 3);
    memcpy(copy, "DL ", 3);
    memcpy(copy + 3, link, n);
    *out = (uint64_t)(uintptr_t)copy;
    *outSize = n + 3;
    return 0x101;
}
EXPORT void FreeData(uint64_t buffer)
{
    free((void*)(uintptr_t)buffer);
    ++g_freed;
}
EXPORT int TestFreed(void) { return g_freed; }
