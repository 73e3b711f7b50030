// What the plan offers the 3D scene: a seat view point registered from the selected chair (32991),
// the two-point view point (32992), looking around a clicked point (33284), the walk-through
// track input (33275) and the room height walls and ceilings are built to (33036).
#pragma once

#include "planview/DocumentCommands.h"

#include "platform/gdi/Color.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class sk3DViewPoint;
class sk3DViewPointArray;
class skMode;
class skPart;

namespace ViewPointCommands {

// The name a seat view point of the part is proposed under: "<text 4><text 3>の視点", numbered
// 001..999 when taken; without those texts the next free "新規視点NNN".
QString ProposeSeatName(const sk3DViewPointArray& points, const skPart& part);
// A seated person's view from the part: the eye over its centre at 1150 mm, looking the way the
// part faces. False when the part has no reference points (no master).
bool MakeSeatViewPoint(const skPart& part, const QString& name, sk3DViewPoint& out);
// One selected part: asks the name, appends the view point, shows it in the 3D window.
void RegisterSeatViewPoint(const DocCommandContext& context);

// Stores the room height and marks the layout modified; with a 3D window the walls, floors,
// pillars and ceilings are built again at the new height.
void ApplyRoomHeight(const DocCommandContext& context, double height);

// The modes these commands start are built by the 3D side, which registers its makers before
// the document's commands are installed; a command without its maker is left out of the map.
enum class ModeKind { ViewDirection, LookAround, Track };
struct ModeRequest
{
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    platform::gdi::COLORREF lineColor = 0;
    int layer = 0;
};
using ModeMaker = std::function<std::unique_ptr<skMode>(CCorbelDoc& document, const ModeRequest& request)>;
void SetModeMaker(ModeKind kind, ModeMaker maker);

// The view direction and look-around modes: installed when they accept their start.
bool StartViewMode(const DocCommandContext& context, ModeKind kind);
// The track input: existing tracks show while one is drawn; a refused start hides them again.
bool StartTrackInput(const DocCommandContext& context);

void Map(const DocCommandContext& context);

} // namespace ViewPointCommands
