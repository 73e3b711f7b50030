#include "exchange/dxf/DxfExport.h"

#include "core/dxf/DxfEntities.h"
#include "core/LayerNumbers.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/skPaper.h"
#include "exchange/dxf/DxfImport.h"

#include "platform/paths/ReplacingFile.h"

namespace {

void ExportList(const skPrimitiveList& list, const skMatrix2D& matrix, CDxfFile& file)
{
    list.ForEach([&](skPrimitive* object) {
        if (object->IsVisible() && object->IsAlive(list))
            object->ExportDxf(file, matrix);
    });
}

} // namespace

void FillDxfFromLayout(CCorbelDoc& document, double factor, CDxfFile& file)
{
    const skMatrix2D matrix(1.0 / factor, 0.0, 0.0, 1.0 / factor, 0.0, 0.0);
    skPrimitiveList& list = *document.GetPrimitiveList();
    // The walls' outlines as they stand now, with the solid pillars joining the merged outline;
    // the plan's own form of them comes back afterwards.
    list.RecalcWallConnections(nullptr, 1);
    ExportList(list, matrix, file);
    list.RecalcWallConnections(nullptr, 0);
    if (document.GetCurrentLayer() != kFrameLayer)
        ExportList(document.GetPaper().Frame(), matrix, file);
    // Limits from the extents give the receiving program a line-type scale that shows the dashes.
    file.SetLimits(file.CalcExtents());
}

QString ExportDxfFile(CCorbelDoc& document, const QString& path, double factor)
{
    if (!IsUsableDxfFactor(factor))
        return QStringLiteral("DXF出力の倍率が正しくありません。DXF出力詳細設定で 0 より大きい値を指定してください。");
    CDxfFile file;
    FillDxfFromLayout(document, factor, file);
    platform::paths::ReplacingFile out(path);
    if (!out.Open())
        return QStringLiteral("ファイル %1 を開くことができません").arg(path);
    const QByteArray bytes = file.WriteDxf();
    if (out.File().write(bytes) != bytes.size() || !out.Commit())
        return QStringLiteral("ファイル %1 に書き込めません").arg(path);
    return QString();
}
