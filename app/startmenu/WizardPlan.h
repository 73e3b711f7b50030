// The rough office floor that the start wizard builds from its answers: a floor of the chosen
// outline on the walls layer and one wall along each of its edges, in one undo step.
#pragma once

#include "app/startmenu/StartWizardAnswers.h"

class CCorbelDoc;
class skFloor;
class skPrimitiveList;
class skWall;

namespace WizardPlan {

constexpr int kWallLayer = 2;

// Builds the floor and its walls into the document's list and marks the document modified.
void ApplyWizardAnswers(const StartWizardAnswers& answers, CCorbelDoc& document);

// A floor with the document's floor settings, its numbered default name and a grey hatch.
skFloor* NewWizardFloor(CCorbelDoc& document);

// A wall of the document's wall colours, automatic height and 50 mm on each side, from start to
// end, born in the current step and appended to the list.
skWall* AddWizardWall(skPrimitiveList& list, const skPoint& start, const skPoint& end, CCorbelDoc& document);
skWall* AddWizardWallTransformed(const skPoint& start, const skPoint& end, const skMatrix2D& transform,
                                 CCorbelDoc& document, skPrimitiveList& list);

} // namespace WizardPlan
