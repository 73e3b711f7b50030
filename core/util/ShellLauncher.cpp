/*
 * Turns a registered command and a document into a program start, and passes addresses to the
 * desktop. Both kinds of start first look in a process-wide slot for an installed function and use
 * the Qt call when the slot is empty.
 */
#include "core/util/ShellLauncher.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

ShellLauncher::ProgramStarter& programStarter()
{
    static ShellLauncher::ProgramStarter starter;
    return starter;
}

ShellLauncher::UrlOpener& urlOpener()
{
    static ShellLauncher::UrlOpener opener;
    return opener;
}

} // namespace

namespace ShellLauncher {

bool StartProgram(const QString& program, const QStringList& arguments)
{
    if (programStarter())
        return programStarter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

bool OpenUrl(const QUrl& url)
{
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

void SetProgramStarter(ProgramStarter starter)
{
    programStarter() = std::move(starter);
}

void SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void Reset()
{
    programStarter() = {};
    urlOpener() = {};
}

} // namespace ShellLauncher

QStringList CommandArguments(const QString& command, const QString& document)
{
    QString text = command;
    // A placeholder behind the switch is cut off too, so "b.exe -nohome %1" becomes b.exe with the
    // document appended last.
    if (const qsizetype noHome = text.indexOf(QStringLiteral("-nohome")); noHome >= 0)
        text.truncate(noHome);
    QStringList arguments;
    if (const qsizetype quoted = text.indexOf(QStringLiteral("\"%1\"")); quoted >= 0) {
        // Splitting just the text before the placeholder keeps a document path with spaces in one
        // argument.
        arguments = QProcess::splitCommand(QStringView(text).left(quoted));
        arguments << document;
    } else if (const qsizetype bare = text.indexOf(QStringLiteral("%1")); bare >= 0) {
        const QStringView head = QStringView(text).left(bare);
        arguments = QProcess::splitCommand(head);
        // "--file=%1" is one argument with the document in it.
        if (!arguments.isEmpty() && !head.isEmpty() && !head.back().isSpace())
            arguments.back() += document;
        else
            arguments << document;
    } else {
        arguments = QProcess::splitCommand(text);
        arguments << document;
    }
    // A command of just "%1" yields the document alone; without this check the document itself
    // would be started as the program.
    if (arguments.size() < 2 || arguments.front().isEmpty())
        return {};
    return arguments;
}

int LaunchCommandWithFile(const QString& command, const QString& document)
{
    const QStringList arguments = CommandArguments(command, document);
    // The first element is the program and must not be repeated among its arguments.
    if (arguments.isEmpty() || !ShellLauncher::StartProgram(arguments.front(), arguments.mid(1)))
        return 7;
    return 0;
}
