// The application's first look at input: while the start-up splash or the wait dialog shows, a
// key or mouse press takes it away and goes no further.
#pragma once

#include <QObject>

class SplashInput : public QObject
{
public:
    // Watches the application's input while owner lives. Installed after the other watchers of
    // the application's input, it sees each event before them.
    explicit SplashInput(QObject& owner);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};
