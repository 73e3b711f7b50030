// Property sheets and wizards whose pages come from child templates: page activation, Back,
// Next, jumps and Finish; refusals keep the page; OK applies the pages that were shown.

#include "MessageRecorder.h"
#include "RecordResources.h"
#include "TemplateRecords.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace test_ui;
using namespace platform::ui;

namespace {

// The last argument makes it a child template, as a page needs to sit inside a sheet. Edit 1001 is
// the control that NumberPage exchanges with m_value.
DialogTemplate pageTemplate(unsigned id, const QString& caption)
{
    return dialogTemplate(id, caption, 180, 100,
                          {control(ControlKind::LText, 0xFFFF, QStringLiteral(u"値(&V):"), 7, 7, 40, 8),
                           control(ControlKind::Edit, 1001, {}, 50, 5, 60, 12, st::TabStop)},
                          true);
}

// A page holding one number from 1 to 10.
class NumberPage : public CPropertyPage {
public:
    // The log is held by reference, so pages that share one record the order of events across the
    // whole sheet. It must outlive the pages.
    NumberPage(unsigned id, std::vector<std::string>& log) : CPropertyPage(id), m_log(log) {}

    // Starts inside the accepted range, so a page left as it was passes its own check.
    int m_value = 1;
    // 0 lets the sheet go on to the following page; a template number such as 204 sends it to that
    // page instead.
    int m_jump = 0;      // OnWizardNext's answer
    bool m_refuseCancel = false;

    bool OnSetActive() override
    {
        // Logged before the base class is called, so the entry is there whatever the base answers.
        m_log.push_back("active " + std::to_string(GetTemplateId()));
        return CPropertyPage::OnSetActive();
    }
    bool OnApply() override
    {
        m_log.push_back("apply " + std::to_string(GetTemplateId()));
        return CPropertyPage::OnApply();
    }
    int OnWizardNext() override { return m_jump; }
    bool OnQueryCancel() override { return !m_refuseCancel; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange comes before the range check, which tests the value just read. With 11 in
        // the edit, m_value would still be the old number if the two were swapped, and the check
        // would pass.
        DDX_Text(pDX, 1001, m_value);
        DDV_MinMaxInt(pDX, m_value, 1, 10);
    }

private:
    std::vector<std::string>& m_log;
};

// The pages are built as members, before SetUp fills in their templates. That works because a
// template is needed only once a sheet is created.
class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources.dialogs[201] = pageTemplate(201, QStringLiteral(u"形状"));
        resources.dialogs[202] = pageTemplate(202, QStringLiteral(u"サイズ"));
        resources.dialogs[203] = pageTemplate(203, QStringLiteral(u"環境"));
        resources.dialogs[204] = pageTemplate(204, QStringLiteral(u"完了"));
        resources.strings[57344] = QStringLiteral(u"新規作成ウィザード");
    }

    RecordResources resources;
    // Takes the message boxes of refused values and answers IDOK, so no modal box holds up a test
    // and the boxes can be counted.
    MessageRecorder messages;
    std::vector<std::string> log;
    // Declared after log, since each page keeps a reference to it.
    NumberPage shape{201, log}, size{202, log}, environment{203, log}, last{204, log};
};

