// Help pages: the address of each topic, the registered browser started with an argument
// list, the desktop given the address with its section, and the path helpers.
#include "converter/service/HelpPages.h"
#include "core/util/ShellLauncher.h"
#include "platform/registry/RegistryKey.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using platform::registry::Hive;
using platform::registry::Key;

namespace {

// A field that stays empty tells a test which way was not taken.
struct Recorded {
    QString program;
    QStringList arguments;
    QUrl url;
};

class RecordingShell {
public:
    // The registry moves to an empty temporary folder, so a browser registered for the user cannot
    // take part. Both functions below capture this, so the object must not be copied or moved
    // while they are installed.
    RecordingShell()
    {
        m_saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        ShellLauncher::SetProgramStarter([this](const QString& p, const QStringList& a) {
            last.program = p;
            last.arguments = a;
            return true;
        });
        ShellLauncher::SetUrlOpener([this](const QUrl& u) {
            last.url = u;
            return true;
        });
    }
    ~RecordingShell()
    {
        // Takes out the functions that capture this before the object is gone.
        ShellLauncher::Reset();
        qputenv("XDG_CONFIG_HOME", m_saved);
    }
    Recorded last;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

}  // namespace

TEST(HelpPages, TopicsGiveTheirPagesAndSections)
{
    // A topic's number is not its section's: 2 leads to pro4. -1 gives the start page, and 9,
    // which has no page, the bare folder.
    EXPECT_EQ(HelpAddress("/opt/quillet", 2), "file:///opt/quillet/help/proarea.html#pro4");
    EXPECT_EQ(HelpAddress("/opt/quillet", -1), "file:///opt/quillet/help/index.html");
    EXPECT_EQ(HelpAddress("/opt/quillet", 0), "file:///opt/quillet/help/freearea.html");
    EXPECT_EQ(HelpAddress("/opt/quillet", 6), "file:///opt/quillet/help/proarea.html#pro13");
    EXPECT_EQ(HelpAddress("/opt/quillet", 9), "file:///opt/quillet");
}

TEST(HelpPages, ARegisteredBrowserGetsTheAddressAsAnArgument)
{
    RecordingShell shell;
    // The browser is found in two steps: .htm names the class htmlfile, and the open command of
    // that class names the program. The empty name sets a key's default value.
    Key::create(Hive::CurrentUser, u"Software\\Classes\\.htm")->setString(QString(), u"htmlfile");
    Key::create(Hive::CurrentUser, u"Software\\Classes\\htmlfile\\shell\\open\\command")
        ->setString(QString(), u"\"/usr/bin/browser\" -nohome");
    // The quotes around the program are removed, and its own option -nohome is not passed on.
    ShowHelp(3, QStringLiteral("/opt/quillet"));
    EXPECT_EQ(shell.last.program, "/usr/bin/browser");
    EXPECT_EQ(shell.last.arguments, QStringList{"file:///opt/quillet/help/proarea.html#pro2"});

    // Options before %1 are kept and the address takes its place; what follows, here --after, is
    // dropped.
    Key::create(Hive::CurrentUser, u"Software\\Classes\\htmlfile\\shell\\open\\command")
        ->setString(QString(), u"\"/usr/bin/browser\" --new \"%1\" --after");
    ShowHelp(0, QStringLiteral("/opt/q"));
    EXPECT_EQ(shell.last.arguments, (QStringList{"--new", "file:///opt/q/help/freearea.html"}));
}

TEST(HelpPages, WithoutARegisteredBrowserTheDesktopGetsTheAddressWithItsSection)
{
    RecordingShell shell;
    ShowHelp(5, QStringLiteral("/opt/quillet"));
    EXPECT_EQ(shell.last.url, QUrl("file:///opt/quillet/help/proarea.html#pro3"));
    EXPECT_TRUE(shell.last.program.isEmpty());
}

TEST(HelpPages, PathHelpers)
{
    EXPECT_EQ(GetFileTitleText("C:\\data\\plan.m3d", false), "plan");
    EXPECT_EQ(GetFileTitleText("C:\\data\\plan.m3d", true), "plan.m3d");
    // The last dot belongs to the folder and stands before the title begins, so nothing is left.
    EXPECT_EQ(GetFileTitleText("C:\\ver1.2\\plan", false), "");
    EXPECT_EQ(GetFileTitleText("/tmp/thumbnail.png", true), "thumbnail.png");
    // What follows the dot counts as the extension, even across a slash.
    EXPECT_EQ(GetFileExtension("a.b/c"), "b/c");
    EXPECT_EQ(GetFileExtension("abc"), "");
}
