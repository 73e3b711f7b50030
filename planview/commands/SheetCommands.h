// The settings that shape the plan sheet: scale and margins with the paper's outlines (57605)
// and the grid pitch with its display (32771). Each asks its dialog, then applies the answer.
#pragma once

#include "planview/DocumentCommands.h"

#include <functional>

namespace SheetCommands {

struct PageSetup
{
    int showOutlines = 0;
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    int automaticScale = 0;
    double scale = 100.0;
};

// The values the dialog starts with: the paper's, the layout's scale, the typed scale chosen.
PageSetup CurrentPageSetup(const CCorbelDoc& document);
// The paper's outlines follow the answer and its margins are stored. An automatic scale fits the
// paper to what is drawn; a typed scale (held within 5..35000) keeps the printable area's centre.
// Then the view shows the paper. The layout is not marked modified.
void ApplyPageSetup(const DocCommandContext& context, const PageSetup& values);
// Stores the grid and marks the layout modified; the views and the status bar follow.
void ApplyGridSetting(const DocCommandContext& context, double span, bool show);

// How the paper is fitted to an area of the plan (width, height, left, bottom in model mm),
// the margins kept or reset to the area; installed by the program (the start wizard fits the same way).
using DrawingAreaFitter = std::function<void(CCorbelDoc&, bool resetMargins, double, double, double, double)>;
void SetDrawingAreaFitter(DrawingAreaFitter fitter);
// Fits the paper through the installed fitter (nothing without one).
void FitDrawingArea(CCorbelDoc& document, bool resetMargins, double width, double height, double left,
                    double bottom);

void Map(const DocCommandContext& context);

} // namespace SheetCommands
