// Window placement, menu tidying, picture measuring, stretching and sorting.

#include "platform/ui/RecordResources.h"

#include "uikit/WindowHelpers.h"
#include "platform/classlib/Exceptions.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

TEST(WindowHelpers, ClampKeepsWindowsInsideTheWorkArea)
{
    struct Case { QRect in; QRect area; QPoint expected; };
    // In the second case the right edge would be at 700 + 200 = 900, so x goes back to 800 - 200 =
    // 600, and y likewise to 500. A window larger than the area cannot meet both edges; it keeps
    // its top left visible.
    const Case cases[] = {
        {QRect(-90, -40, 200, 100), QRect(0, 0, 800, 600), QPoint(0, 0)},
        {QRect(700, 550, 200, 100), QRect(0, 0, 800, 600), QPoint(600, 500)},
        {QRect(100, 100, 200, 100), QRect(0, 0, 800, 600), QPoint(100, 100)},
        {QRect(10, 10, 900, 700), QRect(0, 0, 800, 600), QPoint(0, 0)},      // too big: the top left wins
        {QRect(0, 0, 100, 100), QRect(50, 30, 800, 600), QPoint(50, 30)},    // a work area off the origin
    };
    for (const Case& c : cases) {
        QRect r = c.in;
        ClampRectToArea(r, c.area);
        EXPECT_EQ(r.topLeft(), c.expected) << c.in.x() << "," << c.in.y();
        // Clamping moves the rectangle and must not shrink it, even when it does not fit.
        EXPECT_EQ(r.size(), c.in.size());
    }

    QWidget window;
    window.resize(200, 100);
    // Centred on the point the window would start at (-90, -40), so it is moved to the corner. The
    // expected positions assume a screen whose work area begins at (0, 0).
    PlaceWindowNear(QPoint(10, 10), &window);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    PlaceWindowNear(QPoint(400, 300), &window);
    // With room on all sides the window is centred on the point: 300 - 100 / 2 = 250. The width is
    // taken from the frame, which may be wider than the 200 asked for.
    EXPECT_EQ(window.pos(), QPoint(400 - window.frameGeometry().width() / 2, 250));
}

TEST(WindowHelpers, ControlWithoutVisualStyleUsesThePlainStyle)
{
    QWidget a, b;
    DisableWindowTheme(&a);
    DisableWindowTheme(&b);
    ASSERT_NE(a.style(), nullptr);
    EXPECT_EQ(a.style()->name(), QStringLiteral("windows"));
    // A widget does not own the style set on it, so one object can serve both, provided it
    // outlives them.
    EXPECT_EQ(a.style(), b.style()); // one style for the process
    DisableWindowTheme(nullptr);
}

