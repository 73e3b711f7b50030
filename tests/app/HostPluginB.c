/* A second plug-in: it sees what the first wrote and answers after it. */
#include <stdint.h>
#include <string.h>

/* Keeps a load count and a flag for an earlier company string, which the Test functions hand to
   the host's tests, while the other exports mark their call in the caller's buffer or in the
   return value. */
#define EXPORT __attribute__((visibility("default")))

static const uint16_t kCompany[] = {'B', 'c', 'o', 0};
static int g_loaded;
static int g_sawFirst;

EXPORT void OnLoadCustomizer(void) { ++g_loaded; }
EXPORT int TestLoadCount(void) { return g_loaded; }
EXPORT int TestSawFirst(void) { return g_sawFirst; }

EXPORT int32_t OnGetAppString(const uint16_t** company, const uint16_t** name, const uint16_t** key,
                              const uint16_t** product, const uint16_t** prefix)
{
    (void)name; (void)key; (void)product; (void)prefix;
    /* Read before the overwrite below, because afterwards the pointer is non-null whatever came
       in. */
    g_sawFirst = *company != 0;
    *company = kCompany;
    return 0;
}

EXPORT void OnAppInit(uint64_t window)
{
    if (window)
        strcat((char*)(uintptr_t)window, "B");
}

EXPORT int32_t OnEscKeyDown(uint64_t window, int32_t code) { (void)window; return code + 40; }
