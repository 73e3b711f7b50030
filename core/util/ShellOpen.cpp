/*
 * Finds the program for a document by walking the registered classes from extension to class to
 * command, and starts it through ShellLauncher. The desktop takes over when the first key of that
 * walk does not exist. Results travel as ShellOpenResult numbers up to the Open functions, which
 * turn them into a message and a bool; LaunchMailProgram returns the number itself.
 */
#include "core/util/ShellOpen.h"

#include "core/ModelServices.h"
#include "core/util/RegistryHelpers.h"
#include "core/util/ShellLauncher.h"
#include "platform/ini/ProfileFile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <optional>

using platform::registry::Hive;
using platform::registry::Key;

const char16_t kFeedbackAddress[] = u"tessaro-feedback@korvath.example";

namespace {

constexpr unsigned IDS_NO_NOTEPAD = 38317;
constexpr unsigned IDS_PAGE_NOT_SHOWN = 38321;
constexpr unsigned IDS_NO_BROWSER = 38322;
constexpr unsigned IDS_NO_PDF_READER = 38324;
constexpr unsigned IDS_FILE_NOT_SHOWN = 38328;
constexpr unsigned IDS_NO_PAGE_SET = 38342;

// A key of the registered classes: the user's before the machine's.
std::optional<Key> openClassesKey(const QString& path)
{
    const QString full = QStringLiteral("Software\\Classes\\") + path;
    if (auto key = Key::open(Hive::CurrentUser, full))
        return key;
    return Key::open(Hive::LocalMachine, full);
}

// The default value of a classes key; false when the key or its value is missing.
bool readClassesDefault(const QString& path, QString& text)
{
    const std::optional<Key> key = openClassesKey(path);
    // An empty default value counts as missing. On false, text may already have been emptied, so
    // callers that need their old value read into a separate string.
    return key && ReadKeyDefaultValue(text, *key) && !text.isEmpty();
}

// A web address stays as it is; anything else is a document path.
QUrl documentUrl(const QString& path)
{
    const QUrl url(path);
    // The length test keeps drive letters out: "C:/a.pdf" parses with the one-letter scheme "c"
    // and has to be treated as a path.
    if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile())
        return url;
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

int openWithDesktop(const QString& path, const QString& extension)
{
    // The type comes from the extension alone, through a made-up name such as "document.txt"; the
    // file is not looked at. An unknown extension gives the default type, which is refused below.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("document") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return ShellOpenNoClass;
    return ShellLauncher::OpenUrl(documentUrl(path)) ? ShellOpenStarted : ShellOpenStartFailed;
}

bool openWithMessage(const QString& path, const QString& extension, unsigned notInstalled, unsigned notShown)
{
    const int result = ShellOpenByExtension(path, extension);
    if (result == ShellOpenStarted)
        return true;
    // A missing class and a missing command share the notInstalled message; a program that was
    // found but did not start gets notShown.
    ModelServices::ShowMessage(result == ShellOpenStartFailed ? notShown : notInstalled, ModelMessage::Notice);
    return false;
}

} // namespace

int ShellOpenByExtension(const QString& path, const QString& extension)
{
    // Only a key of its own: an empty name or one with separators would reach other keys.
    if (extension.size() < 2 || !extension.startsWith(u'.') || extension.contains(u'\\') ||
        extension.contains(u'/'))
        return ShellOpenNoClass;
    // The desktop is asked only when the extension has no key at all. A key without a default
    // value ends in ShellOpenNoClass instead.
    if (!openClassesKey(extension))
        return openWithDesktop(path, extension);
    QString className;
    if (!readClassesDefault(extension, className))
        return ShellOpenNoClass;
    // The newer name is read into its own string, so className survives when there is no CurVer.
    // One step is followed, not a chain.
    if (QString newer; readClassesDefault(className + QStringLiteral("\\CurVer"), newer))
        className = newer;
    QString command;
    if (!readClassesDefault(className + QStringLiteral("\\shell\\open\\command"), command) &&
        !readClassesDefault(className + QStringLiteral("\\shell\\read\\command"), command))
        return ShellOpenNoCommand;
    // The launcher's 0 and 7 equal ShellOpenStarted and ShellOpenStartFailed, so its result is
    // passed on unchanged; the numbers must stay in step.
    return LaunchCommandWithFile(command, path);
}

bool OpenTextFile(const QString& path)
{
    return openWithMessage(path, QStringLiteral(".txt"), IDS_NO_NOTEPAD, IDS_PAGE_NOT_SHOWN);
}

bool OpenHtmlFile(const QString& path)
{
    return openWithMessage(path, QStringLiteral(".htm"), IDS_NO_BROWSER, IDS_PAGE_NOT_SHOWN);
}

bool OpenPdfFile(const QString& path)
{
    return openWithMessage(path, QStringLiteral(".pdf"), IDS_NO_PDF_READER, IDS_FILE_NOT_SHOWN);
}

QString WebPageAddress(const QString& linkFile)
{
    const QUrl url(platform::ini::getPrivateProfileString(u"InternetShortcut", u"URL", u"", linkFile).trimmed());
    // QUrl lowers the scheme while parsing, so "HTTP" passes as well. An address without a host is
    // refused.
    const bool web = url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
    return web ? url.toString() : QString();
}

bool OpenWebPageLink(const QString& linkFile)
{
    const QString address = WebPageAddress(linkFile);
    if (address.isEmpty()) {
        ModelServices::ShowMessage(IDS_NO_PAGE_SET, ModelMessage::Notice);
        return false;
    }
    if (!ShellLauncher::OpenUrl(QUrl(address))) {
        ModelServices::ShowMessage(IDS_PAGE_NOT_SHOWN, ModelMessage::Notice);
        return false;
    }
    return true;
}

int LaunchMailProgram()
{
    const QString address = QStringLiteral("mailto:") + QString::fromUtf16(kFeedbackAddress);
    const QString commandKey = QStringLiteral("mailto\\shell\\open\\command");
    // The full command key is tested, so a mailto class that lacks an open command still goes to
    // the desktop.
    if (!openClassesKey(commandKey))
        return ShellLauncher::OpenUrl(QUrl(address)) ? ShellOpenStarted : ShellOpenStartFailed;
    QString command;
    if (!readClassesDefault(commandKey, command))
        return ShellOpenNoCommand;
    // The whole mailto address takes the document's place in the command.
    return LaunchCommandWithFile(command, address);
}
