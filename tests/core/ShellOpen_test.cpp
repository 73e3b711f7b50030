// Opening documents by their type, through registered commands or the desktop,
// with the openers' messages, and starting the mail program.

#include "core/util/ShellLauncher.h"
#include "core/util/ShellOpen.h"

#include "ModelTestDoubles.h"

#include "platform/registry/RegistryKey.h"
#include "platform/ui/RecordResources.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::registry::Hive;
using platform::registry::Key;

namespace {

TEST(CommandArguments, PlaceholdersGiveTheDocumentItsOwnArgument)
{
    struct Case { const char16_t* command; QStringList expected; };
    const QString doc = QStringLiteral("D:\\a b.txt");
    const Case cases[] = {
        // A quoted placeholder: what follows it is dropped.
        {u"\"C:\\Program Files\\ed.exe\" \"%1\" /s", {"C:\\Program Files\\ed.exe", doc}},
        // Everything from "-nohome" on is cut off.
        {u"C:\\br.exe -nohome", {"C:\\br.exe", doc}},
        {u"/usr/bin/viewer %1 --later", {"/usr/bin/viewer", doc}},
        {u"/usr/bin/viewer --file=%1", {"/usr/bin/viewer", "--file=" + doc}},
        // No placeholder: the document comes last, as its own argument.
        {u"/usr/bin/viewer -r", {"/usr/bin/viewer", "-r", doc}},
        // A command that names no program starts nothing.
        {u"\"%1\" %*", {}},
        {u"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandArguments(QString::fromUtf16(c.command), doc), c.expected)
            << QString::fromUtf16(c.command).toStdString();
}

TEST(CommandArguments, ARealProgramStartsAndAMissingOneDoesNot)
{
    EXPECT_EQ(LaunchCommandWithFile(QStringLiteral("/bin/true"), QStringLiteral("x")), ShellOpenStarted);
    EXPECT_EQ(LaunchCommandWithFile(QStringLiteral("/nonexistent/viewer \"%1\""), QStringLiteral("x")),
              ShellOpenStartFailed);
    EXPECT_EQ(LaunchCommandWithFile(QString(), QStringLiteral("x")), ShellOpenStartFailed);
}

// A user and a machine registry of their own, an application that shows its boxes,
// and recorders in place of the program starter, the desktop and the message box.
class ShellOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        platform::registry::setMachineDataFolder(dir.filePath(QStringLiteral("machine")));
        ShellLauncher::SetProgramStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList(program) + arguments);
            return startSucceeds;
        });
        ShellLauncher::SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return openSucceeds;
        });
        previousBox = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            boxes << request.text;
            return int(platform::ui::IDOK);
        });
        ModelServices::SetApplication(&application);
    }
    void TearDown() override
    {
        ModelServices::SetApplication(nullptr);
        ShellLauncher::Reset();
        platform::ui::setMessageBoxHandler(previousBox);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        platform::registry::setMachineDataFolder({});
    }

    // Sets the default value of a classes key of the hive.
    static void setClass(Hive hive, const QString& path, const QString& value)
    {
        const auto key = Key::create(hive, QStringLiteral("Software\\Classes\\") + path);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->setString(u"", value));
    }

    QTemporaryDir dir;
    modeltest::TestApplication application;
    QByteArray savedConfig;
    platform::ui::MessageBoxHandler previousBox;
    std::vector<QStringList> started;
    std::vector<QUrl> opened;
    QStringList boxes;
    bool startSucceeds = true;
    bool openSucceeds = true;
};

