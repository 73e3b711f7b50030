// What the table builders read of the settings: the table font height and cell margin (section
// Table), the storage unit and the floor list's capacity column (section Others), and the name
// of a layer.
#pragma once

#include <QString>

struct TableSettings
{
    int fontHeight = 40;
    int cellMargin = 10;
    int storageUnit = 0;
    bool capacityColumn = false;
    QString partsLayerName;
};

class skTable;

// The settings as stored now (StorageUnit is read at each build).
TableSettings ReadTableSettings(int fontHeight, int cellMargin, bool capacityColumn);

// One header row, one footer row, the font and margin, every grid line.
void SetUpTable(skTable& table, const TableSettings& settings);
