/*
 * Works out how the property window's preview, fades and enlarged picture move, without touching a
 * window or timer itself. The zoom, angle and placement functions depend on their arguments alone.
 * PropFader keeps opacity and fade flags between calls: its tick methods step the opacity until
 * they return false, while Hover just reads that state and names an action for the caller to carry
 * out.
 */
#include "propwin/PropMotion.h"

#include <algorithm>

namespace {
bool nearOne(double r) { return r > 0.9 && r < 1.2; }
} // namespace

float PreviewZoom(double dx, double dy, double dz)
{
    // A zero side gives ratio 10 instead of a division by zero. Sides of 200, 100 and 100 give 2,
    // 2 and 1, so the zoom is 1 - 1 / 3, about 0.67.
    const double r1 = dy == 0 ? 10 : dx / dy;
    const double r2 = dz == 0 ? 10 : dx / dz;
    const double r3 = dz == 0 ? 10 : dy / dz;
    double z = 1;
    if (nearOne(r1)) {
        if (nearOne(r2))
            return 1;
        if (r3 > 2.8)
            return 0.9f;
        z = r3 < 1 ? 1 - (1 - r3) / 3 : 1 - (r3 - 1) / (1.5 * r3);
    } else if (r1 < 1) {
        z = (r3 < 1 || nearOne(r3)) ? 1 - (1 - r3) / 2.5 : 1 - (r3 - 1) / (1.5 * r3);
    } else {
        if (nearOne(r2))
            return 0.9f;
        if (r2 < 1)
            z = 1 - (1 - r2) / 2.5;
        else if (r2 > 100)
            z = 1 - (r2 - 1) / (2 * r2);
        else if (r2 > 5)
            z = 1 - (r2 - 1) / (1.7 * r2);
        else if (r2 > 1.8)
            z = 1 - (r2 - 1) / (1.5 * r2);
        else
            z = 1 - (r2 - 1) / 2.5;
    }
    return z > 1 || z < 0 ? 1.0f : float(z);
}

float NextPreviewAngle(float angle)
{
    angle += 2.5f;
    return angle > 360 ? angle - 360 : angle;
}

bool PropFader::FadeInTick()
{
    // Zero cannot be doubled, hence the step to 1; nine ticks lead from 0 to 255.
    if (alpha < 255)
        alpha = alpha == 0 ? 1 : std::min(alpha * 2, 255);
    if (alpha < 255)
        return true;
    fadingIn = justShown = false;
    return false;
}

bool PropFader::FadeOutTick()
{
    if (alpha > 0)
        alpha = std::max(alpha - 25, 0);
    if (alpha > 0)
        return true;
    fadingOut = false;
    return false;
}

PropFader::Action PropFader::Hover(QPoint c, int width, bool bigShown) const
{
    const bool backInside = (c.y() > 0 && c.x() < width) || c.y() > 180;
    // Tested first, so a running fade out can be cancelled but not started again.
    if (fadingOut)
        return backInside ? Action::CancelFadeOut : Action::None;
    if (bigShown)
        return c.y() < 0 ? Action::StartFadeOut : Action::None;
    if (c.x() < 0)
        return Action::None;
    if (c.y() < 0 || (c.y() < 180 && c.x() > width))
        return Action::StartFadeOut;
    if (fadingIn && justShown && c.y() < 154)
        return Action::HideNow;
    return Action::None;
}

QSize BigWinDisplaySize(QSize natural, int desktopWidth, int bottom)
{
    const long long w = natural.width(), h = natural.height();
    const long long availW = desktopWidth - 4, availH = bottom;
    if ((w <= availW && h <= availH) || availW <= 0 || availH <= 0 || w <= 0 || h <= 0)
        return natural;
    // The side that overshoots more sets the scale: 2000 by 1000 in a room of 1000 by 800 becomes
    // 1000 by 500.
    if (double(h) / double(availH) < double(w) / double(availW))
        return QSize(int(availW), int(h * availW / w));
    return QSize(int(w * availH / h), int(availH));
}

int BigWinLeft(int left, int displayWidth, int desktopRight)
{
    if (left + displayWidth + 4 > desktopRight)
        left = std::max(desktopRight - displayWidth - 4, 0);
    return left;
}
