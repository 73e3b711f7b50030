// A window the main frame stores the placement of (the 3D window frame, the table window).
#pragma once

#include <QRect>

class IFrameChildWindow
{
public:
    virtual ~IFrameChildWindow() = default;
    virtual bool IsWindow() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual QRect GetWindowRect() const = 0;
};
