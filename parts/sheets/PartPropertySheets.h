// The part property sheets: the sheet of one part (skPart::EditProperties)
// and the sheet of several selected parts, whose confirmed values reach the
// parts in one undo step.
#pragma once

struct PartSheetContext;

// The sheet for the selection: nothing (0) without a selected part, the
// one-part sheet when one object is selected, else the sheet of several
// parts. Answers the sheet's result, 1 (OK) or 2 (Cancel).
int EditSelectedPartProperties(const PartSheetContext& context);
