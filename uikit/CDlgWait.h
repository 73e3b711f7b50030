// The wait box (template 169, "処理中です。しばらくお待ちください。") shown while a worker runs a
// long file operation. The worker starts once the box is up; the box ends when the worker says
// it has finished (Finish, from any thread) or, in any case, when the worker's thread ends.
#pragma once

#include "platform/ui/Dialog.h"

#include <functional>

class QThread;

class CDlgWait : public CDialog
{
    Q_OBJECT
public:
    static constexpr unsigned IDD = 169;

    // The work runs on its own thread; it receives the box to tell it has finished.
    explicit CDlgWait(std::function<void(CDlgWait&)> work, QWidget* parent = nullptr);
    ~CDlgWait() override;

    // The worker's end message (may come from the worker's thread).
    void Finish();

protected:
    bool OnInitDialog() override;
    void reject() override {}

private:
    std::function<void(CDlgWait&)> m_work;
    QThread* m_thread = nullptr;
};