TEST_F(ShellOpenTest, TheRegisteredClassCommandStartsWithTheDocument)
{
    setClass(Hive::LocalMachine, ".txt", "txtfile");
    setClass(Hive::LocalMachine, "txtfile\\shell\\open\\command", "/usr/bin/old \"%1\"");
    // The user's key comes before the machine's; CurVer names a newer class.
    setClass(Hive::CurrentUser, ".txt", "Editor.Text");
    setClass(Hive::CurrentUser, "Editor.Text\\CurVer", "Editor.Text.2");
    setClass(Hive::LocalMachine, "Editor.Text.2\\shell\\open\\command", "/usr/bin/editor \"%1\" -new");
    // A class with only a read verb.
    setClass(Hive::LocalMachine, ".pdf", "pdffile");
    setClass(Hive::LocalMachine, "pdffile\\shell\\read\\command", "/usr/bin/reader %1");

    EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/a b.txt"), QStringLiteral(".txt")), ShellOpenStarted);
    EXPECT_TRUE(OpenPdfFile(QStringLiteral("/d/m.pdf")));
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], QStringList({"/usr/bin/editor", "/d/a b.txt"}));
    EXPECT_EQ(started[1], QStringList({"/usr/bin/reader", "/d/m.pdf"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ShellOpenTest, MissingOrUnreadableRegistrationsAreReportedNotStarted)
{
    // The class name is longer than a default value may be: no class.
    setClass(Hive::CurrentUser, ".htm", QString(300, u'h'));
    EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/p.htm"), QStringLiteral(".htm")), ShellOpenNoClass);
    // A command that cannot be read is no command.
    setClass(Hive::CurrentUser, ".txt", "txtfile");
    setClass(Hive::CurrentUser, "txtfile\\shell\\open\\command", QString(300, u'c'));
    EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/a.txt"), QStringLiteral(".txt")), ShellOpenNoCommand);
    EXPECT_TRUE(started.empty());

    startSucceeds = false;
    setClass(Hive::CurrentUser, ".pdf", "pdffile");
    setClass(Hive::CurrentUser, "pdffile\\shell\\open\\command", "/usr/bin/reader \"%1\"");
    EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/m.pdf"), QStringLiteral(".pdf")), ShellOpenStartFailed);
}

TEST_F(ShellOpenTest, WithoutARegistrationTheDesktopOpensTheDocument)
{
    EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/a.txt"), QStringLiteral(".txt")), ShellOpenStarted);
    EXPECT_TRUE(OpenHtmlFile(QStringLiteral("https://example.com/help/index.htm")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QStringLiteral("/d/a.txt")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("https://example.com/help/index.htm")));
    // A type the desktop does not know has no program, nor has a malformed extension.
    for (const char* extension : {".zz9q", "", ".", "txt", ".txt\\shell", "./txt"})
        EXPECT_EQ(ShellOpenByExtension(QStringLiteral("/d/a.txt"), QString::fromLatin1(extension)), ShellOpenNoClass)
            << extension;
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ShellOpenTest, OpenersSayWhyTheDocumentIsNotShown)
{
    RecordResources resources;
    for (unsigned id : {38317u, 38321u, 38322u, 38324u, 38328u})
        resources.strings[id] = QStringLiteral("s%1").arg(id);
    openSucceeds = false;
    EXPECT_FALSE(OpenTextFile(QStringLiteral("/d/a.txt")));
    EXPECT_FALSE(OpenPdfFile(QStringLiteral("/d/a.pdf")));
    setClass(Hive::CurrentUser, ".htm", "htmlfile"); // a class without a command
    EXPECT_FALSE(OpenHtmlFile(QStringLiteral("/d/a.htm")));
    setClass(Hive::CurrentUser, ".txt", QString()); // an empty class name
    EXPECT_FALSE(OpenTextFile(QStringLiteral("/d/a.txt")));
    EXPECT_EQ(boxes, QStringList({"s38321", "s38328", "s38322", "s38317"}));
}

TEST_F(ShellOpenTest, MailGoesToTheFeedbackAddress)
{
    const QString address = QStringLiteral("mailto:") + QString::fromUtf16(kFeedbackAddress);
    EXPECT_EQ(LaunchMailProgram(), ShellOpenStarted);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(address));

    setClass(Hive::LocalMachine, "mailto\\shell\\open\\command", "/usr/bin/mailer -compose \"%1\"");
    EXPECT_EQ(LaunchMailProgram(), ShellOpenStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], QStringList({"/usr/bin/mailer", "-compose", address}));

    setClass(Hive::LocalMachine, "mailto\\shell\\open\\command", QString());
    EXPECT_EQ(LaunchMailProgram(), ShellOpenNoCommand);
}

// A web page's link file opens its address; a missing file, one without an address or with
// anything but a web address says that no page is set, and a browser that fails says so.
TEST_F(ShellOpenTest, AWebPageLinkOpensItsAddressOrSaysWhyNot)
{
    RecordResources resources;
    for (unsigned id : {38321u, 38342u})
        resources.strings[id] = QStringLiteral("s%1").arg(id);
    const struct {
        const char* text; // null: no file
        const char* address;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=https://example.com/parts/\r\n", "https://example.com/parts/"},
        {"[internetshortcut]\nurl= http://example.com \n", "http://example.com"},
        {nullptr, nullptr},
        {"[InternetShortcut]\r\nURL=\r\n", nullptr},
        {"[InternetShortcut]\r\nURL=file:///etc/passwd\r\n", nullptr},
        {"[Other]\r\nURL=https://example.com/\r\n", nullptr},
    };
    const QString link = dir.filePath(QStringLiteral("page.url"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        QFile::remove(link);
        if (c.text) {
            QFile file(link);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        opened.clear();
        boxes.clear();
        EXPECT_EQ(OpenWebPageLink(link), c.address != nullptr);
        if (c.address) {
            EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QString::fromLatin1(c.address))});
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(boxes, QStringList{"s38342"});
        }
    }
    openSucceeds = false;
    boxes.clear();
    QFile file(link);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[InternetShortcut]\r\nURL=https://example.com/\r\n");
    file.close();
    EXPECT_FALSE(OpenWebPageLink(link));
    EXPECT_EQ(boxes, QStringList{"s38321"});
}

} // namespace
