// Small window functions: item heights of owner-drawn lists, placing a window
// near a point inside the work area, drawing a control without visual styles,
// tidying menus, measuring and stretching pictures, and sorting numbers.
#pragma once

#include <QRect>

#include <cstdint>
#include <vector>

class QImage;
class QMenu;
class QPainter;
class QPoint;
class QWidget;

// Item height of the owner-drawn lists, from the height of "あq" in the
// dialogs' 9-pixel Gothic font.
int OwnerDrawItemHeight();

// Centres the window horizontally on the point, 50 pixels above it, kept
// inside the work area.
void PlaceWindowNear(const QPoint& point, QWidget* window);
// Moves the rectangle into the desktop's work area, its top left winning
// where it does not fit.
void ClampRectToWorkArea(QRect& rect);
void ClampRectToArea(QRect& rect, const QRect& workArea);

// Draws the control in the plain style, without the desktop's visual style.
void DisableWindowTheme(QWidget* window);

// Removes separators that follow another separator or end a menu, in every
// sub-menu too; a separator at the very top stays.
void RemoveDuplicateMenuSeparators(QMenu* menu);

// A picture's size (by its stored resolution) in pixels of the window's screen
// (the primary screen's without a window).
int GetPictureWidthPixels(const QWidget* window, const QImage& picture);
int GetPictureHeightPixels(const QWidget* window, const QImage& picture);

// Stretches the source's (0, 0, width, height) into the target rectangle.
// Nothing is drawn without a source.
void StretchCopy(const QImage* source, int sourceHeight, int sourceWidth, QPainter& target, int x, int y, int w,
                 int h);

// Sorts values[first..last] in place, ascending or descending. Indexes outside
// the array throw CInvalidArgException.
void QuickSortUInt(std::vector<std::uint32_t>& values, bool descending, int first, int last);
