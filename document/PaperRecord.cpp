#include "document/PaperRecord.h"

#include "core/geometry/ReadLimits.h"
#include "document/DocumentSettings.h"
#include "document/skPaper.h"

#include <algorithm>

namespace PaperRecord {
namespace {

bool within(double value, double low, double high) { return value >= low && value <= high; } // false for NaN

// A length on the sheet: a margin, the 3D print title's place.
bool onSheet(double value) { return within(value, 0.0, kLongestSide); }

} // namespace

bool IsSheetSide(double mm) { return mm > 0.0 && mm <= kLongestSide; }

bool KeepUsable(skPaper& paper, Print3DSettings& print, double& scale, const skPoint& frameCentre, bool& centreRead)
{
    bool putBack = false;
    const auto keep = [&putBack](bool usable, auto&& reset) {
        if (!usable) {
            reset();
            putBack = true;
        }
    };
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
    return putBack;
}

} // namespace PaperRecord
