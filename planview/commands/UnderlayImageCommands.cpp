/*
 * Flips the underlay picture or tints it with a chosen colour. The public functions pass their one
 * raster call to a shared helper, which checks for a picture, opens an undo step, captures the
 * picture before and after, and then redraws. The colour is asked for in the mapped command and
 * not in Tint, so Tint can be called directly with a known colour. A replaceable question stands
 * before the colour dialog.
 */
#include "planview/commands/UnderlayImageCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "elements/raster/skRaster.h"
#include "planview/CCorbelView.h"
#include "planview/modes/UnderlayHistory.h"

#include <QColorDialog>

namespace UnderlayImageCommands {

namespace {

ColourQuestion& colourQuestion()
{
    // Starts as an empty function, which askColour takes as the sign to show the real dialog.
    static ColourQuestion q;
    return q;
}

std::optional<platform::gdi::COLORREF> askColour(QWidget* parent)
{
    if (colourQuestion())
        return colourQuestion()();
    const QColor chosen = QColorDialog::getColor(Qt::black, parent);
    // Qt reports a cancelled colour dialog as an invalid colour. That becomes an empty optional,
    // so black remains a colour the user can really choose.
    if (!chosen.isValid())
        return std::nullopt;
    return platform::gdi::RGB(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
}

// Changes the picture in one undo step, then marks the layout modified and redraws it.
template <class Change>
void ChangeUnderlayPicture(const DocCommandContext& context, Change change)
{
    CCorbelDoc& doc = context.document;
    skRaster* raster = doc.GetRaster();
    if (!raster || !raster->HasPicture())
        return;
    skPrimitiveList& list = *doc.GetPrimitiveList();
    // No step is opened before the picture check above has passed, so a command without a picture
    // leaves no empty undo step behind.
    list.NextStep();
    const QByteArray before = UnderlayHistory::Capture(*raster);
    change(*raster);
    UnderlayHistory::Record(doc, list.GetCurrentStep(), before, UnderlayHistory::Capture(*raster));
    doc.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    if (context.view)
        context.view->RedrawPlan();
}

} // namespace

// An empty function restores the dialog.
void SetColourQuestion(ColourQuestion q) { colourQuestion() = std::move(q); }

void Flip(const DocCommandContext& context, bool leftToRight)
{
    ChangeUnderlayPicture(context, [leftToRight](skRaster& raster) {
        if (leftToRight)
            raster.FlipHorizontal();
        else
            raster.FlipVertical();
    });
}

void Tint(const DocCommandContext& context, platform::gdi::COLORREF colour)
{
    ChangeUnderlayPicture(context, [colour](skRaster& raster) { raster.Colorize(colour); });
}

void Map(const DocCommandContext& context)
{
    context.document.MapCommand(DocCmd::UnderlayFlipHorizontal, [context] { Flip(context, true); });
    context.document.MapCommand(DocCmd::UnderlayFlipVertical, [context] { Flip(context, false); });
    context.document.MapCommand(DocCmd::UnderlayColour, [context] {
        // The optional is tested, not the colour: black has the value 0 and must still tint.
        if (const auto colour = askColour(context.view))
            Tint(context, *colour);
    });
}

} // namespace UnderlayImageCommands