TEST(WindowHelpers, MenuSeparatorsAreTidiedInSubMenusToo)
{
    QMenu menu;
    auto names = [](const QMenu& m) {
        QStringList out;
        for (QAction* a : m.actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    menu.addAction(QStringLiteral("A"));
    menu.addSeparator();
    menu.addSeparator();
    menu.addAction(QStringLiteral("B"));
    menu.addSeparator();
    QMenu* sub = menu.addMenu(QStringLiteral("Sub"));
    sub->addSeparator();
    sub->addAction(QStringLiteral("C"));
    sub->addSeparator();
    sub->addSeparator();
    sub->addSeparator();

    // A run of separators shrinks to one and those at the end go, while a single one in front of a
    // submenu stays. The call on the outer menu has to reach the inner one as well.
    RemoveDuplicateMenuSeparators(&menu);
    EXPECT_EQ(names(menu), QStringList({"A", "-", "B", "-", "Sub"}));
    EXPECT_EQ(names(*sub), QStringList({"-", "C"})); // the separator at the top stays

    QMenu edge;
    edge.addAction(QStringLiteral("A"));
    edge.addSeparator();
    edge.addSeparator();
    edge.addAction(QStringLiteral("B"));
    edge.addSeparator();
    RemoveDuplicateMenuSeparators(&edge);
    EXPECT_EQ(names(edge), QStringList({"A", "-", "B"}));
}

TEST(WindowHelpers, PicturesAreMeasuredByTheirResolution)
{
    QWidget window;
    const double dpiX = window.logicalDpiX();
    QImage picture(300, 150, QImage::Format_RGB32);
    // 300 pixels at 300 dpi and 150 pixels at 150 dpi are one inch each, so both results must
    // equal the screen's dots per inch. The tolerance of 1 covers the rounding to whole dots per
    // metre.
    picture.setDotsPerMeterX(int(std::lround(300 / 0.0254))); // 300 dpi: one inch wide
    picture.setDotsPerMeterY(int(std::lround(150 / 0.0254)));
    EXPECT_NEAR(GetPictureWidthPixels(&window, picture), dpiX, 1);
    // Without a window the measure has to come out the same.
    EXPECT_NEAR(GetPictureHeightPixels(nullptr, picture), window.logicalDpiY(), 1);
}

TEST(WindowHelpers, StretchCopyFillsTheTargetRectangle)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.fill(Qt::red);
    source.setPixel(1, 1, qRgb(0, 0, 255));
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The block ends the painter before the target's pixels are read.
        QPainter p(&target);
        // The target covers pixels 5 to 14 in both directions, so (14, 14) is the last red one and
        // (15, 15) is untouched. Blue would show that more than one source pixel was used.
        StretchCopy(&source, 1, 1, p, 5, 5, 10, 10); // only the top-left pixel of the source
        // A null source must draw nothing; this call names the whole target, so anything drawn
        // would spoil the white pixels checked below.
        StretchCopy(nullptr, 2, 2, p, 0, 0, 20, 20);
    }
    EXPECT_EQ(target.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(14, 14), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(15, 15), qRgb(255, 255, 255));
}

TEST(WindowHelpers, OwnerDrawnListItemsFitTheirFont)
{
    RecordResources resources;
    resources.strings[37102] = QStringLiteral(u"ＭＳ Ｐゴシック");
    resources.strings[38013] = QStringLiteral(u"あq");
    QFont font(QStringLiteral(u"ＭＳ Ｐゴシック"));
    font.setPixelSize(9);
    // Measured here with the same font and sample text, because the height depends on the fonts
    // installed.
    const int cy = QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral(u"あq")).height();
    // This is one and a half times the text height plus one and a half, in whole numbers: a height
    // of 8 gives 108 / 8 = 13.
    EXPECT_EQ(OwnerDrawItemHeight(), (cy * 12 + 12) / 8);
    EXPECT_GE(OwnerDrawItemHeight(), 13);
}

TEST(WindowHelpers, QuickSortSortsTheRangeBothWays)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint32_t> values(500);
    for (auto& v : values)
        v = random() % 50; // many equal values
    // As a signed number this would be -1 and sort to the front; it has to come last.
    values.push_back(0xFFFFFFFFu);
    auto expected = values;
    // The last argument is the index of the last element, not the count.
    QuickSortUInt(values, false, 0, int(values.size()) - 1);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(values, expected);
    // The input is now in ascending order, so the descending sort starts from an exactly reversed
    // range.
    QuickSortUInt(values, true, 0, int(values.size()) - 1);
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_EQ(values, expected);

    std::vector<std::uint32_t> part = {9, 8, 7, 6, 5, 4};
    // Indices 1 to 4 are sorted, both ends included; the 9 and the 4 outside the range keep their
    // places.
    QuickSortUInt(part, false, 1, 4);
    EXPECT_EQ(part, (std::vector<std::uint32_t>{9, 5, 6, 7, 8, 4}));
    QuickSortUInt(part, false, 3, 3);
    // Index 6 is one past the end of six values. The range is checked before anything moves, as
    // the last comparison shows.
    EXPECT_THROW(QuickSortUInt(part, false, 0, 6), CInvalidArgException);
    EXPECT_THROW(QuickSortUInt(part, false, -1, 2), CInvalidArgException);
    EXPECT_EQ(part, (std::vector<std::uint32_t>{9, 5, 6, 7, 8, 4}));
}

} // namespace
