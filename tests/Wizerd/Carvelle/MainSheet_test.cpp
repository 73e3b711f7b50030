/*
 * Runs the whole wizard sheet with a recording engine and prepared answers to its message boxes,
 * and checks paging, the undo key, the question on Cancel, the finish page and the layout. The
 * resource source, engine and configuration are set for the whole process: they are put in place
 * before the sheet is made and taken back after it is gone. Key presses and page changes take
 * effect through posted events, so the tests let those arrive before they look at the result.
 */
#include "Wizerd/Carvelle/CabinetConfig.h"
#include "Wizerd/Carvelle/CarvelleResources.h"
#include "Wizerd/Carvelle/MainSheet.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"
#include "support/WindowWait.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace carvelle;

namespace {

class MainSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousSource = platform::ui::setResourceSource(&CarvelleResources());
        m_previousHandler = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest &r) {
            m_messages << r.text;
            // Read at the moment a message comes up, so a test can change the answer midway.
            return m_answer;
        });
        SetWizardEngine(&m_engine);
        SetWizardData(&m_config);
        // Two parts, so that one undo leaves a part and a second one empties the arrangement.
        for (int i = 0; i < 2; ++i)
            m_config.placedParts.push_back(std::make_unique<PlacedPart>());
        m_sheet = std::make_unique<CMainSheet>(0, QImage());
        m_sheet->AddWizardPages();
        // A failure here skips the test's body, but googletest still runs TearDown, which
        // therefore has to work with a sheet that was never shown.
        ASSERT_TRUE(m_sheet->Create());
        m_sheet->show();
        settle();
    }
    void TearDown() override
    {
        // The sheet goes first, while the configuration, engine and resources it was made with are
        // still set.
        m_sheet.reset();
        SetWizardData(nullptr);
        SetWizardEngine(nullptr);
        platform::ui::setMessageBoxHandler(m_previousHandler);
        platform::ui::setResourceSource(m_previousSource);
    }
    // Lets the posted commands and wizard buttons arrive.
    static void settle()
    {
        // Several rounds, because an event handled in one may post another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void pressControlZ()
    {
        // Sent to the control that has the focus, as a real key press would be, and to the sheet
        // itself if none has; the cast gives both branches one type.
        QTest::keyClick(m_sheet->focusWidget() ? m_sheet->focusWidget() : static_cast<QWidget *>(m_sheet.get()), Qt::Key_Z,
                        Qt::ControlModifier);
        settle();
    }

    platform::engine3d::RecordingEngine m_engine;
    CabinetConfig m_config;
    std::unique_ptr<CMainSheet> m_sheet;
    platform::ui::ResourceSource *m_previousSource = nullptr;
    platform::ui::MessageBoxHandler m_previousHandler;
    QStringList m_messages;
    // No by default, so that Cancel leaves the sheet open unless a test chooses otherwise.
    int m_answer = platform::ui::IDNO;
};

TEST_F(MainSheetTest, ControlZUndoesOnlyOnTheArrangePage)
{
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral(u"キャビネット作成ウィザード"));
    EXPECT_EQ(m_sheet->GetActivePage(), &m_sheet->arrangePage());
    pressControlZ();
    // One of the two parts is undone; the one left keeps Next enabled.
    EXPECT_EQ(m_config.placedParts.size(), 1u);
    EXPECT_TRUE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());

    m_sheet->PressButton(platform::ui::ID_WIZNEXT);
    settle();
    ASSERT_EQ(m_sheet->GetActivePage(), &m_sheet->colorPage());
    pressControlZ();
    // On the colour page the same key leaves the remaining part alone.
    EXPECT_EQ(m_config.placedParts.size(), 1u);

    m_sheet->PressButton(platform::ui::ID_WIZBACK);
    settle();
    pressControlZ();
    EXPECT_TRUE(m_config.placedParts.empty());
    // With the last piece gone Next is off again.
    EXPECT_FALSE(m_sheet->GetButton(platform::ui::ID_WIZNEXT)->isEnabled());
}

