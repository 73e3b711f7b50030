#pragma once
// The barrier around every command and every event the program handles. An exception that leaves
// a handler stops here instead of ending the program: the installed guard takes back what the
// handler had begun and tells the user, and the program goes on with its next event.
//
// Barriers nest (a command that runs a dialog runs the dialog's events behind barriers of their
// own); the innermost one a failure reaches handles it.

#include <QApplication>

#include <functional>

namespace platform::ui {

class CommandGuard
{
public:
    virtual ~CommandGuard() = default;
    // Before a handler runs: notes what the handler may change. Calls nest with Leave.
    virtual void Enter() {}
    // After the handler has returned or failed.
    virtual void Leave() {}
    // An exception left the handler (`what` its text, empty when it told none): takes back what
    // the handler had begun and, when `tell`, tells the user. Runs between Enter and Leave.
    virtual void Recover(const char* what, bool tell) = 0;
};

// The program's guard (null: failures are only written to standard error).
void setCommandGuard(CommandGuard* guard);

// Runs `work` behind the barrier; false when an exception left it.
bool runBehindBarrier(const std::function<void()>& work, bool tell = true);

// The application object whose every event is delivered behind the barrier. A failure while a
// window paints is taken back without a message, as a message would only bring the next paint.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform::ui
