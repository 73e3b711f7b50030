// The application's first look at input: while the start-up splash or the wait dialog shows, a
// key or mouse press takes it away and goes no further. It watches from the start on, so that a
// message box of the start (a layout named on the command line that cannot be read) already has
// its presses looked at.
#pragma once

#include <QObject>

class SplashInput : public QObject
{
public:
    SplashInput();

    // Looks at each event before the watchers of the application's input installed since (the
    // main frame's own).
    void LookFirst();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};
