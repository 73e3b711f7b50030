/*
 * Turns a help topic number into a file address below the program's folder and starts a browser on
 * it; the rest are small path helpers. ShowHelp chooses the folder, HelpAddress builds the
 * address, and OpenWithBrowser picks between the program registered for the extension and the
 * desktop's own opener.
 */
#include "converter/service/HelpPages.h"

#include "core/util/ShellLauncher.h"
#include "core/util/ShellOpen.h"
#include "platform/registry/RegistryKey.h"

#include <QCoreApplication>
#include <QUrl>

using platform::registry::Hive;
using platform::registry::Key;

namespace {

bool extensionRegistered(const QString& extension)
{
    // A per-user or a machine-wide class key is enough; just the key's existence is tested, not
    // whether it names a usable command.
    const QString path = QStringLiteral("Software\\Classes\\") + extension;
    return Key::open(Hive::CurrentUser, path) || Key::open(Hive::LocalMachine, path);
}

}  // namespace

QString HelpAddress(const QString& programFolder, int topic)
{
    struct Page {
        const char* page;
        const char* anchor;
    };
    static const Page pages[] = {{"/help/index.html", ""},    {"/help/freearea.html", ""},
                                 {"/help/index.html", ""},    {"/help/proarea.html", "#pro4"},
                                 {"/help/proarea.html", "#pro2"}, {"/help/proarea.html", "#pro1"},
                                 {"/help/proarea.html", "#pro3"}, {"/help/proarea.html", "#pro13"}};
    QString file = programFolder;
    QString anchor;
    // The table starts at topic -1, hence the + 1: topic 2 reads pages[3], "/help/proarea.html"
    // with "#pro4". The bounds must move together with the table's eight entries; a topic outside
    // them leaves the bare folder.
    if (topic >= -1 && topic <= 6) {
        file += QString::fromLatin1(pages[topic + 1].page);
        anchor = QString::fromLatin1(pages[topic + 1].anchor);
    }
    // The anchor is joined after the conversion, because fromLocalFile takes its input as a plain
    // path and a "#" in it would come out as "%23".
    return QUrl::fromLocalFile(file).toString() + anchor;
}

int OpenWithBrowser(const QString& address, const QString& extension)
{
    // A registered browser gets the address as its argument (never through a shell).
    if (extensionRegistered(extension))
        return ShellOpenByExtension(address, extension);
    // Otherwise the desktop opens the address, its section included.
    return ShellLauncher::OpenUrl(QUrl(address)) ? ShellOpenStarted : ShellOpenStartFailed;
}

int ShowHelp(int topic, const QString& programFolder)
{
    return OpenWithBrowser(HelpAddress(programFolder.isEmpty() ? GetModuleDirectory() : programFolder, topic),
                           QStringLiteral(".htm"));
}

QString GetModuleDirectory()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString GetFileExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString GetFileTitleText(const QString& path, bool keepExtension)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    QString title = path.mid(cut + 1);
    const QString extension = GetFileExtension(path);
    // For "dir/plan.dae" the title "plan.dae" loses 3 + 1 characters and becomes "plan". A name
    // ending in a bare dot has an empty extension and keeps its dot.
    if (!keepExtension && !extension.isEmpty())
        title.chop(std::min(title.size(), extension.size() + 1));
    return title;
}
