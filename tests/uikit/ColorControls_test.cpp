// The colour button with its popup, and the colour sample list.

#include "platform/ui/ControlNotify.h"
#include "tests/platform/ui/RecordResources.h"
#include "uikit/ColorListCtrl.h"
#include "uikit/ColorPicker.h"
#include "uikit/ColorPopup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Short names for the popup positions outside the colour cells, so that the table of moves below
// stays readable. Cells are numbered 0 to 39.
constexpr int A = CColorPopup::kAutomaticItem;
constexpr int M = CColorPopup::kMoreItem;
constexpr int N = CColorPopup::kNoItem;

// KeyMove is called without a popup: the result rests on the start, the key and which of the two
// extra buttons exist. The cells lie eight to a row, so Up from 12 gives 4 and Down from 4 gives
// 12.
TEST(ColorPopupKeys, MovesFollowTheTable)
{
    struct Case
    {
        int from;
        int key;
        bool automatic, more;
        int to;
    };
    // Left and Right walk a ring of automatic button, cells 0 to 39 and more-colours button,
    // skipping a button that is absent: Left from 0 gives automatic, else more, else 39. Down from
    // 35 would be 43, past the last cell, so it goes on to more, then automatic, then 0. With
    // nothing highlighted, Right goes to more before automatic. Home is no move and gives kNoItem.
    const Case cases[] = {
        {9, Qt::Key_Left, true, true, 8},   {8, Qt::Key_Left, true, true, 7},   {0, Qt::Key_Left, true, true, A},
        {0, Qt::Key_Left, false, true, M},  {0, Qt::Key_Left, false, false, 39}, {A, Qt::Key_Left, true, true, M},
        {A, Qt::Key_Left, true, false, 39}, {M, Qt::Key_Left, true, true, 39},  {N, Qt::Key_Left, false, true, M},
        {7, Qt::Key_Right, true, true, 8},  {39, Qt::Key_Right, true, true, M}, {39, Qt::Key_Right, true, false, A},
        {39, Qt::Key_Right, false, false, 0}, {A, Qt::Key_Right, true, true, 0}, {M, Qt::Key_Right, true, true, A},
        {M, Qt::Key_Right, false, true, 0}, {N, Qt::Key_Right, true, true, M},  {N, Qt::Key_Right, true, false, A},
        {12, Qt::Key_Up, true, true, 4},    {4, Qt::Key_Up, true, true, A},     {4, Qt::Key_Up, false, true, M},
        {4, Qt::Key_Up, false, false, 39},  {A, Qt::Key_Up, true, true, M},     {M, Qt::Key_Up, true, true, 39},
        {N, Qt::Key_Up, true, true, A},     {4, Qt::Key_Down, true, true, 12},  {35, Qt::Key_Down, true, true, M},
        {35, Qt::Key_Down, true, false, A}, {35, Qt::Key_Down, false, false, 0}, {A, Qt::Key_Down, true, true, 0},
        {M, Qt::Key_Down, true, true, A},   {N, Qt::Key_Down, false, false, 0}, {5, Qt::Key_Home, true, true, N},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorPopup::KeyMove(c.from, c.key, c.automatic, c.more), c.to)
            << "from " << c.from << " key " << c.key << " auto " << c.automatic << " more " << c.more;
}

// A picker on a window, its signals recorded in order.
class ColorPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resources.strings[38190] = QStringLiteral(u"その他の色...");
        // The window is the picker's parent and deletes it, so the fixture keeps a plain pointer.
        picker = new CColorPicker(&window);
        picker->setGeometry(10, 10, 80, 21);
        window.show();
        // The first number of a log entry tells the signals apart: 2026 opened, 2025 highlighted,
        // 2027 closed, 2028 chosen, 2029 cancelled. The second is the colour sent along.
        QObject::connect(picker, &CColorPicker::popupOpened, [this](quint32 c) { log.push_back({2026, c}); });
        QObject::connect(picker, &CColorPicker::colorHighlighted, [this](quint32 c) { log.push_back({2025, c}); });
        QObject::connect(picker, &CColorPicker::popupClosed, [this](quint32 c) { log.push_back({2027, c}); });
        QObject::connect(picker, &CColorPicker::colorChosen, [this](quint32 c) { log.push_back({2028, c}); });
        QObject::connect(picker, &CColorPicker::popupCancelled, [this](quint32 c) { log.push_back({2029, c}); });
    }
    // The more-colours callback is shared by all popups and may hold references to a test's
    // locals, so it must not outlast the test.
    void TearDown() override { CColorPopup::SetMoreColors({}); }

    // Fetch the popup anew after each opening: once it closes, Popup() returns null and an earlier
    // pointer must not be used.
    CColorPopup* Open()
    {
        picker->click();
        return picker->Popup();
    }

    using Entry = std::pair<int, std::uint32_t>;
    RecordResources resources;
    QWidget window;
    CColorPicker* picker = nullptr;
    std::vector<Entry> log;
};

