/*
 * Turns finished input into plain drawing objects: a polyline, a polygon or an ellipse. Makers
 * registered at static initialisation create the modes, whose constructors load pen, hatch and
 * layer from the document's defaults into the input figure. Once the input is complete, the base's
 * Complete runs ExecuteInput, which builds the object from that figure. The line adds its object
 * to the list itself, while polygon and ellipse go through CommitElement. The ellipse also needs a
 * size from AskSize before it can be placed, and remembers the answer in the document's defaults.
 */
#include "planview/modes/skInputShapeModes.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/ellipse/skEllipse.h"
#include "elements/ellipse/skEllipseSizeDialogs.h"
#include "elements/polygon/skPolygon.h"
#include "elements/polyline/skPolyline.h"
#include "planview/modes/InputModeCommands.h"
#include "planview/modes/InputShapes.h"

#include "platform/ui/MessageBox.h"

#include <memory>

TESSARO_IMPLEMENT_DYNAMIC(skInputLineMode, skPLMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputPolygonMode, skElementInputMode)
TESSARO_IMPLEMENT_DYNAMIC(skInputEllipseMode, skInputPillarMode)

namespace {


// A function-local static is built on first use, so SetSizeQuestion works even when called during
// another file's static initialisation. An empty function means the dialog is shown.
skInputEllipseMode::SizeQuestion& EllipseQuestion()
{
    static skInputEllipseMode::SizeQuestion question;
    return question;
}

// The initialiser runs for its side effect, registering the makers; the bool exists just to give
// it a place to run.
[[maybe_unused]] const bool inputShapeModesRegistered = [] {
    InputModeCommands::SetMaker(InputModeKind::Line, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputLineMode>(request.inputKind, document));
    });
    InputModeCommands::SetMaker(InputModeKind::Polygon, [](CCorbelDoc& document, const InputModeRequest& request) {
        return std::unique_ptr<skMode>(std::make_unique<skInputPolygonMode>(request.inputKind, document));
    });
    // The request's input kind is ignored here because the ellipse constructor fixes it to
    // SizedEllipse.
    InputModeCommands::SetMaker(InputModeKind::Ellipse, [](CCorbelDoc& document, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<skInputEllipseMode>(document));
    });
    return true;
}();

} // namespace

// --- auxiliary lines ---

skInputLineMode::skInputLineMode(int inputKind, CCorbelDoc& document)
    : skPLMode(inputKind, document.GetCurrentLayer(), 0, document.Defaults().m_LineSettings.style[0],
               document.Defaults().m_LineSettings.width[0], platform::gdi::COLORREF(document.Defaults().m_LineSettings.color[0]))
{
}

int skInputLineMode::GetCursorId()
{
    switch (m_kind) {
    case RunOfPoints:
        return 362;
    case Segment:
        return 349;
    case Wire:
        return 350;
    default:
        return -1;
    }
}

int skInputLineMode::ExecuteInput(IModeView& view)
{
    // The list and document are checked before the line is allocated, so the early return has
    // nothing to free.
    skPrimitiveList* list = EditStep(view);
    CCorbelDoc* document = view.GetModeDocument();
    if (!list || !document)
        return 0;
    // A copy is needed because Complete empties the input figure after this returns, while the new
    // line lives on in the list.
    auto* line = new skPolyline(InputPolyline());
    // The line ends are read at completion, not in the constructor, so a settings change made
    // during the input already applies to this line.
    const LineSettings& ends = document->Defaults().m_LineSettings;
    line->m_lineStartStyle = ends.style4;
    line->m_lineStartSize = ends.width4;
    line->m_lineEndStyle = ends.style5;
    line->m_lineEndSize = ends.width5;
    skRect bounds;
    line->CalcBounds(bounds, nullptr);
    line->SetBounds(bounds);
    line->SetBornAtLast(*list);
    list->AddTail(line);
    // In continuous input the selection stays as it was and the mode goes on to the next line.
    // Otherwise the new line becomes the primary selection, ready for the select mode returned
    // below.
    if (!m_continuous) {
        list->DeselectAll(nullptr);
        line->SelectPrimary();
    }
    CommitGesture(view, false);
    return m_continuous ? ModeResult::None : ModeResult::SelectMode;
}

