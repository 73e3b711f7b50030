#include "document/ReadSettings.h"

#include "core/geometry/ReadLimits.h"
#include "document/CCorbelDocState.h"
#include "document/DocumentSettings.h"
#include "document/skPaper.h"

#include <algorithm>

namespace ReadSettings {
namespace {

// An arrow a metre long on paper: far larger than any a plan takes.
constexpr double kLargestArrow = 1000.0;
// Plan millimetres per pixel: the zoom steps' finest, the fit's coarsest.
constexpr double kFinestView = 0.5;
constexpr double kCoarsestView = 100000.0;

bool within(double value, double low, double high) { return value >= low && value <= high; } // false for NaN

// A length on the sheet: a margin, the 3D print title's place.
bool onSheet(double value) { return within(value, 0.0, kLongestSide); }

// A length on the plan: positive and within reach.
bool isLength(double value) { return value > 0.0 && value <= kPlanReach; }

// Resets what is not usable and remembers that it did.
class Keeper
{
public:
    template <typename Reset>
    void operator()(bool usable, Reset&& reset)
    {
        if (!usable) {
            reset();
            m_putBack = true;
        }
    }
    bool PutBack() const { return m_putBack; }

private:
    bool m_putBack = false;
};

} // namespace

bool IsSheetSide(double mm) { return mm > 0.0 && mm <= kLongestSide; }

bool KeepPaperUsable(skPaper& paper, Print3DSettings& print, double& scale, const skPoint& frameCentre,
                     bool& centreRead)
{
    Keeper keep;
    // Margins as wide as the sheet leave nothing to print, but the page setup keeps them.
    keep(IsSheetSide(paper.m_width) && IsSheetSide(paper.m_height) && onSheet(paper.m_marginLeft) &&
             onSheet(paper.m_marginTop) && onSheet(paper.m_marginRight) && onSheet(paper.m_marginBottom),
         [&] { paper.SetDefaultSheet(); });
    keep(WithinReach(paper.m_originX, paper.m_originY), [&] { paper.m_originX = paper.m_originY = 0.0; });
    keep(within(scale, kSmallestScale, kLargestScale), [&] { scale = kDefaultScale; });
    // A size of 0 stands for the printer's own paper.
    keep(onSheet(print.paperWidth) && onSheet(print.paperHeight), [&] {
        const Print3DSettings defaults;
        print.paperType = defaults.paperType;
        print.paperWidth = defaults.paperWidth;
        print.paperHeight = defaults.paperHeight;
    });
    keep(std::all_of(print.margins.begin(), print.margins.end(), onSheet),
         [&] { print.margins = Print3DSettings().margins; });
    keep(onSheet(print.titleX) && onSheet(print.titleY), [&] { print.titleX = print.titleY = 0.0; });
    // The centre is what a save found, around objects that may themselves lie out of reach: the
    // frame goes to the centre of the objects that are read instead, without a note.
    if (centreRead && !WithinReach(frameCentre.x, frameCentre.y))
        centreRead = false;
    return keep.PutBack();
}

bool KeepDrawingSettingsUsable(CCorbelDocState& state)
{
    const DocumentDefaults defaults;
    DocumentDefaults& d = state.defaults;
    Keeper keep;
    keep(isLength(d.m_dGridSpan), [&] { d.m_dGridSpan = defaults.m_dGridSpan; });
    keep(WithinReach(state.m_dGridOriginX, state.m_dGridOriginY),
         [&] { state.m_dGridOriginX = state.m_dGridOriginY = 0.0; });
    keep(isLength(d.m_WallSettings.ceilingHeight),
         [&] { d.m_WallSettings.ceilingHeight = defaults.m_WallSettings.ceilingHeight; });
    keep(isLength(d.m_EllipseSettings.width) && isLength(d.m_EllipseSettings.height), [&] {
        d.m_EllipseSettings.width = defaults.m_EllipseSettings.width;
        d.m_EllipseSettings.height = defaults.m_EllipseSettings.height;
    });
    for (float* arrow : {&d.m_LineSettings.width4, &d.m_LineSettings.width5})
        keep(within(*arrow, 0.0, kLargestArrow), [&] { *arrow = 0.0f; });
    return keep.PutBack();
}

ViewTransform UsableView(const ViewTransform& view)
{
    if (!WithinReach(view.originX, view.originY) || !within(view.scale, kFinestView, kCoarsestView))
        return ViewTransform{0.0, 0.0, 0.0, 0};
    return view;
}

} // namespace ReadSettings
