/*
 * Runs the updater programs on worker threads and signals their exit codes through the link.
 * StartCheck and RunUpdater hand their work to Start, which keeps each thread until the destructor
 * joins it. Workers claim m_busy with an exchange, so of two that find it 0 only the first goes
 * on.
 */
#include "app/mainframe/OnlineUpdate.h"

#include "app/mainframe/WorkerLink.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

const char* const OnlineUpdate::kUpdaterUpdater = "KvUDUD";
const char* const OnlineUpdate::kUpdater = "KvAutoUD";

OnlineUpdate::OnlineUpdate(FrameWorkerLink& link, QString programFolder, Runner runner)
    : m_link(link), m_programFolder(std::move(programFolder)), m_runner(std::move(runner))
{
}

OnlineUpdate::~OnlineUpdate()
{
    std::lock_guard lock(m_threadsLock);
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

std::optional<int> OnlineUpdate::RunAndWait(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    // There is no time limit: the worker, and with it the destructor's join, waits as long as the
    // program runs.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.exitCode();
}

void OnlineUpdate::Start(std::function<void()> work)
{
    std::lock_guard lock(m_threadsLock);
    m_threads.emplace_back(std::move(work));
}

QString OnlineUpdate::ProgramPath(const char* name) const
{
    return QDir(m_programFolder).filePath(QLatin1String(name));
}

int OnlineUpdate::ExitCodeOf(const char* name, const QStringList& arguments) const
{
    return m_runner(ProgramPath(name), arguments, m_programFolder).value_or(kStillActive);
}

void OnlineUpdate::StartCheck()
{
    if (IsBusy())
        return;
    Start([this] {
        // IsBusy was read on the calling thread and may be out of date by now, so the exchange
        // decides. The losing worker leaves the flag alone, as it belongs to the other.
        if (m_busy.exchange(1) != 0)
            return;
        if (!QFileInfo::exists(ProgramPath(kUpdaterUpdater))) {
            m_busy = 0;
            return;
        }
        const int updaterUpdate = ExitCodeOf(kUpdaterUpdater, {QStringLiteral("-U"), QStringLiteral("UPDATERUPDATE")});
        const int check = ExitCodeOf(kUpdater, {QStringLiteral("-M"), QStringLiteral("CHECKONLY")});
        m_busy = 0;
        // The codes are joined bit by bit: 0 and 2 give 2, while a program without a readable code
        // counts as 259, so 259 and 4 give 263.
        emit m_link.updateCheckFinished(check | updaterUpdate);
    });
}

void OnlineUpdate::RunUpdater(const QString& arguments, bool userCommand)
{
    if (userCommand)
        m_busy = 0;
    // Quotes have no meaning here: each run of spaces separates two arguments.
    const QStringList args = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Start([this, args, userCommand] {
        if (m_busy.exchange(1) != 0)
            return;
        if (!QFileInfo::exists(ProgramPath(kUpdater))) {
            m_busy = 0;
            if (userCommand)
                emit m_link.updaterMissing(ProgramPath(kUpdater));
            return;
        }
        const int code = ExitCodeOf(kUpdater, args);
        m_busy = 0;
        emit m_link.updaterFinished(code);
    });
}