TEST_F(PropertySheetTest, WizardStepsThroughItsPagesAndFinishes)
{
    // Built from a number, the sheet takes its title from string 57344; other tests here pass the
    // text itself.
    CPropertySheet sheet(57344);
    for (NumberPage* page : {&shape, &size, &environment, &last})
        sheet.AddPage(page);
    sheet.SetWizardMode();
    last.m_strHeaderTitle = QStringLiteral(u"最後の確認");
    ASSERT_TRUE(sheet.Create());
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral(u"新規作成ウィザード"));
    EXPECT_EQ(sheet.GetActivePage(), &shape);
    EXPECT_FALSE(sheet.GetButton(ID_WIZBACK)->isEnabled());

    // A refused value keeps the page.
    shape.SetDlgItemText(1001, QStringLiteral("11"));
    // 11 is outside 1 to 10, so leaving the page fails: one box is recorded, the index stays 0 and
    // the focus returns to the edit.
    sheet.PressButton(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(shape.focusWidget(), shape.GetDlgItem(1001));

    shape.SetDlgItemText(1001, QStringLiteral("4"));
    sheet.PressButton(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &size);
    EXPECT_EQ(shape.m_value, 4);
    // Going back shows the same page with its value still in place: the edit must read 4, the
    // number accepted by Next.
    sheet.PressButton(ID_WIZBACK);
    EXPECT_EQ(sheet.GetActivePage(), &shape);
    EXPECT_EQ(shape.GetDlgItemText(1001), QStringLiteral("4"));

    // The size page jumps over the environment page to the last one.
    sheet.PressButton(ID_WIZNEXT);
    // The answer is read when Next is pressed, so it can be set while the page is already active.
    size.m_jump = 204;
    size.SetDlgItemText(1001, QStringLiteral("7"));
    sheet.PressButton(ID_WIZNEXT);
    EXPECT_EQ(sheet.GetActivePage(), &last);
    // isVisibleTo asks about the button's state relative to the sheet. On the last page Finish
    // must be offered and Next must be gone.
    EXPECT_TRUE(sheet.GetButton(ID_WIZFINISH)->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.GetButton(ID_WIZNEXT)->isVisibleTo(&sheet));
    sheet.SetFinishText(QStringLiteral(u"保存"));
    EXPECT_EQ(sheet.GetButton(ID_WIZFINISH)->text(), QStringLiteral(u"保存"));

    last.SetDlgItemText(1001, QStringLiteral("9"));
    // Finish reads the last page as Next does the others, so 9 reaches m_value before the sheet
    // closes with ID_WIZFINISH.
    sheet.PressButton(ID_WIZFINISH);
    EXPECT_EQ(sheet.result(), int(ID_WIZFINISH));
    EXPECT_EQ(size.m_value, 7);
    EXPECT_EQ(last.m_value, 9);
    // The refused 11 adds no entry, since page 201 was never left. Page 203 is missing because of
    // the jump, and no "apply" appears: Finish does not go through OnApply.
    EXPECT_EQ(log, (std::vector<std::string>{"active 201", "active 202", "active 201", "active 202", "active 204"}));
}

TEST_F(PropertySheetTest, CancelAsksTheActivePage)
{
    CPropertySheet sheet(57344);
    sheet.AddPage(&shape);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create());
    sheet.show();
    shape.m_refuseCancel = true;
    // OnQueryCancel of the active page answers false here, so the sheet has to stay open.
    sheet.PressButton(IDCANCEL);
    EXPECT_TRUE(sheet.isVisible());
    shape.m_refuseCancel = false;
    // Closing the window must end like the Cancel button, with IDCANCEL as the result, once the
    // page agrees.
    sheet.close();  // the close box
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), int(IDCANCEL));
}

TEST_F(PropertySheetTest, TabsFollowOnlyWhenThePageLetsGoAndOkAppliesShownPages)
{
    CPropertySheet sheet(QStringLiteral(u"オプション"));
    for (NumberPage* page : {&shape, &size, &environment})
        sheet.AddPage(page);
    ASSERT_TRUE(sheet.Create());
    sheet.show();
    auto* tabs = sheet.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral(u"サイズ"));

    shape.SetDlgItemText(1001, QStringLiteral("x"));
    // Emitting the signal by hand does not move the tab bar, so its current index afterwards shows
    // what the sheet decided. "x" is no number, and both indexes must stay 0.
    emit tabs->tabBarClicked(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    shape.SetDlgItemText(1001, QStringLiteral("3"));
    emit tabs->tabBarClicked(1);
    EXPECT_EQ(sheet.GetActivePage(), &size);

    // Moving between pages does not count as a change; Apply becomes available only after a page
    // calls SetModified.
    EXPECT_FALSE(sheet.GetButton(ID_APPLY_NOW)->isEnabled());
    size.SetModified();
    EXPECT_TRUE(sheet.GetButton(ID_APPLY_NOW)->isEnabled());
    // Both visited pages are applied, in page order, although only the size page was marked as
    // modified.
    sheet.PressButton(IDOK);
    EXPECT_EQ(sheet.result(), int(IDOK));
    EXPECT_EQ(shape.m_value, 3);
    // The environment page was never shown and is not applied.
    EXPECT_EQ(log, (std::vector<std::string>{"active 201", "active 202", "apply 201", "apply 202"}));
}

