// A shared library that is not a resource library: it lacks the data export.
extern "C" __attribute__((visibility("default"))) int GetLocaleID()
{
    return 1041;
}
