/*
 * Tests the library that finds, offers and starts the sibling programs, through its QYS_ exports
 * and through the lookup and name-checking functions beneath them. A test first installs pretend
 * siblings with the Siblings helper, then calls theApp().InitInstance() where it goes through the
 * exports, because the library looks for the siblings there. Message boxes go to the fixture's
 * handler, which records them and answers at once. Real dialogs are worked by a ModalDialogAnswer
 * that has to exist before the export is called, since the call returns only after the dialog has
 * closed.
 */
#include "appselect/FloorPlanName.h"
#include "appselect/Quayside.h"
#include "appselect/QuaysideApp.h"
#include "appselect/SiblingScan.h"

#include "SiblingFixture.h"
#include "platform/ui/MessageBox.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace quaysidetest;
using namespace quayside;

namespace {

// Gives each test its own siblings and message records. The handler reads m_answer when a box is
// shown, so a test can change the reply between calls. It captures the fixture, so TearDown puts
// the previous handler back before the fixture goes.
class QuaysideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest &r) {
            m_messages << r.text;
            m_captions << r.caption;
            return m_answer;
        });
        // Set afresh for each test, because the name is the caption of the library's message boxes
        // and one test sets it to null.
        QYS_SetApplicationName(u"テッサロ");
    }
    void TearDown() override { platform::ui::setMessageBoxHandler(m_previous); }

    // Compares the whole text, including the mnemonic: "次へ(&N)" matches, "次へ" does not. Null when
    // no button has the text.
    static QAbstractButton *button(QWidget *dialog, const QString &text)
    {
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // A missing button ends only this function; the calling dialog steps go on after the failure
    // is recorded.
    static void click(QWidget *dialog, const QString &text)
    {
        QAbstractButton *b = button(dialog, text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        // A radio button takes clicks on its mark and text only, at its left.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }

    Siblings m_siblings;
    QStringList m_messages;
    QStringList m_captions;
    int m_answer = platform::ui::IDOK;
    platform::ui::MessageBoxHandler m_previous;
};

// Writes each case's entries under a key of its own and looks for the best one there. An entry
// whose program is missing is passed over for a lower level, but a best entry with an empty or
// missing path gives an empty result, with no fall back to the lower one.
TEST_F(QuaysideTest, TheBestExchangeEntry)
{
    const QString exe2 = m_siblings.program("m/two"), exe3 = m_siblings.program("m/three");
    const QString gone = m_siblings.path("m/gone");
    // A null exe or path leaves that value unwritten. Level -1 writes no level, while -2 writes
    // 0xFFFFFFFF, a negative number when read as signed.
    struct Entry {
        const char *name;
        int level; // negative: no Level value
        QString exe, path;
    };
    struct Case {
        const char *what;
        std::vector<Entry> entries;
        ExchangeEntry expected;
    };
    // With equal levels the first by key name wins, not the first written: "b" is written before
    // "a" here, yet "a" with /d2 is expected.
    const std::vector<Case> cases = {
        {"a higher level whose program is missing", {{"a", 2, exe2, "/d2"}, {"b", 3, gone, "/d3"}}, {"/d2", exe2}},
        {"the highest level", {{"a", 2, exe2, "/d2"}, {"b", 3, exe3, "/d3"}}, {"/d3", exe3}},
        {"equal levels: the first", {{"b", 2, exe3, "/d3"}, {"a", 2, exe2, "/d2"}}, {"/d2", exe2}},
        {"no level, level 0, a negative one", {{"a", -1, exe2, "/d"}, {"b", 0, exe2, "/d"}, {"c", -2, exe2, "/d"}}, {}},
        {"trailing backslashes", {{"a", 1, exe2, "/data\\\\\\"}}, {"/data", exe2}},
        {"the best path only backslashes", {{"a", 1, exe2, "/lower"}, {"b", 2, exe3, "\\\\"}}, {}},
        {"the best without a path", {{"a", 1, exe2, "/lower"}, {"b", 2, exe3, QString()}}, {}},
        {"no program", {{"a", 1, QString(), "/d"}}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The counter makes the keys Case1, Case2 and so on, so no case sees the entries of an
        // earlier one.
        const QString key = QStringLiteral("SOFTWARE\\Test\\Case%1").arg(++n);
        for (const Entry &e : c.entries) {
            const auto k = Key::create(Hive::LocalMachine, key + QStringLiteral("\\") + QLatin1String(e.name));
            if (e.level == -2)
                k->setDword(u"Level", 0xFFFFFFFFu);
            else if (e.level >= 0)
                k->setDword(u"Level", quint32(e.level));
            if (!e.exe.isNull())
                k->setString(u"Exe", e.exe);
            if (!e.path.isNull())
                k->setString(u"Path", e.path);
        }
        const ExchangeEntry found = FindBestExchangeEntry(key);
        EXPECT_EQ(found.path, c.expected.path);
        EXPECT_EQ(found.program, c.expected.program);
    }
}

// The lookup is asked before installing, after it and after the program file is deleted. The last
// answer is empty although only the file went, so the lookup must check the disk on each call.
TEST_F(QuaysideTest, TheFlyerIsFoundByItsProgram)
{
    EXPECT_EQ(FindFlyerProduct().program, QString());
    const QString exe = m_siblings.flyleaf();
    const ExchangeEntry flyer = FindFlyerProduct();
    EXPECT_EQ(flyer.program, exe);
    EXPECT_EQ(flyer.path, m_siblings.flyleafData());
    QFile::remove(exe);
    EXPECT_EQ(FindFlyerProduct().program, QString());
}

// Each combination of installed siblings through the selection: the result, the path and name
// handed back, and what the user was asked.
TEST_F(QuaysideTest, SelectingASiblingForEachInstalledCombination)
{
    // The path is compared for results 0 and 1 only: result 2 is checked against the flyer's data
    // folder, and a negative result against the untouched buffer. The name is compared for result
    // 2 alone.
    struct Case {
        const char *what;
        bool mosaix, trial, flyleaf;
        int edition;
        std::function<void(QWidget *)> user; // null: no dialog expected
        int result;
        QString path, name;
    };
    // The choice comes before the typing because the name field stays disabled until Flyleaf is
    // chosen.
    const auto chooseFlyleaf = [](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("プログラムの選択"));
        QLineEdit *edit = d->findChild<QLineEdit *>();
        EXPECT_FALSE(edit->isEnabled());
        click(d, QStringLiteral("フライリーフ"));
        EXPECT_TRUE(edit->isEnabled());
        QTest::keyClicks(edit, QStringLiteral("Plan1"));
        click(d, QStringLiteral("次へ(&N)"));
    };
    const auto keepMosaix = [](QWidget *d) { click(d, QStringLiteral("次へ(&N)")); };
    // With Flyleaf alone there is nothing to choose, so a different dialog asks just for the name.
    const auto nameOnly = [](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("間取り図名の入力"));
        QTest::keyClicks(d->findChild<QLineEdit *>(), QStringLiteral("Plan2"));
        click(d, QStringLiteral("次へ(&N)"));
    };
    const auto cancel = [](QWidget *d) { click(d, QStringLiteral("キャンセル")); };
    // Results 0, 1 and 2 stand for Mosaix, its trial and Flyleaf, -1 for nothing suitable
    // installed and -2 for cancelled. Edition 1 asks for the trial and does not fall back to an
    // installed full Mosaix, so that case expects -1.
    const std::vector<Case> cases = {
        {"Mosaix only", true, false, false, 0, nullptr, 0, "/mosaix", ""},
        {"its trial only, asked for", false, true, false, 1, nullptr, 1, "/trial", ""},
        {"the trial asked for, only the full one there", true, false, false, 1, nullptr, -1, "", ""},
        {"both: Mosaix kept", true, false, true, 0, keepMosaix, 0, "/mosaix", ""},
        {"both: Flyleaf chosen", true, false, true, 0, chooseFlyleaf, 2, "", "Plan1"},
        {"both: cancelled", true, false, true, 0, cancel, -2, "", ""},
        {"Flyleaf only", false, false, true, 0, nameOnly, 2, "", "Plan2"},
        {"Flyleaf only: cancelled", false, false, true, 0, cancel, -2, "", ""},
        {"neither", false, false, false, 0, nullptr, -1, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that the combination under test is not mixed with the one
        // before.
        Siblings siblings;
        // The entry ends in a backslash and the expected path does not: the export hands back
        // "/mosaix".
        if (c.mosaix)
            siblings.exchangeEntry(false, "Entry", 1, siblings.program("mosaix/Mosaix"), "/mosaix\\");
        if (c.trial)
            siblings.exchangeEntry(true, "Entry", 1, siblings.program("trial/Mosaix"), "/trial");
        QString flyerData;
        if (c.flyleaf) {
            siblings.flyleaf();
            flyerData = siblings.flyleafData();
        }
        // Has to follow the installing, so that the library finds this case's siblings.
        theApp().InitInstance();
        m_messages.clear();
        // Left empty for cases that expect no dialog; otherwise set up before the export blocks in
        // it.
        std::optional<testwait::ModalDialogAnswer> answer;
        if (c.user)
            answer.emplace([&](QWidget *d) { c.user(d); });
        // The filler text shows whether a failed call wrote to the path buffer.
        char16_t path[260] = u"untouched", name[260] = u"untouched";
        EXPECT_EQ(QYS_SelectApplication(path, 260, name, 260, c.edition), c.result);
        if (answer)
            EXPECT_TRUE(answer->Answered());
        if (c.result >= 0) {
            EXPECT_EQ(QString::fromUtf16(path), c.result == 2 ? flyerData : c.path);
            // Accepting a name also makes its folder: "Plan1" must exist below 間取り図 in the flyer's
            // data folder when the call returns.
            if (c.result == 2) {
                EXPECT_EQ(QString::fromUtf16(name), c.name);
                EXPECT_TRUE(QFileInfo(flyerData + QStringLiteral("/間取り図/") + c.name).isDir());
            }
        } else {
            EXPECT_EQ(QString::fromUtf16(path), QStringLiteral("untouched"));
        }
        // Only the case with nothing installed is checked here; the missing trial beside a full
        // Mosaix also gives -1, but its messages are not compared.
        if (c.result == -1 && !c.mosaix)
            EXPECT_EQ(m_messages, QStringList{QStringLiteral("モザイクス、または、フライリーフがインストールされていません。")});
    }
}

// Choosing Mosaix never checks the name field; an empty name for Flyleaf keeps the dialog open.
TEST_F(QuaysideTest, TheSelectDialogChecksTheNameOnlyForFlyleaf)
{
    m_siblings.exchangeEntry(false, "Entry", 1, m_siblings.program("mosaix/Mosaix"), "/mosaix");
    m_siblings.flyleaf();
    theApp().InitInstance();
    // Both siblings are installed, so the choice dialog appears and these steps run inside the
    // export call below.
    const testwait::ModalDialogAnswer answer([](QWidget *d) {
        // The picture comes from the library's own resources, not the caller's (none here).
        bool picture = false;
        for (QLabel *label : d->findChildren<QLabel *>())
            picture = picture || !label->pixmap().isNull();
        EXPECT_TRUE(picture);
        EXPECT_EQ(d->findChild<QLineEdit *>()->text(), QString());
        click(d, QStringLiteral("フライリーフ"));
        click(d, QStringLiteral("次へ(&N)")); // empty name: refused, the dialog stays
        EXPECT_TRUE(d->isVisible());
        // Going back to Mosaix disables the field again, and the empty name no longer holds up the
        // next button.
        click(d, QStringLiteral("モザイクス"));
        EXPECT_FALSE(d->findChild<QLineEdit *>()->isEnabled());
        click(d, QStringLiteral("次へ(&N)"));
    });
    char16_t path[260], name[260];
    EXPECT_EQ(QYS_SelectApplication(path, 260, name, 260, 0), 0);
    EXPECT_TRUE(answer.Answered());
    // Next was clicked twice but one message is expected: the refusal for Flyleaf. The click with
    // Mosaix chosen adds none.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("間取り図の名前を入力してください。")});
    EXPECT_EQ(m_captions, QStringList{QStringLiteral("テッサロ")});
}

// Runs names through CheckFloorPlanName with a buffer limit and a prepared reply, and compares
// both the verdict and the exact messages.
TEST_F(QuaysideTest, FloorPlanNameRules)
{
    m_siblings.flyleaf();
    theApp().InitInstance();
    const QString plans = m_siblings.flyleafData() + QStringLiteral("/間取り図/");
    // Made beforehand, so that the two "Existing" cases meet a plan of the same name and ask about
    // overwriting.
    QDir().mkpath(plans + QStringLiteral("Existing"));
    const QString badCharacters = QStringLiteral("間取り図の名前に、以下の半角文字はお使いいただけません。\n\n        \\ / : * ? \" < > |");
    const QString noFolder = QStringLiteral("入力された名前は、間取り図の名前に使えません。\nフォルダが作成できませんでした。");
    struct Case {
        QString name;
        int limit;
        int answer;
        bool accepted;
        QString message; // empty: none
    };
    // Two length rules apply. A name may have 16 characters at most, so 17 fail even with limit
    // 260; it must also be shorter than the limit, so 16 fail at 16 and pass at 17. The two
    // refusals differ in wording (以内 and 以下). The names "." and ".." contain no forbidden
    // character and get the folder message instead.
    const std::vector<Case> cases = {
        {"", 260, 1, false, QStringLiteral("間取り図の名前を入力してください。")},
        {QString(17, 'a'), 260, 1, false, QStringLiteral("間取り図の名前が長すぎます。16文字以内にしてください。")},
        {QString(16, 'b'), 16, 1, false, QStringLiteral("間取り図の名前が長すぎます。16文字以下にしてください。")},
        {QString(16, 'b'), 17, 1, true, ""},
        {QStringLiteral("飯田橋オフィス"), 260, 1, true, ""},
        {"a/b", 260, 1, false, badCharacters},
        {"a|b", 260, 1, false, badCharacters},
        {"a\\b", 260, 1, false, badCharacters},
        {".", 260, 1, false, noFolder},
        {"..", 260, 1, false, noFolder},
        {"Existing", 260, platform::ui::IDYES, true, QStringLiteral("フライリーフに、同じ名前の間取り図があります。\n上書きしますか?")},
        {"Existing", 260, platform::ui::IDNO, false, QStringLiteral("フライリーフに、同じ名前の間取り図があります。\n上書きしますか?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        m_messages.clear();
        // The reply matters for the overwrite question: Yes accepts the existing name, No refuses
        // it.
        m_answer = c.answer;
        EXPECT_EQ(CheckFloorPlanName(c.name, c.limit), c.accepted);
        EXPECT_EQ(m_messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The check is not a mere test of the text: an accepted name has its folder afterwards.
        if (c.accepted)
            EXPECT_TRUE(QFileInfo(plans + c.name).isDir());
    }
    // A plan folder that cannot be made: Flyleaf's data folder is a file.
    QDir(m_siblings.path("flyleaf/data")).removeRecursively();
    QFile blocker(m_siblings.path("flyleaf/data"));
    // Opening for writing creates the file, which works only because the folder of that name was
    // removed first. No plan folder can then be made below it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_messages.clear();
    EXPECT_FALSE(CheckFloorPlanName(QStringLiteral("Plan"), 260));
    EXPECT_EQ(m_messages, QStringList{noFolder});
}

// A successful start returns the number of the sibling asked for, a failed one -1. The arguments
// are read back from what the started program recorded.
TEST_F(QuaysideTest, StartingASiblingWithItsArguments)
{
    const QString mosaix = m_siblings.program("mosaix/Mosaix");
    m_siblings.exchangeEntry(false, "Entry", 1, mosaix, "/mosaix");
    const QString flyleaf = m_siblings.flyleaf();
    theApp().InitInstance();

    EXPECT_EQ(QYS_RunApplication(0, u"/M"), 0);
    EXPECT_EQ(Siblings::startedWith(mosaix), QStringList{"/M"});
    // Clears the first start's record, so that the next check cannot pass on old arguments.
    QFile::remove(mosaix + ".args");
    // No shell sees the text: quotes group, and shell syntax is just text.
    EXPECT_EQ(QYS_RunApplication(0, u"\"a b\" $(touch x) ; c"), 0);
    // The quoted "a b" stays one argument without its quotes; the rest is split at the spaces,
    // which makes five arguments in all.
    EXPECT_EQ(Siblings::startedWith(mosaix), (QStringList{"a b", "$(touch", "x)", ";", "c"}));
    // Null arguments start the program with none.
    EXPECT_EQ(QYS_RunApplication(2, nullptr), 2);
    EXPECT_EQ(Siblings::startedWith(flyleaf), QStringList());
    EXPECT_EQ(m_messages, QStringList());

    EXPECT_EQ(QYS_RunApplication(1, u"/M"), -1);
    EXPECT_EQ(QYS_RunApplication(3, u"/M"), -1);
    EXPECT_EQ(QYS_RunApplication(-1, nullptr), -1);
    // Three calls failed but one message is expected: the trial is a known sibling that is not
    // installed, while the numbers 3 and -1 are refused silently.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("モザイクス体験版がインストールされていません。")});
    m_messages.clear();
    QFile::remove(mosaix); // gone after the library looked
    // InitInstance is not called again, so the library still takes Mosaix as installed and reports
    // a failed start, not a missing program.
    EXPECT_EQ(QYS_RunApplication(0, u"/M"), -1);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("モザイクスの起動に失敗しました。")});
    EXPECT_EQ(m_captions.last(), QStringLiteral("テッサロ"));
    // A null name is allowed and leaves the caption empty.
    QYS_SetApplicationName(nullptr);
    QYS_RunApplication(1, nullptr);
    EXPECT_EQ(m_captions.last(), QString());
}

// A text that does not fit the caller's buffer is not copied, and the export says -1.
TEST_F(QuaysideTest, ABufferTooSmallGetsNothing)
{
    m_siblings.exchangeEntry(false, "Entry", 1, m_siblings.program("mosaix/Mosaix"), "/mosaix");
    m_siblings.flyleaf();
    theApp().InitInstance();
    // Eight units hold "/mosaix" exactly, seven characters and the zero. The size passed, not the
    // array's real size, decides whether the text fits.
    char16_t buffer[8] = u"keep";
    EXPECT_EQ(QYS_GetDataPath(0, buffer, 7), -1); // "/mosaix" and its zero need 8
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("keep"));
    EXPECT_EQ(QYS_GetDataPath(0, buffer, 8), 0);
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("/mosaix"));
    // The trial is not installed and 7 is no sibling's number; both give -1 even though the buffer
    // is large enough.
    EXPECT_EQ(QYS_GetDataPath(1, buffer, 8), -1);
    EXPECT_EQ(QYS_GetDataPath(7, buffer, 8), -1);

    // Flyleaf chosen with a name that fits the dialog's limit but not the caller's path buffer.
    const testwait::ModalDialogAnswer answer([](QWidget *d) {
        click(d, QStringLiteral("フライリーフ"));
        QTest::keyClicks(d->findChild<QLineEdit *>(), QStringLiteral("P"));
        click(d, QStringLiteral("次へ(&N)"));
    });
    // Room for three characters and the zero, too little for the flyer's data path. The dialog is
    // completed normally, so the -1 comes from the copying, and "abc" must survive it.
    char16_t path[4] = u"abc", name[260] = u"";
    EXPECT_EQ(QYS_SelectApplication(path, 4, name, 260, 0), -1);
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(QString::fromUtf16(path), QStringLiteral("abc"));
}

} // namespace
