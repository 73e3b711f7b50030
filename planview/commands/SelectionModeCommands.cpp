// The selection commands that ask for points on the plan: they start a mode
// (the rotations with a picked centre, the mirrors, the two-point and
// parallel moves and copies).
#include "planview/commands/SelectionCommands.h"

#include "document/CCorbelDoc.h"
#include "elements/floor/skFloor.h"
#include "planview/CCorbelView.h"
#include "planview/PlanModes.h"
#include "planview/commands/TransformDialogs.h"
#include "planview/modes/TransformArithmetic.h"
#include "planview/modes/skAssistModes.h"
#include "planview/modes/skInputImageMode.h"
#include "planview/modes/skParaMode.h"
#include "planview/modes/skRevMode.h"
#include "planview/modes/skRotMode.h"
#include "planview/modes/skSelectStringMode.h"

#include <QApplication>

#include <cmath>

using namespace TransformArithmetic;

// The view is attached before the mode is started, so that the mode already has it when StartMode
// runs. Ownership passes to m_modes, and callers have only the result to go by afterwards.
bool SelectionCommands::StartGestureMode(std::unique_ptr<skGestureMode> mode)
{
    mode->AttachView(m_modes.FirstView());
    return m_modes.StartMode(std::move(mode));
}

void SelectionCommands::StartRotateMode(double radians, int count)
{
    if (count == 1)
        StartGestureMode(std::make_unique<skMoveRotMode>(radians));
    else
        StartGestureMode(std::make_unique<skCopyRotMode>(radians, count));
}

// Does not go through StartGestureMode, because Begin is called here and its result decides
// whether the mode is installed. If it is not 1, the unique_ptr destroys the mode and the plain
// mode set before it stays.
void SelectionCommands::OnStartFloorLabelMove()
{
    CCorbelView* view = m_modes.FirstView();
    auto* floor = dynamic_cast<skFloor*>(m_document.GetPrimitiveList()->GetPrimarySelected());
    if (!view || !floor)
        return;
    m_modes.SetPlainMode();
    auto mode = std::make_unique<skSelectStringMode>(*floor);
    mode->AttachView(view);
    if (mode->Begin(*view) == 1)
        m_modes.InstallStarted(std::move(mode));
}

void SelectionCommands::OnMoveTwoPoints()
{
    StartGestureMode(std::make_unique<skMoveAssistMode>(m_document.GetCurrentLayer()));
}

void SelectionCommands::OnCopyTwoPoints()
{
    StartGestureMode(std::make_unique<skCopyAssistMode>(m_document.GetCurrentLayer()));
}

void SelectionCommands::OnOffsetAdjustMove()
{
    StartGestureMode(std::make_unique<skMoveAdjustMode>(m_document.GetCurrentLayer()));
}

void SelectionCommands::OnMirrorMoveAxis() { StartGestureMode(std::make_unique<skMoveRevMode>()); }

void SelectionCommands::OnMirrorCopyAxis() { StartGestureMode(std::make_unique<skCopyRevMode>()); }

void SelectionCommands::OnInputImage()
{
    // The selection is dropped only after the mode has started, so a failed start leaves it as it
    // was.
    if (StartGestureMode(std::make_unique<skInputImageMode>()))
        m_document.GetPrimitiveList()->DeselectAll(nullptr);
}

void SelectionCommands::OnParallelMove()
{
    double distance = 0.0;
    if (!TransformDialogs::Get().AskParallelMove(distance) || distance == 0.0)
        return;
    // NaN is not equal to 0.0 and so passes the test above; it is caught here together with the
    // infinities. A Cancel or a zero ends silently, a value that cannot be used beeps.
    if (!std::isfinite(distance)) {
        QApplication::beep();
        return;
    }
    StartGestureMode(std::make_unique<skParaMoveMode>(distance));
}

void SelectionCommands::OnParallelCopy()
{
    double distance = 0.0;
    int count = 1;
    // A count below 1 is dropped silently like a zero distance, so the mode gets at least one copy
    // to make.
    if (!TransformDialogs::Get().AskParallelCopy(distance, count) || distance == 0.0 || count < 1)
        return;
    if (!std::isfinite(distance)) {
        QApplication::beep();
        return;
    }
    StartGestureMode(std::make_unique<skParaCopyMode>(distance, count));
}

void SelectionCommands::OnRotateByAngle()
{
    ITransformDialogs::Rotation values;
    if (!TransformDialogs::Get().AskRotation(values, false))
        return;
    const double radians = DegreesToRadians(values.degrees);
    if (!IsRotationAngle(radians)) {
        QApplication::beep();
        return;
    }
    // Choice 1 lets the user pick the centre on the plan; any other choice turns the selection at
    // once about its own centre.
    if (values.centreChoice == 1)
        StartRotateMode(radians, 1);
    else
        RotateAboutCentre(radians);
}

void SelectionCommands::OnRotateCopy()
{
    ITransformDialogs::Rotation values;
    if (!TransformDialogs::Get().AskRotation(values, true) || values.count < 1)
        return;
    const double radians = DegreesToRadians(values.degrees);
    if (!IsRotationAngle(radians)) {
        QApplication::beep();
        return;
    }
    if (values.centreChoice == 1) {
        StartRotateMode(radians, values.count);
        return;
    }
    // The centre is taken once, before any copy exists, so that all copies turn about the same
    // point. The angle grows with k: three copies at 30 degrees are turned by 30, 60 and 90
    // degrees.
    skRect outline;
    m_document.GetPrimitiveList()->GetSelectedOutlineBounds(outline, nullptr);
    const skPoint centre = CentreOf(outline);
    CopyLoop(36336, values.count,
             [&](skPrimitiveList& list, int k) { list.RotateSelected(1, k * radians, centre); });
}

