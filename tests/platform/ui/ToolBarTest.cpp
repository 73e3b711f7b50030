// Tool bars from tool bar records: buttons with their numbers, faces cut from the bitmap of the
// bar's number, texts from the strings of the numbers, commands and updates along the route.

#include "RecordResources.h"

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/CommandRoute.h"
#include "platform/ui/ToolBar.h"
#include "support/WindowWait.h"

#include <QAction>
#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::ui;
namespace res = platform::resource;

namespace {

// The bar's record and its bitmap share this number, which is how the loader finds the faces.
constexpr unsigned kBar = 300;
const QRgb kFaceColours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};

// Three faces of 16 x 15, each one colour with a grey corner.
QByteArray facesBitmap(int faces)
{
    // The faces lie side by side in one row, so three make an image 48 pixels wide. faces may be
    // at most 3, the number of colours above.
    QImage image(16 * faces, 15, QImage::Format_RGB32);
    for (int i = 0; i < faces; ++i) {
        // Face 1 fills columns 16 to 31 with green, except for the 2 x 2 grey square at its top
        // left.
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(16 * i + x, y, x < 2 && y < 2 ? qRgb(192, 192, 192) : kFaceColours[i]);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image has no alpha channel, so a transparent corner in a loaded icon can only come from
    // the tool bar's handling of the grey.
    image.save(&buffer, "BMP");
    return bytes;
}

// One target handles two of the bar's three commands, and only 33070 has an update step. 33075 has
// neither a handler nor a string, to show what a bar does with a bare number.
class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.toolbars[kBar] = res::Toolbar{kBar, QSize(16, 15), {32979, 0, 33070, 33075}};
        resources.strings[32979] = QStringLiteral(u"表をCSV形式で保存します\nCSV保存");
        resources.strings[33070] = QStringLiteral(u"行を上へ移動");
        frame.MapCommand(32979, [this] { ran.push_back(32979); });
        frame.MapCommand(33070, [this] { ran.push_back(33070); });
        // The step follows rowSelected, so a test can switch the button between two update passes,
        // and it notes the position it was given.
        frame.MapUpdate(33070, [this](CCmdUI* ui) {
            ui->Enable(rowSelected);
            ui->SetCheck(1);
            positions.push_back(ui->m_nIndex);
        });
    }

    RecordResources resources;
    CCmdTarget frame;
    // The lambda reads frame through this each time the route asks for its targets; frame is
    // declared first and outlives the route.
    CommandRoute route{[this] { return std::vector<CCmdTarget*>{&frame}; }};
    std::vector<unsigned> ran;
    std::vector<unsigned> positions;
    bool rowSelected = false;
};

