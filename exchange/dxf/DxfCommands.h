// The document's DXF commands: DXF input (ファイル > DXFファイルを読み込む, Ctrl+D) and
// DXF output (DXFファイルに出力する). What they keep between runs (the plan layer
// that takes imported objects, the last DXF folder) belongs to the application,
// which hands it over through the hooks it sets while it runs.
#pragma once

#include <QString>

#include <functional>

struct DxfCommandHooks
{
    std::function<int()> inputLayer;
    std::function<QString()> lastFolder;
    std::function<void(const QString&)> setLastFolder;
};

namespace DxfCommands {

void AddGroup();
// Empty hooks (the default) give layer 0 and no folder.
void SetHooks(DxfCommandHooks hooks);

} // namespace DxfCommands