TEST_F(ColorPickerTest, TheChosenItemFollowsTheInitialColour)
{
    // The text has to come before the colour, because the picker does not take kAutomatic while it
    // has no automatic text.
    picker->SetAutomaticText(QStringLiteral(u"自動"));
    picker->SetColor(CColorPicker::kAutomatic);
    CColorPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Chosen(), A);
    EXPECT_FALSE(popup->ItemRect(A).isEmpty());
    // Chosen and highlighted are separate: the initial colour marks an item as chosen, but nothing
    // is highlighted yet, so the first key moves from kNoItem.
    EXPECT_EQ(popup->Highlighted(), N);
    // The grid sits below the automatic button, the more-colours button below the grid.
    EXPECT_GT(popup->ItemRect(0).top(), popup->ItemRect(A).bottom());
    EXPECT_GT(popup->ItemRect(M).top(), popup->ItemRect(39).bottom());
    QTest::keyClick(popup, Qt::Key_Escape);

    // The mask leaves 0xFF00FF unchanged. A colour without a cell of its own counts as chosen
    // through the more-colours button.
    picker->SetColor(0x00FF00FF & 0xFFFFFF); // not in the table
    popup = Open();
    EXPECT_EQ(popup->Chosen(), M);
    QTest::keyClick(popup, Qt::Key_Escape);

    // Colours hold red in the lowest byte and blue in the highest, so 0xFF0000 is blue. Cell 13 is
    // the sixth cell of the second row (8 + 5).
    picker->SetColor(0xFF0000); // blue, cell 13
    popup = Open();
    EXPECT_EQ(popup->Chosen(), 13);
    QTest::keyClick(popup, Qt::Key_Escape);
}

// No automatic text is set here, so the popup has no automatic button and the first Down lands on
// more.
TEST_F(ColorPickerTest, KeysHighlightAndEnterAccepts)
{
    picker->SetColor(0);
    CColorPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Down); // nothing -> more
    QTest::keyClick(popup, Qt::Key_Left); // more -> last cell, white
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(picker->Popup(), nullptr);
    EXPECT_EQ(picker->GetColor(), 0xFFFFFFu);
    // Highlighting the more button reports the initial colour, 0. On Enter the popup tells that it
    // closed before the colour is told as chosen, and a last highlight follows because the
    // picker's own colour changed from 0 to white.
    const std::vector<Entry> expected = {{2026, 0}, {2025, 0}, {2025, 0xFFFFFF}, {2027, 0xFFFFFF},
                                         {2028, 0xFFFFFF}, {2025, 0xFFFFFF}};
    EXPECT_EQ(log, expected);
}

TEST_F(ColorPickerTest, MoreColoursCancelledStillAcceptsTheInitialColour)
{
    // The callback reads this by reference: empty stands for a cancelled dialog, and the value set
    // further down makes the same callback answer with a colour.
    std::optional<std::uint32_t> answer;
    // Starts at a value other than the picker's colour, so the check below also proves that the
    // callback ran.
    std::uint32_t offered = 1;
    CColorPopup::SetMoreColors([&](std::uint32_t initial, QWidget*) {
        offered = initial;
        return answer;
    });
    picker->SetColor(0x123456);
    CColorPopup* popup = Open();
    QTest::keyClick(popup, Qt::Key_Up); // nothing, no automatic button -> more
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_EQ(offered, 0x123456u);
    // The chosen signal is the last entry: the colour stayed the same, so no highlight follows it.
    EXPECT_EQ(log.back(), Entry(2028, 0x123456));
    EXPECT_EQ(picker->GetColor(), 0x123456u);

    answer = 0x654321;
    popup = Open();
    QTest::keyClick(popup, Qt::Key_Up);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(picker->GetColor(), 0x654321u);
}

TEST_F(ColorPickerTest, EscapeAndAClickOutsideCancelToTheInitialColour)
{
    // With tracking on, the picker takes a colour as soon as it is highlighted, so cancelling has
    // to put the initial colour back.
    picker->SetTrackSelection(true);
    picker->SetColor(0xFF);
    CColorPopup* popup = Open();
    QTest::keyClick(popup, Qt::Key_Right); // more
    QTest::keyClick(popup, Qt::Key_Right); // cell 0, black: tracked at once
    EXPECT_EQ(picker->GetColor(), 0u);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(picker->GetColor(), 0xFFu);
    EXPECT_EQ(log.back(), Entry(2029, 0xFF));

    popup = Open();
    // The move highlights another cell first, so that the release outside the popup has a tracked
    // colour to undo.
    QTest::mouseMove(popup, popup->ItemRect(16).center());
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(picker->Popup(), nullptr);
    EXPECT_EQ(log.back(), Entry(2029, 0xFF));
    EXPECT_EQ(picker->GetColor(), 0xFFu);

    // A click inside accepts the cell under the mouse (tracked already, so no change is told).
    popup = Open();
    QTest::mouseMove(popup, popup->ItemRect(13).center());
    QTest::mouseRelease(popup, Qt::LeftButton, {}, popup->ItemRect(13).center());
    EXPECT_EQ(log.back(), Entry(2028, 0xFF0000));
    EXPECT_EQ(picker->GetColor(), 0xFF0000u); // blue
}