TEST_F(ToolBarTest, ButtonsCarryNumbersFacesAndTheTextsOfTheirStrings)
{
    resources.pictures[kBar] = res::Picture{res::PictureKind::Bitmap, kBar, facesBitmap(3), {}};
    QMainWindow window;
    auto* bar = new CToolBar(&window);
    window.addToolBar(bar);
    ASSERT_TRUE(bar->LoadToolBar(kBar, &route));
    const QList<QAction*> buttons = bar->actions();
    // Four actions for three buttons, as the separator is one too. The test stops here on a
    // mismatch, because the indexes below rely on it.
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(buttons[1]->isSeparator());
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));

    // Faces in button order, separators taking none; the grey shows the button's colour.
    const int faceOf[] = {0, -1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        if (faceOf[i] < 0)
            continue;
        SCOPED_TRACE(i);
        // Converted to ARGB32 so that the alpha can be read and an opaque pixel compares equal to
        // a qRgb colour.
        const QImage face = buttons[i]->icon().pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(face.size(), QSize(16, 15));
        // Action 2 follows the separator and must show face 1, green; counting the separator would
        // give it blue.
        EXPECT_EQ(face.pixel(8, 8), kFaceColours[faceOf[i]]);
        EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0);
    }

    // "prompt\ntip": the prompt in the status bar, the tip over the button.
    EXPECT_EQ(commandOf(buttons[0]), 32979u);
    EXPECT_EQ(buttons[0]->statusTip(), QStringLiteral(u"表をCSV形式で保存します"));
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral(u"CSV保存"));
    EXPECT_EQ(buttons[2]->statusTip(), QStringLiteral(u"行を上へ移動"));
    EXPECT_EQ(buttons[3]->statusTip(), QString());  // no string at all
    EXPECT_EQ(findCommand(bar, 33075), buttons[3]);

    // The update pass: handled buttons enabled, updated ones as their step says, the rest disabled.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowWaitMs));
    // QMainWindow creates its status bar on the first call, so this comes before the enter event,
    // whose status tip needs a place to appear.
    QStatusBar* status = window.statusBar();
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    // The event is sent straight to the button, so the test does not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(bar->widgetForAction(buttons[0]), &enter);
    EXPECT_EQ(status->currentMessage(), QStringLiteral(u"表をCSV形式で保存します"));
    // With true, a command that no target handles is disabled, as 33075 shows below. 32979 has a
    // handler but no update step and is enabled.
    bar->OnUpdateCmdUI(true);
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[2]->isEnabled());
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_FALSE(buttons[3]->isEnabled());
    // A single entry also shows that neither showing the window nor the enter event had run the
    // update step before.
    EXPECT_EQ(positions, std::vector<unsigned>{2});  // separators count in the positions
    rowSelected = true;
    bar->OnUpdateCmdUI(true);
    EXPECT_TRUE(buttons[2]->isEnabled());

    // This click counts only because the second pass enabled the button. The order of the clicks
    // is the order expected in ran.
    QTest::mouseClick(bar->widgetForAction(buttons[2]), Qt::LeftButton);
    QTest::mouseClick(bar->widgetForAction(buttons[0]), Qt::LeftButton);
    QTest::mouseClick(bar->widgetForAction(buttons[3]), Qt::LeftButton);  // disabled
    EXPECT_EQ(ran, (std::vector<unsigned>{33070, 32979}));
}

TEST_F(ToolBarTest, ButtonsBeyondTheFacesAreTextButtons)
{
    struct Case {
        const char* what;
        int faces;  // -1: no bitmap
        int withIcons;
    };
    for (const Case c : {Case{"no bitmap", -1, 0}, Case{"two faces for three buttons", 2, 2}}) {
        SCOPED_TRACE(c.what);
        // Both rounds share the fixture's resources, so the picture is removed first and the round
        // without a bitmap really has none.
        resources.pictures.erase(kBar);
        if (c.faces >= 0)
            resources.pictures[kBar] = res::Picture{res::PictureKind::Bitmap, kBar, facesBitmap(c.faces), {}};
        CToolBar bar;
        ASSERT_TRUE(bar.LoadToolBar(kBar, &route));
        const QList<QAction*> buttons = bar.actions();
        int withIcons = 0;
        for (QAction* b : buttons)
            withIcons += b->icon().isNull() ? 0 : 1;
        // With two faces, actions 0 and 2 get icons and 33075, the third button, gets none. The
        // separator has no icon in either round.
        EXPECT_EQ(withIcons, c.withIcons);
        // Text: the tip, else the prompt, else the number.
        EXPECT_EQ(buttons[0]->text(), QStringLiteral(u"CSV保存"));
        // This string has no line break and so no tip, which leaves the prompt as the button's
        // text.
        EXPECT_EQ(buttons[2]->text(), QStringLiteral(u"行を上へ移動"));
        EXPECT_EQ(buttons[3]->text(), QStringLiteral("33075"));
        EXPECT_TRUE(buttons[3]->icon().isNull());
    }
    CToolBar missing;
    // No record has the number 999: loading answers false and leaves the bar without actions.
    EXPECT_FALSE(missing.LoadToolBar(999, &route));
    EXPECT_TRUE(missing.actions().isEmpty());
}

}  // namespace