TEST_F(PropertySheetTest, EnterInAPageIsTheSheetsOkAndEscapeItsCancel)
{
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, int(IDOK)}, std::pair{Qt::Key_Enter, int(IDOK)},
                                      std::pair{Qt::Key_Escape, int(IDCANCEL)}}) {
        // All rounds write to the fixture's log, so it is emptied for the check of its last entry.
        // The page is new in each round and starts again from 1.
        log.clear();
        NumberPage page{201, log};
        CPropertySheet sheet(QStringLiteral(u"オプション"));
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        sheet.show();
        QWidget* edit = page.GetDlgItem(1001);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        page.SetDlgItemText(1001, QStringLiteral("6"));
        // The key goes to the edit, not to the sheet, so the test covers its way up from a control
        // inside the page.
        QTest::keyClick(edit, key);
        EXPECT_FALSE(sheet.isVisible()) << "key " << key;
        EXPECT_EQ(sheet.result(), result) << "key " << key;
        // After Return or Enter the last entry is the apply; after Escape nothing follows the
        // activation.
        EXPECT_EQ(log.back(), result == int(IDOK) ? "apply 201" : "active 201") << "key " << key;
        // OK carries the typed 6 into m_value, while Escape drops it and leaves the initial 1.
        EXPECT_EQ(page.m_value, result == int(IDOK) ? 6 : 1) << "key " << key;
    }
}

}  // namespace

// A wizard's header band shows the page's title and, at its right, the header bitmap (from the
// resources or as loaded); a number without a bitmap, or a sheet with tabs, shows none.
TEST_F(PropertySheetTest, AWizardsHeaderShowsItsBitmapBesideThePagesTitle)
{
    QImage image(49, 49, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x60, 0x90));
    // Indexing the map creates record 145, and the buffer writes the PNG straight into its bytes.
    // This has to be done before Create for the sheet to find the picture.
    QBuffer buffer(&resources.pictures[145].bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    shape.m_strHeaderTitle = QStringLiteral(u"サービスを利用するための登録を行います。");

    CPropertySheet sheet(57344);
    sheet.AddPage(&shape);
    sheet.SetWizardMode();
    sheet.SetHeaderBitmap(145);
    ASSERT_TRUE(sheet.Create());
    sheet.show();
    auto* picture = sheet.findChild<QLabel*>(QStringLiteral("headerBitmap"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    // The centre of the 49 x 49 picture is sampled, away from its edges.
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(24, 24), QColor(0x30, 0x60, 0x90));
    // The picture stands at the right of the title, above the page.
    const QRect pictureArea(picture->mapTo(&sheet, QPoint()), picture->size());
    // Without a name, findChild returns the first label it meets; the text check below makes sure
    // that this is the title.
    const auto* title = sheet.findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), shape.m_strHeaderTitle);
    // Both positions are mapped to the sheet's coordinates, as the labels may have different
    // parents. The picture must start no further left than the end of the title's preferred width.
    EXPECT_GE(pictureArea.left(), title->mapTo(&sheet, QPoint()).x() + title->sizeHint().width());
    EXPECT_LE(pictureArea.bottom(), shape.mapTo(&sheet, QPoint()).y());

    // Two ways to have no header bitmap: a wizard given 146, which has no picture, and a tabbed
    // sheet given 145, which has one.
    for (const bool wizard : {true, false}) {
        CPropertySheet other(57344);
        NumberPage page(202, log);
        other.AddPage(&page);
        if (wizard)
            other.SetWizardMode();
        other.SetHeaderBitmap(wizard ? 146 : 145);
        ASSERT_TRUE(other.Create());
        EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("headerBitmap")), nullptr) << wizard;
    }

    // A picture the program loaded itself.
    CPropertySheet loaded(57344);
    NumberPage page(203, log);
    loaded.AddPage(&page);
    loaded.SetWizardMode();
    // This overload takes the image itself, so no resource number is involved; the pixmap must
    // keep its 49 x 49 size.
    loaded.SetHeaderBitmap(image);
    ASSERT_TRUE(loaded.Create());
    ASSERT_NE(loaded.findChild<QLabel*>(QStringLiteral("headerBitmap")), nullptr);
    EXPECT_EQ(loaded.findChild<QLabel*>(QStringLiteral("headerBitmap"))->pixmap().size(), QSize(49, 49));
}
