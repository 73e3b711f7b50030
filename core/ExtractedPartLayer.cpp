/*
 * Looks at the first unpacked part file and moves the document to the layer for its kind, but only
 * when the current palette does not already suit it. The size of one extension block decides the
 * kind, and the host carries out the layer and tab changes before its active palette is fetched.
 */
#include "core/ExtractedPartLayer.h"

#include "core/ModelServices.h"
#include "core/PartFileHost.h"
#include "platform/m3d/CCWSDKApi.h"

#include <QDir>

#include <cstdint>

namespace {

constexpr int kDoorWindowBlock = 102;
constexpr int kDoorWindowLayer = 4;
constexpr int kFixtureLayer = 5;

// The first part model file of the folder, by name; empty when there is none.
QString firstPartFile(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.m3d")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    const QStringList files = dir.entryList();
    return files.isEmpty() ? QString() : dir.filePath(files.front());
}

} // namespace

IStepPalette* SwitchLayerForExtractedPart(IStepPalette* palette, int& switched)
{
    IPartFileHost* host = ModelServices::PartFileHost();
    if (!host)
        return palette;
    const QString file = firstPartFile(host->GetExtractFolder());
    if (file.isEmpty()) {
        host->EndExtractWait();
        return nullptr;
    }
    std::uint32_t size = 0;
    // A non-zero result counts as failure and leaves palette and layer alone.
    if (host->GetModelLibrary().Mmi_GetExtendBlock(file, -1, kDoorWindowBlock, &size) != 0)
        return palette;

    if (size > 0) { // a door or window model
        if (!palette || palette->GetPaletteKind() == IStepPalette::Kind::WindowPro2)
            return palette;
        // Set before the switch is tried, so 1 does not prove that the layer changed.
        switched = 1;
        if (!ModelServices::Document())
            return palette;
        if (host->SetCurrentLayer(kDoorWindowLayer, true))
            host->SelectLayerTab(kDoorWindowLayer);
        return host->GetActiveStepPalette();
    }

    if (!palette)
        return nullptr;
    const IStepPalette::Kind kind = palette->GetPaletteKind();
    // A thumbnail palette calls for a switch only while its folder combo is hidden.
    const bool fixedFolderThumbnails = kind == IStepPalette::Kind::Thumbnail && !palette->IsFolderComboVisible();
    if (kind != IStepPalette::Kind::WindowPro2 && !fixedFolderThumbnails)
        return palette;
    switched = 1;
    if (!ModelServices::Document())
        return palette;
    // Stricter than the door branch, which still returns the active palette when the layer change
    // fails.
    if (!host->SetCurrentLayer(kFixtureLayer, true) || !host->SelectLayerTab(kFixtureLayer))
        return nullptr;
    return host->GetActiveStepPalette();
}
