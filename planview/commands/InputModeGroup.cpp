/*
 * Registers two families of commands on the document: those that start input modes, taken from a
 * fixed list, and the selection commands, found by asking SelectionCommands about each number in a
 * range. In both cases the handler builds a short-lived command object and passes it the number.
 */
#include "planview/commands/PlanCommandGroups.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "planview/commands/SelectionCommands.h"
#include "planview/modes/InputModeCommands.h"

namespace {

// The commands that start input modes (also the measuring and element point modes).
constexpr unsigned kModeCommands[] = {
    DocCmd::ModeSelect,          DocCmd::ModeNone,           DocCmd::InputLine,          DocCmd::InputLineAlias,
    DocCmd::InputLineDiagRect,   DocCmd::InputLineSizeRect,  DocCmd::InputPolygon,       DocCmd::InputPolygonDiagRect,
    DocCmd::InputPolygonSizeRect, DocCmd::InputText,         DocCmd::InputWall,          DocCmd::InputWallDiagRect,
    DocCmd::InputWallSizeRect,   DocCmd::InputFloor,         DocCmd::InputFloorDiagRect, DocCmd::InputFloorSizeRect,
    DocCmd::InputPillar,         DocCmd::InputPillarDiagRect, DocCmd::InputPillarSizeRect,
    DocCmd::InputPillarCircleSizeRect, DocCmd::InputCeiling, DocCmd::InputCeilingDiagRect, DocCmd::InputCeilingSizeRect,
    DocCmd::InputBeam,           DocCmd::InputBeamDiagRect,  DocCmd::InputBeamSizeRect,  DocCmd::InputCircle,  DocCmd::MeasureDistance,    DocCmd::MeasureArea,
    DocCmd::MeasureAngle,        DocCmd::InputPoint,         DocCmd::InputSnapPoint,     DocCmd::InputPrism,
    DocCmd::InputDimension,      DocCmd::InputVerticalDimension, DocCmd::InputParallelDimension, DocCmd::InputLeader,
    DocCmd::InputWiring,         DocCmd::UnderlayAdjust,     DocCmd::UnderlayAdjustTilt, DocCmd::UnderlayAdjustSize,
    DocCmd::UnderlayAdjustPosition, DocCmd::UnderlayAdjustVertical,
};

// Both ends are included, so 8233 numbers are offered. A selection command numbered outside this
// range would not be mapped, whatever Handles says.
constexpr unsigned kFirstCommand = 32768;
constexpr unsigned kLastCommand = 41000;

} // namespace

void MapInputModeCommands(const DocCommandContext& context)
{
    // Being in the list is not enough: a number that IsInputModeCommand does not accept is skipped
    // silently, so a new mode command has to be known in both places.
    for (unsigned id : kModeCommands)
        if (InputModeCommands::IsInputModeCommand(id))
            context.document.MapCommand(id, [context, id] {
                // A new object serves each call, so nothing stored in it survives to the next
                // command. The id is captured by value because the loop variable is gone by then.
                InputModeCommands(context.modes, context.document).OnCommand(id);
            });
}

void MapSelectionCommands(const DocCommandContext& context)
{
    // The selection commands answer which numbers they take: every number of the program's own
    // command range is offered.
    for (unsigned id = kFirstCommand; id <= kLastCommand; ++id)
        if (SelectionCommands::Handles(id))
            context.document.MapCommand(id, [context, id] {
                // Built anew for each command from the context copy, whose document and modes must
                // still exist when the handler runs.
                SelectionCommands(context.document, context.modes).OnCommand(id);
            });
}