TEST_F(ColorPickerTest, DialogsHearTheChosenColourNotTheClick)
{
    std::vector<platform::ui::Notify> heard;
    // Focus codes are left out because opening and closing the popup may move the focus, which
    // says nothing about the colour.
    platform::ui::NotifyRelay relay([&heard](unsigned id, platform::ui::Notify code) {
        if (id == 7 && code != platform::ui::Notify::SetFocus && code != platform::ui::Notify::KillFocus)
            heard.push_back(code);
    });
    relay.connectControl(picker, 7);
    CColorPopup* popup = Open();
    EXPECT_TRUE(heard.empty());
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(heard.empty());
    popup = Open();
    QTest::keyClick(popup, Qt::Key_Right); // more
    QTest::keyClick(popup, Qt::Key_Right); // cell 0
    QTest::keyClick(popup, Qt::Key_Return);
    // Two highlights came before Enter, yet a single code arrives: dialogs are told of the
    // accepted colour, not of the steps towards it.
    EXPECT_EQ(heard, std::vector<platform::ui::Notify>{platform::ui::Notify::ColorChosen});
}

// The same SetColor call is made twice; it takes effect the second time because the text is there
// by then.
TEST_F(ColorPickerTest, AutomaticNeedsItsText)
{
    picker->SetColor(CColorPicker::kAutomatic);
    EXPECT_FALSE(picker->IsAutomatic());
    picker->SetAutomaticText(QStringLiteral(u"自動"));
    picker->SetColor(CColorPicker::kAutomatic);
    EXPECT_TRUE(picker->IsAutomatic());
    // The box is white with the text on it.
    const QImage shot = picker->grab().toImage();
    EXPECT_EQ(shot.pixelColor(6, 4), QColor(Qt::white));
}

TEST(ColorListCtrlTest, RowsOwnTheirRecordsAndSelectByName)
{
    CColorListCtrl list;
    list.resize(200, 200);
    list.InitColumns();
    // The name given twice shows that selecting by name stops at the first match, row 0 and not
    // row 2.
    for (const char* name : {"赤", "青", "赤"}) {
        auto record = std::make_unique<ColorListItem>();
        record->name = QString::fromUtf8(name);
        // The list takes over the record, which must not be used through this pointer afterwards.
        list.AddItem(std::move(record));
    }
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    list.SelectByName(QStringLiteral(u"赤"));
    EXPECT_EQ(list.GetSelectedItem(), list.ItemAt(0));
    // A name that is not found clears the earlier selection instead of leaving it.
    list.SelectByName(QStringLiteral(u"緑"));
    EXPECT_EQ(list.GetSelectedItem(), nullptr);

    // This frees the records but not the rows, so ItemAt() gives null until clear() removes the
    // rows too.
    list.DeleteAllItemData();
    EXPECT_EQ(list.ItemAt(1), nullptr);
    // Rows without records are passed over, and deleting them frees nothing twice.
    list.SelectByName(QStringLiteral(u"青"));
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    list.clear();
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

// Set up before the list is shown, the columns still fit the width it is shown at: no sideways
// scrolling.
TEST(ColorListCtrlTest, TheNameColumnFollowsTheWidthTheListIsShownAt)
{
    CColorListCtrl list;
    list.InitColumns();
    list.resize(150, 300);
    // Thirty rows are meant to overfill the height, so that a vertical scroll bar can take its
    // share; the widths are therefore compared with the viewport, not the list.
    for (int i = 0; i < 30; ++i) {
        auto record = std::make_unique<ColorListItem>();
        record->name = QStringLiteral("sample %1").arg(i);
        list.AddItem(std::move(record));
    }
    list.show();
    // Resize events are delivered here; before that the columns need not fit yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.columnWidth(0), CColorListCtrl::kPictureColumnWidth);
    EXPECT_GT(list.columnWidth(1), 0);
    EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width());
    list.resize(260, 300);
    QCoreApplication::processEvents();
    EXPECT_LE(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width());
    // The name column must grow as well: columns still fitted to a list 150 wide would add up to
    // at most 150, too little for a viewport wider than 210.
    EXPECT_GT(list.columnWidth(0) + list.columnWidth(1), list.viewport()->width() - 60);
}

TEST(ColorListCtrlTest, LongNamesAreCutWithDots)
{
    const QFontMetrics metrics(QApplication::font());
    const QString name(200, QLatin1Char('W'));
    const QString shown = CColorListCtrl::CutToWidth(name, metrics, 100);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(shown), 100);
    // More than the three dots must remain, so part of the name is still shown.
    EXPECT_GT(shown.size(), 3);
    // A text that fits comes back unchanged, without dots.
    EXPECT_EQ(CColorListCtrl::CutToWidth(QStringLiteral("ab"), metrics, 100), QStringLiteral("ab"));
}

} // namespace
