// The document's DXF commands: DXF input (ファイル > DXFファイルを読み込む, Ctrl+D) and
// DXF output (DXFファイルに出力する), and the DXF road of the underlay's file command. What they
// keep between runs (the plan layer that takes imported objects, the last DXF folder) belongs to
// the application, which hands it over through the hooks it sets while it runs.
#pragma once

#include "exchange/dxf/DxfFileDialogs.h"

#include <QString>

#include <functional>
#include <vector>

class CCorbelDoc;
struct DocCommandContext;

struct DxfCommandHooks
{
    std::function<int()> inputLayer;
    std::function<void(int)> setInputLayer;
    // The plan layers an import may go onto, in the layer definition's order.
    std::function<std::vector<DxfLayerChoice>()> layers;
    // The last DXF folder, where the input and output dialogs start and which a choice moves.
    std::function<QString*()> folder;
};

namespace DxfCommands {

void AddGroup();
// Empty hooks (the default) give layer 0 and no folder.
void SetHooks(DxfCommandHooks hooks);
// The two commands as the document's command table runs them.
void ReadDxfFile(const DocCommandContext& context);
void WriteDxfFile(CCorbelDoc& document);
// The underlay's file command with a DXF file: the input details, then the drawing onto the
// underlay layer 0, which stays the input layer. True when the drawing came in (the caller fits
// the view to it).
bool ImportUnderlay(CCorbelDoc& document, const QString& path);

} // namespace DxfCommands
