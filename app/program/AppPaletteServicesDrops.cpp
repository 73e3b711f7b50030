// The filing of parts that a drop brought into the extraction folder: the palette their kind
// calls for takes them, and the user is told once per run when they went to another layer.
#include "app/program/AppPaletteServices.h"

#include "app/folders/CLayerData.h"
#include "app/shell/CCorbelApp.h"
#include "core/ExtractedPartLayer.h"
#include "palettes/OncePerRunMessages.h"
#include "palettes/PaletteText.h"
#include "palettes/skLayoutPalette.h"
#include "palettes/skThumbnailPalette.h"

namespace {

using DropClassifier::PartArrival;

// The notes of one way in, by string number: doors filed on the door layer after a switch,
// other parts filed on the parts layer after a switch, parts the island palette passed on.
struct FilingNotes
{
    unsigned doorsSwitched, partsSwitched, islandPassed;
};

FilingNotes filingNotesOf(PartArrival arrival)
{
    switch (arrival) {
    case PartArrival::PlanDownload: return {38456, 38464, 38457};
    case PartArrival::PlanFileDrop: return {38461, 38466, 38462};
    case PartArrival::FrameFileDrop: return {38459, 38466, 38465};
    }
    return {38456, 38464, 38457};
}

skThumbnailPalette* takingPalette(IStepPalette* palette)
{
    auto* thumbnails = dynamic_cast<skThumbnailPalette*>(palette);
    return thumbnails && thumbnails->AcceptsDownloads() ? thumbnails : nullptr;
}

} // namespace

QString AppPaletteServices::FileExtractedParts(PartArrival arrival)
{
    const FilingNotes notes = filingNotesOf(arrival);
    IStepPalette* current = GetActiveStepPalette();
    // The island patterns take no parts: the single parts layer files them in its favourites.
    const bool fromIsland = qobject_cast<skLayoutPalette*>(dynamic_cast<skThumbnailPalette*>(current)) != nullptr;
    int switched = 0;
    skThumbnailPalette* palette = takingPalette(SwitchLayerForExtractedPart(current, switched));
    if (!palette)
        return {};
    m_currentPartFile.clear();
    // Parts dropped on the frame go to the folder shown while the layer stays.
    const bool intoFolderShown = arrival == PartArrival::FrameFileDrop && !switched;
    auto file = [intoFolderShown](skThumbnailPalette& taking) {
        if (intoFolderShown)
            taking.TakeDownloadedPartsHere();
        else
            taking.TakeDownloadedParts();
    };
    QWidget* owner = GetMainWindow();
    // Doors and windows are filed, not placed.
    if (palette->GetPaletteKind() == IStepPalette::Kind::WindowPro2) {
        file(*palette);
        if (switched)
            OncePerRunMessages::Show(notes.doorsSwitched, owner);
        return {};
    }
    if (fromIsland || switched) {
        DeselectAll();
        UpdateAllViews();
    }
    if (fromIsland) {
        if (qobject_cast<skLayoutPalette*>(palette)) {
            ChangeLayer(skLayoutPalette::kSinglePartsLayer);
            palette = takingPalette(GetActiveStepPalette());
        }
        if (!palette || qobject_cast<skLayoutPalette*>(palette))
            return {};
        palette->TakeDownloadedParts();
        OncePerRunMessages::Show(notes.islandPassed, owner);
        return m_currentPartFile;
    }
    file(*palette);
    if (switched) {
        const QString layer = m_app.GetLayers().GetLayerName(skLayoutPalette::kSinglePartsLayer);
        OncePerRunMessages::Show(notes.partsSwitched, FormatTableString(notes.partsSwitched, {layer}), owner);
    }
    return m_currentPartFile;
}
