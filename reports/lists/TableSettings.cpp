/*
 * Gathers the values a table builder needs into one TableSettings and applies the shared ones to a
 * new table. The font height, margin and capacity switch come from the caller, while the storage
 * unit is read from the registry and the layer name from the open document's layer table.
 */
#include "reports/lists/TableSettings.h"

#include "document/DocumentHost.h"
#include "platform/registry/ApplicationKey.h"
#include "reports/table/skTable.h"

namespace {

constexpr int kPartsLayer = 5;

int ReadStorageUnit()
{
    const auto key = platform::registry::Key::open(platform::registry::Hive::CurrentUser,
                                                   platform::registry::applicationKeyPath());
    const auto section = key ? key->openSubKey(u"Others") : std::nullopt;
    const auto value = section ? section->readDword(u"StorageUnit") : std::nullopt;
    // A missing application key, section or value ends here as unit 0, file metres.
    return value ? int(*value) : 0;
}

} // namespace

TableSettings ReadTableSettings(int fontHeight, int cellMargin, bool capacityColumn)
{
    TableSettings settings;
    settings.fontHeight = fontHeight;
    settings.cellMargin = cellMargin;
    settings.capacityColumn = capacityColumn;
    settings.storageUnit = ReadStorageUnit();
    // Without a layer of this number the name stays empty.
    for (const LayerDefinition& layer : DocumentHost::Get().GetLayerTable())
        if (layer.number == kPartsLayer)
            settings.partsLayerName = layer.name;
    return settings;
}

void SetUpTable(skTable& table, const TableSettings& settings)
{
    table.SetHeaderFooterRows(1, 1);
    table.SetFontHeight(settings.fontHeight);
    table.SetCellMargin(settings.cellMargin);
    table.SetGridLines();
}
