// Block 0 (definition information) from the measured model, and the symbol block with its
// companions written as one change of the file.

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"

#include "core/ModelServices.h"
#include "platform/m3d/ModelFileAccess.h"

#include <QFileInfo>

#include <cmath>
#include <functional>

namespace {

// Measures the model of file (the path the library reads) and writes block 0 there; messages
// name shownPath. 1 when written, 0 after a message.
int writeDefinitionBlock(PartFileMaster& master, const QString& file, bool fit, const QString& shownPath)
{
    IModelApplication* application = ModelServices::Application();
    if (!application)
        return 0;
    CCWSDKApi& api = ModelFileAccess();
    api.Mmi_SetSearchPath(0, 0, application->GetTempWorkFolder());
    int bmpSize = 0;
    QByteArray name;
    PointF_t boundary[4];
    const bool measured = api.Mmi_GetBmpSize(file, nullptr, nullptr, nullptr, &bmpSize) == 0
        && api.Mmi_LoadFile(-1, file, &name, bmpSize, nullptr) >= 0
        && api.Mmi_GetPartsDefBoundary(0, &boundary[0], &boundary[1], &boundary[2], &boundary[3]) == 0;
    api.Mmi_DeleteSearchPath(0, 0);
    if (!measured) {
        ShowPartFileError(1, shownPath);
        return 0;
    }
    if (fit)
        master.FitSymbolsToSize(boundary[1].x - boundary[0].x, boundary[1].z - boundary[0].z);
    const QByteArray block = DefinitionBlock::Compose(boundary, master.PlacementKind, master.PlacementHeight);
    const int result =
        PartBlockAccess::WriteResult(api.Mmi_SetExtendBlockData(file, -1, PartFileBlock::Definition, block));
    if (result) {
        ShowPartFileError(result, shownPath);
        return 0;
    }
    return 1;
}

// On a copy of the file: the definition block, then `shapes` (a writer's result for the copy's
// path), then the sizes and properties (in the given order), then the copy put in the file's
// place. 1 when all was written, 0 after a failure message naming the file.
int writeWithDefinition(PartFileMaster& master, const QString& path, bool fit, bool propertiesFirst,
                        const std::function<int(const QString& work)>& shapes)
{
    if (!ModelServices::Application())
        return 0;
    if (!QFileInfo::exists(path)) {
        ShowPartFileError(3, path);
        return 0;
    }
    PartBlockAccess::FileCopy copy(path);
    if (const int result = copy.Open()) {
        ShowPartFileError(result, path);
        return 0;
    }
    const QString work = copy.Path();
    PartBlockAccess::LibrarySession session;
    ModelFileAccess().Mmi_InitExtendBlock();
    if (!writeDefinitionBlock(master, work, fit, path))
        return 0;
    int result = shapes(work);
    if (!result)
        result = propertiesFirst ? WritePartPropertiesBlock(master, work) : WritePartSizeBlock(master, work);
    if (!result)
        result = propertiesFirst ? WritePartSizeBlock(master, work) : WritePartPropertiesBlock(master, work);
    if (!result)
        result = copy.Commit();
    if (result) {
        ShowPartFileError(result, path);
        return 0;
    }
    return 1;
}

} // namespace

int WritePartDefinitionBlock(PartFileMaster& master, const QString& path, bool fit)
{
    return writeDefinitionBlock(master, path, fit, path);
}

int WritePartFileBlocks(PartFileMaster& master, const QString& path, int modelIndex, int symbolKind, bool fit)
{
    return writeWithDefinition(master, path, fit, true, [&](const QString& work) {
        const QByteArray symbol = ComposeSymbolBlock(std::fabs(master.PlanBox.x2 - master.PlanBox.x1),
                                                     std::fabs(master.PlanBox.y2 - master.PlanBox.y1), master.Symbols);
        const int id = symbolKind == 1 ? PartFileBlock::ElevationSymbol : PartFileBlock::PlanSymbol;
        return PartBlockAccess::WriteResult(ModelFileAccess().Mmi_SetExtendBlockData(work, modelIndex, id, symbol));
    });
}

int WritePartSolidArea(const QString& path, PartFileMaster& master)
{
    return writeWithDefinition(master, path, false, false,
                               [&](const QString& work) { return WritePartSolidAreaBlock(work, master); });
}

int WritePartMovableArea(const QString& path, PartFileMaster& master)
{
    return writeWithDefinition(master, path, false, false,
                               [&](const QString& work) { return WritePartMovableAreaBlock(work, master); });
}

int WritePartWorkArea(const QString& path, PartFileMaster& master)
{
    return writeWithDefinition(master, path, false, false,
                               [&](const QString& work) { return WritePartWorkAreaBlock(work, master); });
}
