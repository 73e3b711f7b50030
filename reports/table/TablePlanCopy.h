// A table as the plan's clipboard block: one group holding a text per filled cell and a line per
// cell border, drawn at 1:100 from the plan origin (10 plan millimetres per 0.1 mm of the
// table), rows going down.
#pragma once

#include <QByteArray>

class CCorbelDoc;
class skTable;

// The block's bytes (the archive form, kind 3 with the plan size); the group and its members
// are on the document's current layer.
QByteArray MakeTablePlanBytes(const skTable& table, CCorbelDoc& document);
