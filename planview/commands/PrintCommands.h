// Printing the plan: Print (57607, 33043, 57608) fits the paper to the drawing, asks the print
// dialog and prints on the chosen printer; Print preview (57609) shows the page in the main
// frame in place of the plan view until its Close or Print. Both put the view back as it was.
// Print Setup (57606) chooses printer, paper, margins and scale; Print range (33010) starts the
// mode in which a dragged rectangle is previewed.
#pragma once

#include "planview/DocumentCommands.h"

#include <functional>

class QWidget;
class skPreviewView;

namespace PrintCommands {

constexpr unsigned kPrint = 57607;
constexpr unsigned kPrintMenu = 33043;
constexpr unsigned kPrintDirect = 57608;
constexpr unsigned kPreview = 57609;
constexpr unsigned kPrintSetup = 57606;
constexpr unsigned kPrintRange = 33010;

// Shows the preview in the main frame in place of the plan view; null brings the plan view
// back (the preview is then deleted by its placer). Installed by the program.
using PreviewPlacer = std::function<void(skPreviewView* preview)>;
void SetPreviewPlacer(PreviewPlacer placer);

// Asks the print dialog and prints the plan as it lies on the paper; false when cancelled or
// the printer could not be written.
bool PrintWithDialog(const DocCommandContext& context);
// The print command: the paper fitted to the drawing first, the view put back after.
void OnFilePrint(const DocCommandContext& context);
// The preview of the paper fitted to the drawing; without a placer nothing is shown.
void OnFilePrintPreview(const DocCommandContext& context);
// The preview of the paper as it lies (the print range has placed it).
void OpenPrintPreview(const DocCommandContext& context);
// Print Setup: printer, paper, margins and scale; the frame follows a new paper.
void OnFilePrintSetup(const DocCommandContext& context);
// The open preview, if any.
skPreviewView* CurrentPreview();

void Map(const DocCommandContext& context);

} // namespace PrintCommands
