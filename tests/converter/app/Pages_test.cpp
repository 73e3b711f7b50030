// The HTML view's links and the list pages made from the shipped templates.
#include "converter/app/HtmlCtrl.h"
#include "converter/app/ListPages.h"
#include "converter/app/QuilletResources.h"
#include "converter/service/AerieServer.h"
#include "converter/service/QuilletApp.h"
#include "converter/service/ServiceTexts.h"
#include "platform/ui/ResourceSource.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The links go straight to OnBeforeNavigate2, so no page has to be loaded. Signals are counted
// only after processEvents, because the view posts them to the event queue.
TEST(HtmlCtrl, LinksBecomeChecksNotificationsAndCommands)
{
    CHtmlCtrl view;
    QSignalSpy checks(&view, &CHtmlCtrl::checkChanged);
    QSignalSpy notes(&view, &CHtmlCtrl::notified);
    QSignalSpy commands(&view, &CHtmlCtrl::command);

    // Each chb: link toggles its value: the first 12 is added, the second one further down takes
    // it out again, and the rest keep the order in which they were ticked.
    view.OnBeforeNavigate2("chb:12");
    view.OnBeforeNavigate2("CHB:15");  // the scheme in any case
    view.OnBeforeNavigate2("chb:a");
    view.OnBeforeNavigate2("chb:A");  // values compare exactly
    EXPECT_EQ(view.m_checkedItems, (QStringList{"12", "15", "a", "A"}));
    view.OnBeforeNavigate2("chb:12");
    EXPECT_EQ(view.m_checkedItems, (QStringList{"15", "a", "A"}));
    EXPECT_EQ(checks.size(), 0);  // posted, not sent
    QCoreApplication::processEvents();
    // Four additions and one removal make five signals: unticking a box is reported like ticking
    // it.
    EXPECT_EQ(checks.size(), 5);

    // The old text is set first, so an empty result proves that the link with nothing after its
    // colon replaced it.
    view.m_strNotifyText = "old";
    view.OnBeforeNavigate2("notify:");
    QCoreApplication::processEvents();
    EXPECT_EQ(view.m_strNotifyText, QString());
    EXPECT_EQ(notes.size(), 1);

    view.OnBeforeNavigate2("app:refresh");
    QCoreApplication::processEvents();
    EXPECT_EQ(commands.size(), 0);  // no command table
    // A name is looked up without regard to case and the search goes on after a match: Refresh
    // meets entries 7 and 9, which are sent in table order, while 8 is passed over.
    view.SetCommandTable({{"refresh", 7}, {"other", 8}, {"REFRESH", 9}});
    view.OnBeforeNavigate2("App:Refresh");
    QCoreApplication::processEvents();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0][0].toUInt(), 7u);
    EXPECT_EQ(commands[1][0].toUInt(), 9u);
}

TEST(HtmlCtrl, APageMadeAgainShowsItsBoxesUnchecked)
{
    CHtmlCtrl view;
    const QString page = "<a href=\"chb:12\"><img src=\"check:12\"></a>";
    // This asks the document for the same resource name that the page's img carries, so it yields
    // the picture the page would draw. It is a lambda because the picture changes with every
    // toggle and must be fetched anew.
    const auto shown = [&] { return view.document()->resource(QTextDocument::ImageResource, QUrl("check:12")).value<QImage>(); };
    view.WriteHtml(page);
    view.OnBeforeNavigate2("chb:12");
    const QImage ticked = shown();
    view.OnBeforeNavigate2("chb:12");
    const QImage unticked = shown();
    // If both states gave the same picture, the final comparison would hold whatever WriteHtml
    // did, so the test stops here.
    ASSERT_NE(ticked, unticked);
    // The box is ticked once more so that only WriteHtml can account for the unticked picture and
    // the empty list below.
    view.OnBeforeNavigate2("chb:12");
    view.WriteHtml(page);
    EXPECT_EQ(shown(), unticked);
    EXPECT_TRUE(view.m_checkedItems.isEmpty());
}

// The page's own HTML tells what Navigate2 let in: a local path must leave no trace in it, while a
// web address must appear as given. The blank page comes last, when there is a picture page to
// clear away.
TEST(HtmlCtrl, ShowsOnlyPicturesOfTheWeb)
{
    CHtmlCtrl view;
    view.Navigate2("file:///etc/passwd");
    EXPECT_FALSE(view.toHtml().contains("passwd"));
    view.Navigate2("https://example.jp/t/1.png");
    EXPECT_TRUE(view.toHtml().contains("https://example.jp/t/1.png"));
    view.Navigate2("about:blank");
    EXPECT_TRUE(view.toPlainText().isEmpty());
}

// The shipped templates under <base>/quillet/html.
class ListPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // theApp() is shared by the whole process, and an account left by another test would
        // change which page the free area shows. It is therefore reset both before and after each
        // test.
        ResetTheApp();
        QDir(m_base.path()).mkpath("quillet/html");
        const QDir shipped(QStringLiteral(TESSARO_SOURCE_TESTS "/../converter/app/shipped/html"));
        // The templates are copied into a fresh folder, so QFile::copy, which refuses to
        // overwrite, finds no file in its way. A failed copy keeps the test body from running.
        for (const QString& name : shipped.entryList({"*.dat"}))
            ASSERT_TRUE(QFile::copy(shipped.filePath(name), m_base.filePath("quillet/html/" + name)));
    }
    void TearDown() override { ResetTheApp(); }
    QTemporaryDir m_base;
};

