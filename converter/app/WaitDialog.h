// The wait window over a short worker thread: it runs the work on a thread of its own and
// closes once the work has ended (told at once, checked again every second); the user cannot
// close it.
#pragma once

#include "platform/ui/Dialog.h"

#include <atomic>
#include <functional>
#include <thread>

class CDlgWait : public CDialog {
    Q_OBJECT
public:
    CDlgWait(std::function<void()> work, QWidget* parent = nullptr);
    ~CDlgWait() override;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    // The text shown (static 1101); set before DoModal.
    QString m_text;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void endWhenDone();

    std::function<void()> m_work;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
    int m_timer = 0;
};
