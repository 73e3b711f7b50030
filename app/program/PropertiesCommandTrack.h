// The properties of one selected walk-through track: the track dialog (with
// its name and "play at once" when the application keeps several tracks a
// layout), and on OK the track pen's defaults, one undo step and the track
// replaced by a copy whose every camera takes the eye height and view angle.
// With "play at once" the copy becomes the current track and plays in the 3D
// window. Nothing happens for several tracks or a track without points.
#pragma once

struct PropertyEditContext;

bool EditTrackProperties(const PropertyEditContext& context);
