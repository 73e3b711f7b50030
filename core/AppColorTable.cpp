/*
 * Keeps one host pointer, which it does not own and which must stay valid until replaced or Reset,
 * and answers table requests through it, loading text tables on demand.
 */
#include "core/AppColorTable.h"

#include "core/CConvColorTable.h"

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

namespace {

template <class Table>
const Table* loaded(Table& table)
{
    // Tested on each request, so a table emptied by RemoveAll is read again.
    if (!table.IsLoaded())
        LoadTextListFile(table);
    return &table;
}

} // namespace

const CConvColorTable* ConvColors()
{
    return g_host ? loaded(g_host->GetConvColorTable()) : nullptr;
}

const CDataArray* TextureNames(TextureNameTable table)
{
    return g_host ? loaded(g_host->GetTextureNameTable(table)) : nullptr;
}

} // namespace AppColorTable