// --- polygons ---

skInputPolygonMode::skInputPolygonMode(int inputKind, CCorbelDoc& document)
    : skElementInputMode(inputKind, 0, platform::gdi::COLORREF(document.Defaults().m_LineSettings.color[1]),
                         document.Defaults().m_LineSettings.width[1], document.Defaults().m_LineSettings.style[1],
                         document.Defaults().m_HatchSettings.style, document.Defaults().m_HatchSettings.width,
                         platform::gdi::COLORREF(document.Defaults().m_HatchSettings.color), document.GetCurrentLayer())
{
}

int skInputPolygonMode::ExecuteInput(IModeView& view)
{
    // The polygon is a copy of the input figure, so emptying the input afterwards does not touch
    // it.
    return CommitElement(view, new skPolygon(InputPolygon()), false);
}

// --- circles and ellipses ---

skInputEllipseMode::skInputEllipseMode(CCorbelDoc& document)
    : skInputPillarMode(SizedEllipse, 0, platform::gdi::COLORREF(document.Defaults().m_EllipseSettings.lineColor), 2, 0,
                        document.Defaults().m_EllipseSettings.hatchStyle, 0,
                        platform::gdi::COLORREF(document.Defaults().m_EllipseSettings.hatchColor), document.GetCurrentLayer())
{
    // The pillar base was given line width 2 and style 0; the Ellipse section's own values replace
    // them here.
    const EllipseSettings& e = document.Defaults().m_EllipseSettings;
    InputPolygon().m_lineStyle = e.lineStyle;
    InputPolygon().m_lineWidth = e.lineWidth;
}

void skInputEllipseMode::SetSizeQuestion(SizeQuestion question) { EllipseQuestion() = std::move(question); }

// The starting size comes from the document's Ellipse section, or from the mode's present size
// without a document. The question or dialog edits local copies, so a cancel leaves both the
// defaults and the shape unchanged.
bool skInputEllipseMode::AskSize(IModeView& view)
{
    CCorbelDoc* document = view.GetModeDocument();
    double width = document ? document->Defaults().m_EllipseSettings.width : m_width;
    double depth = document ? document->Defaults().m_EllipseSettings.height : m_height;
    bool ok = false;
    if (EllipseQuestion()) {
        ok = EllipseQuestion()(width, depth);
    } else {
        skEllipseRectDialog dialog;
        dialog.m_width = width;
        dialog.m_height = depth;
        ok = dialog.DoModal() == platform::ui::IDOK;
        width = dialog.m_width;
        depth = dialog.m_height;
    }
    if (!ok)
        return false;
    if (document) {
        document->Defaults().m_EllipseSettings.width = width;
        document->Defaults().m_EllipseSettings.height = depth;
    }
    // The shape is placed by its centre and unrotated: a width of 300 and a depth of 200 reach 150
    // and 100 to either side of the reference point.
    SetShapeSize(InputAnchor::Centre, width, depth, 0.0);
    return true;
}

int skInputEllipseMode::ExecuteInput(IModeView& view)
{
    const skPolygon& input = InputPolygon();
    // The ellipse is built from its size, not from the polygon, so pen, hatch, layer, group and
    // points must be carried over one by one. A property left out here would keep the ellipse's
    // own default.
    auto* ellipse = new skEllipse(m_width, m_height);
    ellipse->m_lineStyle = input.m_lineStyle;
    ellipse->m_lineWidth = input.m_lineWidth;
    ellipse->m_lineColor = input.m_lineColor;
    ellipse->m_hatchStyle = input.m_hatchStyle;
    ellipse->m_hatchWidth = input.m_hatchWidth;
    ellipse->m_hatchColor = input.m_hatchColor;
    ellipse->m_layer = input.m_layer;
    ellipse->m_group = input.m_group;
    for (const skPoint& point : input.Points())
        ellipse->AddPoint(point);
    return CommitElement(view, ellipse, false);
}
