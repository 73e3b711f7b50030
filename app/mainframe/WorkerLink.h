// The one way work that another thread finishes reaches the main frame: the worker emits a signal
// of this link; the frame takes it on the user-interface thread (queued), never touching the
// frame's windows or members from the worker.
#pragma once

#include <QObject>

class FrameWorkerLink : public QObject
{
    Q_OBJECT
signals:
    // A started wizard's process ended: the frame enables itself again.
    void wizardFinished();
    // The background update check has its result.
    void updateCheckFinished(int result);
    // An updater run has ended with its exit code.
    void updaterFinished(int exitCode);
    // The user asked for the updater, which is not installed at `path`.
    void updaterMissing(const QString& path);
};