TEST_F(ListPagesTest, ValuesGoInAsText)
{
    // The lists run in parallel: entry i of each one describes item i, so a test must fill in the
    // same order everywhere.
    ServiceList list;
    list.ids = {"1", "2"};
    list.names = {"<a href=\"https://evil.example/\">click</a>", "plain <%_DATA_ID_%> <%_UNKNOWN_%>"};
    list.users = {"taro & <b>jiro</b>", "hanako"};
    list.thumbs = {"https://example.jp/1.png", "https://example.jp/2.png"};
    list.sizes = {"10", "20"};
    list.regTimes = {"2026/12/01 10:00:00", "2026/12/02 10:00:00"};
    const QString rows =
        FillListRows(ReadTextFile(m_base.filePath("quillet/html/table.dat")), list, false, true, nullptr);
    EXPECT_FALSE(rows.contains("<a href=\"https://evil"));
    EXPECT_TRUE(rows.contains("&lt;a href=&quot;https://evil.example/&quot;&gt;click&lt;/a&gt;"));
    EXPECT_TRUE(rows.contains("taro &amp; &lt;b&gt;jiro&lt;/b&gt;"));
    // Escaping turns the angle brackets of a value into entities, so a placeholder typed into a
    // name is no longer seen as one by later passes and shows up as plain text.
    EXPECT_TRUE(rows.contains("&lt;%_UNKNOWN_%&gt;"));
    // The id reaches both the check link and its picture.
    EXPECT_TRUE(rows.contains("chb:1\"><img src=\"check:1\""));

    // A placeholder no pass fills ends the filling, as does one written twice.
    list.ids = {"7"};
    // Users, sizes and the other lists still hold two entries here, yet one row comes out: the
    // longer lists add no rows.
    list.names = {"n"};
    EXPECT_EQ(FillListRows("<%_DATA_ID_%>/<%_DATA_ID_%>/<%_STRAY_%>", list, false, true, nullptr),
              QStringLiteral("7/7/<%_STRAY_%>"));
}

// The last argument filters on the free flag, compared as text: "1" lets items 1 and 3 through,
// "0" only item 2, and a null pointer lets all three through.
TEST_F(ListPagesTest, FreeFlagsAndUsers)
{
    ServiceList list;
    list.ids = {"1", "2", "3"};
    list.names = {"a", "b", "c"};
    list.users = {"u1", "u2", "u3"};
    list.frees = {"1", "0", "1"};
    list.accessCodes = {"C1", "C2", "C3"};
    const QString free = QStringLiteral("1");
    EXPECT_EQ(FillListRows("<%_DATA_ID_%>,", list, false, true, &free), QStringLiteral("1,3,"));
    const QString closed = QStringLiteral("0");
    EXPECT_EQ(FillListRows("<%_DATA_ID_%>,", list, false, true, &closed), QStringLiteral("2,"));
    // The quick-share rows carry the code and no registrant.
    EXPECT_EQ(FillListRows("<%_ACCESS_CODE_%>:<%_DATA_USER_%>;", list, true, false, nullptr),
              QStringLiteral("C1:;C2:;C3:;"));
}

// Breaks are dropped with nothing put in their place, so a template that splits a tag after its
// name fuses it, as <imgsrc shows. A line that needs a space must carry its own.
TEST_F(ListPagesTest, TemplateLinesJoinWithoutBreaks)
{
    QFile file(m_base.filePath("split.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<img\r\nsrc=\"x\">\r\n<b>\n");
    // Closing flushes the buffered bytes to disk; read before that, the file could come back
    // empty.
    file.close();
    EXPECT_EQ(ReadTextFile(file.fileName()), QStringLiteral("<imgsrc=\"x\"><b>"));
    EXPECT_EQ(ReadTextFile(m_base.filePath("missing.dat")), QString());
}

TEST_F(ListPagesTest, PagesFromTheService)
{
    // Declared first, the server is destroyed last and so outlives the view and every request the
    // page builders make.
    converter_test::AerieServer server;
    CHtmlCtrl view;
    view.m_checkedItems = {"stale"};
    // No items and no account: the error page with the service's message. The items checked
    // before are gone with their page (a delete that empties the list leaves none checked).
    BuildFreeAreaListPage(&view, m_base.path());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("データがありません"))) << view.toPlainText().toStdString();
    EXPECT_TRUE(view.m_checkedItems.isEmpty());
    // With an account the list comes whatever the reply; the checks are cleared.
    view.m_checkedItems = {"stale"};
    // A user number alone changes the outcome: the list page with its column heading now appears
    // although there are still no items.
    theApp().account.userNo = "1001";
    BuildFreeAreaListPage(&view, m_base.path());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("データ名")));
    EXPECT_TRUE(view.m_checkedItems.isEmpty());
    // A member folder that holds nothing: the error page.
    BuildMemberAreaListPage(&view, m_base.path(), "1001", "AC1001", QString(), "1");
    // The account is still set here, yet an empty member folder gives the error page, unlike the
    // free area just above.
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("データがありません")));
}

}  // namespace
