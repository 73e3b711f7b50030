// Where an object read from a file (a layout, a group file, a clipboard block or a frame file) may
// lie: every place it keeps is a number within a thousand kilometres of the plan's origin. No plan
// reaches that far, a view fitted around such an object would show nothing of the rest, and the
// drawing, the scroll bars and the 3D scene take every such place as it is.
#pragma once

class skPrimitive;

namespace PlanReach {

// Whether every place the object keeps (its stored bounds, its geometry's and its drawing's
// bounds, its points and its position) lies within reach; a NaN does not. A group stands for its members and is
// looked at through them.
bool IsPlaced(skPrimitive& object);

// Tells the user how many objects a group file or a clipboard block left out by that rule, in
// the words a layout's load uses; nothing when none was.
void ReportLeftOut(int objects);

} // namespace PlanReach
