#include "core/AppColorTable.h"

namespace {
IColorTableHost* g_host = nullptr;
}

namespace AppColorTable {

IColorTableHost* Host()
{
    return g_host;
}

void SetHost(IColorTableHost* host)
{
    g_host = host;
}

skColorArray* Table()
{
    return g_host ? &g_host->GetColorTable() : nullptr;
}

void Reset()
{
    g_host = nullptr;
}

} // namespace AppColorTable
