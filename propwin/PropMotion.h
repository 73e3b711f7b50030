// The moving parts of the property window as plain rules: the preview's zoom from the model's
// box and its turn step, the fades and the hover rules, and where the enlarged picture goes.
// The window drives them from its timers and the cursor.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The share of the view the model fills, from the extents of its box.
float PreviewZoom(double dx, double dy, double dz);
// The turned view angle: 2.5 degrees a step; only values above 360 wrap.
float NextPreviewAngle(float angle);

// Fading and the hover rules.
class PropFader
{
public:
    enum class Action { None, Hide, StartFadeOut, CancelFadeOut, HideNow };

    int alpha = 0;
    bool fadingIn = false, fadingOut = false, justShown = false;
    // Without layered windows a fade out hides at once.
    bool layered = true;

    // Timer 2: 0 -> 1 -> doubled up to 255. True while it goes on.
    bool FadeInTick();
    // Timer 3: minus 25 down to 0. True while it goes on; at 0 the window hides.
    bool FadeOutTick();
    // What the cursor (relative to the window, width `width`, 180 high) asks for.
    Action Hover(QPoint cursor, int width, bool bigShown) const;
    void Begin() { fadingIn = justShown = true, fadingOut = false; }
    void Stop() { fadingIn = fadingOut = justShown = false; }
};

// The enlarged picture: its display size for a photo with the room left above `bottom` on a
// desktop of the given width, and its window's left edge kept on the desktop.
QSize BigWinDisplaySize(QSize natural, int desktopWidth, int bottom);
int BigWinLeft(int left, int displayWidth, int desktopRight);
