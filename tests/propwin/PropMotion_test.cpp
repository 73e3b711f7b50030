/*
 * Checks the arithmetic behind the property window's motion without making a window: the preview's
 * zoom and turning angle, the fade steps, the choice of action from the cursor's place, and the
 * size and place of the enlarged picture. PropFader carries its alpha and flags from tick to tick,
 * so the fade test runs one fader through fade-in and fade-out in turn, while the hover test sets
 * up a fresh one for each case.
 */
#include "propwin/PropMotion.h"

#include <gtest/gtest.h>

TEST(PropMotion, PreviewZoomFromTheBoxProportions)
{
    struct Case
    {
        double dx, dy, dz;
        float zoom;
    };
    // The expected zooms fit r1 = dx / dy, r2 = dx / dz and r3 = dy / dz. For 3 x 1 x 5, r2 is
    // 0.6, which gives 1 - 0.4 / 2.5 = 0.84.
    const Case cases[] = {
        {1, 1, 1, 1.0f},               // cube
        {2, 1, 1, 1 - 1.0f / 3},       // 2 x 1 x 1
        {1, 1, 0, 0.9f},               // flat panel
        {1, 1, 10, 0.7f},              // tall pole
        {1, 0, 0, 1 - 9.0f / 17},      // dy = dz = 0
        {1, 2, 2, 1.0f},               // r1 < 1, r3 near 1: 1 - 0 / 2.5
        {1, 4, 1, 1 - 3.0f / 6},       // r1 < 1, r3 = 4
        {3, 1, 5, 1 - 0.4f / 2.5f},    // r1 >= 1, r2 < 1
        {200, 1, 1, 1 - 199.0f / 400}, // r2 > 100
        {1.5, 1, 1, 1 - 0.5f / 2.5f},  // r2 below 1.8
        {1, 1, 2, 1 - 0.5f / 3},       // r1 near 1, r3 < 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PreviewZoom(c.dx, c.dy, c.dz), c.zoom, 1e-5) << c.dx << " " << c.dy << " " << c.dz;
}

TEST(PropMotion, AngleWrapsOnlyAbove360)
{
    // A step is 2.5 degrees. 357.5 becomes 360, which is not above the limit and stays; from 360
    // the sum 362.5 wraps to 2.5.
    EXPECT_EQ(NextPreviewAngle(357.5f), 360.0f);
    EXPECT_EQ(NextPreviewAngle(360.0f), 2.5f);
    float angle = 0;
    for (int i = 0; i < 144; ++i)
        angle = NextPreviewAngle(angle);
    // Steps of 2.5 are exact in a float, so 144 of them give exactly 360.
    EXPECT_EQ(angle, 360.0f);
}

TEST(PropMotion, FadeSequences)
{
    PropFader f;
    f.Begin();
    std::vector<int> in;
    while (f.FadeInTick())
        in.push_back(f.alpha);
    // The last tick returns false after setting the final alpha, so that value is added after the
    // loop.
    in.push_back(f.alpha);
    EXPECT_EQ(in, (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 255}));
    EXPECT_FALSE(f.fadingIn || f.justShown);

    // From 254 one tick is enough: the doubled value is held at 255.
    f.alpha = 254;
    EXPECT_FALSE(f.FadeInTick());
    EXPECT_EQ(f.alpha, 255);

    f.fadingOut = true;
    std::vector<int> out;
    while (f.FadeOutTick())
        out.push_back(f.alpha);
    out.push_back(f.alpha);
    // 25 comes off each tick: 230 after the first, 5 after the tenth, and the eleventh stops at 0.
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out.front(), 230);
    EXPECT_EQ(out[9], 5);
    EXPECT_EQ(out.back(), 0);
    EXPECT_FALSE(f.fadingOut);
}

TEST(PropMotion, HoverRules)
{
    using A = PropFader::Action;
    struct Case
    {
        QPoint cursor;
        bool fadingOut, fadingIn, big;
        A action;
    };
    // Cursor positions are relative to the window's corner, so a negative x is to its left and a
    // negative y above it.
    const Case cases[] = {
        {{-30, 100}, false, false, false, A::None},          // on the palette item to the left
        {{100, -5}, false, false, false, A::StartFadeOut},   // above
        {{700, 100}, false, false, false, A::StartFadeOut},  // right of a 625-wide window
        {{700, 200}, false, false, false, A::None},          // below and right
        {{100, 100}, false, true, false, A::HideNow},        // into the window while fading in
        {{100, 160}, false, true, false, A::None},           // the button row while fading in
        {{100, 100}, true, false, false, A::CancelFadeOut},  // back into the window
        {{100, 300}, true, false, false, A::CancelFadeOut},  // below it
        {{700, 100}, true, false, false, A::None},
        {{100, -5}, false, false, true, A::StartFadeOut},    // enlarged picture shown
        {{700, 100}, false, false, true, A::None},
    };
    for (const Case& c : cases) {
        PropFader f;
        f.fadingOut = c.fadingOut;
        // Both flags go together here, as in a window that has just been shown.
        f.fadingIn = f.justShown = c.fadingIn;
        EXPECT_EQ(f.Hover(c.cursor, 625, c.big), c.action) << c.cursor.x() << "," << c.cursor.y();
    }
}

TEST(PropMotion, EnlargedPicturePlace)
{
    // Too wide: 1280 less 4 gives 1276, and the height follows as 1276 x 1000 / 2000 = 638.
    EXPECT_EQ(BigWinDisplaySize({2000, 1000}, 1280, 700), QSize(1276, 638));
    EXPECT_EQ(BigWinDisplaySize({300, 200}, 1280, 700), QSize(300, 200));
    EXPECT_EQ(BigWinDisplaySize({400, 1400}, 1280, 700), QSize(200, 700));
    // 1000 + 400 runs past 1280, so the left edge moves back to 1280 - 400 - 4 = 876.
    EXPECT_EQ(BigWinLeft(1000, 400, 1280), 876);
    EXPECT_EQ(BigWinLeft(100, 400, 1280), 100);
    // Wider than the screen: the left edge stops at 0.
    EXPECT_EQ(BigWinLeft(100, 2000, 1280), 0);
}
