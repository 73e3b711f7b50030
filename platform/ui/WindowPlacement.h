// Where a top-level window stands, kept between sessions: the corner of its frame (title bar and
// borders, drawn by the window manager) and the size of its inside. Put back the same way, a window
// comes back where it stood however thick the frame is; a placement given as the inside's corner
// would move the window up by the title bar's height at every reopen.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform::ui {

// The window's placement now: its frame's corner and its inside's size.
QRect WindowPlacement(const QWidget& window);

// A placement fitted into the available area with a frame of the given margins around the inside:
// the inside shrinks so that the frame fits, and the corner moves so that the whole frame (above
// all its title bar) stands inside the area.
QRect FitPlacement(const QRect& placement, const QMargins& frame, const QRect& available);

// Puts a top-level window at a placement, fitted into its screen's available area. The frame's
// margins are known once the window manager has framed the window; a window not shown yet is fitted
// again as soon as they are.
void PlaceWindow(QWidget& window, const QRect& placement);

} // namespace platform::ui
