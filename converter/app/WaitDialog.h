// The wait window over a short worker thread: it runs the work on a thread of its own and
// closes once the work has ended (told at once, checked again every second). Its Cancel button
// asks the work to stop; the window closes when the work has.
#pragma once

#include "platform/ui/Dialog.h"

#include <atomic>
#include <functional>
#include <thread>

// How often and how far apart the account's workers ask the service again.
constexpr int kPolls = 50;
constexpr int kPollPause = 3000;

// Waits `ms` milliseconds unless `stop` is set first; answers whether it is set.
bool PauseUnlessStopped(int ms, const std::atomic<bool>* stop);

class CDlgWait : public CDialog {
    Q_OBJECT
public:
    // The work is handed the flag that Cancel sets.
    CDlgWait(std::function<void(const std::atomic<bool>& stop)> work, QWidget* parent = nullptr);
    ~CDlgWait() override;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // Whether the user cancelled the wait.
    bool Cancelled() const { return m_stop.load(); }
    // The text shown (static 1101); set before DoModal.
    QString m_text;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void endWhenDone();

    std::function<void(const std::atomic<bool>&)> m_work;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    int m_timer = 0;
};