TEST_F(MainSheetTest, CancelAsksOnEveryPageAndNoKeepsTheWizard)
{
    // The first page is already open, so only the second and third are reached through Next. Each
    // time the question must come exactly once and No must leave the same page active.
    for (int page = 0; page < 3; ++page) {
        if (page > 0) {
            m_sheet->PressButton(platform::ui::ID_WIZNEXT);
            QCoreApplication::processEvents();
        }
        m_messages.clear();
        m_sheet->PressButton(platform::ui::IDCANCEL);
        EXPECT_EQ(m_messages, QStringList{QStringLiteral(u"キャビネット作成ウィザードを終了してよろしいですか？")});
        EXPECT_TRUE(m_sheet->isVisible());
        EXPECT_EQ(m_sheet->GetActiveIndex(), page);
    }
    EXPECT_EQ(m_sheet->finishPage().m_strHeaderTitle, QStringLiteral(u"パーツの保存"));
    // The wizard is on its last page by now; Yes to the same question closes it.
    m_answer = platform::ui::IDYES;
    m_sheet->PressButton(platform::ui::IDCANCEL);
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(MainSheetTest, TheFinishPageOffersBackAndSaveAndTheFolderOnlyWhenChosen)
{
    m_sheet->PressButton(platform::ui::ID_WIZNEXT);
    settle();
    m_sheet->PressButton(platform::ui::ID_WIZNEXT);
    settle();
    CFinishPage &finish = m_sheet->finishPage();
    ASSERT_EQ(m_sheet->GetActivePage(), &finish);
    EXPECT_TRUE(m_sheet->GetButton(platform::ui::ID_WIZBACK)->isEnabled());
    EXPECT_EQ(m_sheet->GetButton(platform::ui::ID_WIZFINISH)->text(), QStringLiteral(u"保存"));
    EXPECT_FALSE(finish.GetDlgItem(1070)->isEnabled());
    // Without a point QTest would click the control's middle; this one clicks near its upper left
    // corner. The choice sets m_destination to 1 and enables the controls that belong to it.
    QTest::mouseClick(finish.GetDlgItem(1026), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(finish.m_destination, 1);
    EXPECT_TRUE(finish.GetDlgItem(1070)->isEnabled());
    EXPECT_TRUE(finish.GetDlgItem(1020)->isEnabled());
}

} // namespace

// However many lines the header's subtitle wraps to, the arrange page keeps its whole height in
// the sheet: クリア and 元に戻す at its bottom show whole, their text fitting them.
TEST(MainSheetLayout, TheArrangePagesButtonsShowWholeUnderAWrappedSubtitle)
{
    // Set up by hand, since the fixture creates its sheet in SetUp and here the subtitle has to be
    // lengthened before Create.
    platform::ui::ResourceSource *previous = platform::ui::setResourceSource(&CarvelleResources());
    platform::engine3d::RecordingEngine engine;
    CabinetConfig config;
    SetWizardEngine(&engine);
    SetWizardData(&config);
    {
        // The inner block ends the sheet's life before the pointers to the local engine and
        // configuration are reset.
        CMainSheet sheet(0, QImage());
        sheet.AddWizardPages();
        CArrangeItemPage &page = sheet.arrangePage();
        page.m_strHeaderSubTitle = page.m_strHeaderSubTitle.repeated(3);
        ASSERT_TRUE(sheet.Create());
        sheet.show();
        // The sizes below count only once the window is really on the screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWindowWaitMs));
        QCoreApplication::processEvents();
        EXPECT_GE(page.height(), page.minimumHeight()) << "the page is squeezed";
        // The page's rectangle in the sheet's coordinates, cut at the sheet's edge: a button in a
        // part that hangs over the edge must count as not shown.
        const QRect shown = QRect(page.mapTo(&sheet, QPoint(0, 0)), page.size()).intersected(sheet.rect());
        for (const unsigned id : {1004u, 1005u}) {
            auto *button = page.GetDlgItemAs<QPushButton>(id);
            ASSERT_TRUE(button) << id;
            const QRect at(button->mapTo(&sheet, QPoint(0, 0)), button->size());
            EXPECT_TRUE(shown.contains(at)) << id << " is cut by the page's shown part";
            // The text's width plus 6 pixels, so that it does not touch the button's edges.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 6) << id;
        }
    }
    SetWizardData(nullptr);
    SetWizardEngine(nullptr);
    platform::ui::setResourceSource(previous);
}
