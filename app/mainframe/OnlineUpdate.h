// The online update: the maker's updater programs (KvUDUD brings the updater up to date, KvAutoUD
// checks for, downloads and installs updates) run on short-lived worker threads so that the
// window stays responsive. Workers touch only this object's atomics and report to the main
// frame through its worker link (queued signals). An updater that is not installed ends the
// worker at once; the user's commands then say so plainly.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class FrameWorkerLink;

class OnlineUpdate
{
public:
    // Runs `program` with `arguments` in `folder` and waits for it: its exit code, or nothing
    // when it could not be started.
    using Runner = std::function<std::optional<int>(const QString& program, const QStringList& arguments,
                                                    const QString& folder)>;
    static constexpr int kStillActive = 259; // the exit code that stands when none can be read
    static const char* const kUpdaterUpdater; // "KvUDUD"
    static const char* const kUpdater;        // "KvAutoUD"

    OnlineUpdate(FrameWorkerLink& link, QString programFolder, Runner runner = RunAndWait);
    // Waits for the running workers: they report to the frame, which must outlive them.
    ~OnlineUpdate();
    OnlineUpdate(const OnlineUpdate&) = delete;
    OnlineUpdate& operator=(const OnlineUpdate&) = delete;

    // The automatic check (unless a worker is busy): KvUDUD "-U UPDATERUPDATE", then KvAutoUD
    // "-M CHECKONLY"; their exit codes OR-ed arrive as updateCheckFinished. Without KvUDUD the
    // check ends quietly and no result arrives.
    void StartCheck();
    // KvAutoUD with `arguments` on a worker; `userCommand` clears the busy flag first (the user's
    // commands start even while a check runs) and reports a missing updater as updaterMissing.
    void RunUpdater(const QString& arguments, bool userCommand);
    bool IsBusy() const { return m_busy.load() != 0; }

    static std::optional<int> RunAndWait(const QString& program, const QStringList& arguments, const QString& folder);

private:
    void Start(std::function<void()> work);
    QString ProgramPath(const char* name) const;
    int ExitCodeOf(const char* name, const QStringList& arguments) const;

    FrameWorkerLink& m_link;
    QString m_programFolder;
    Runner m_runner;
    std::atomic<int> m_busy{0};
    std::mutex m_threadsLock;
    std::vector<std::thread> m_threads;
};
