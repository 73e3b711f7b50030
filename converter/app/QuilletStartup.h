// How start-up runs its dialogs: the program's own by default, others in tests.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct StartupDialogs {
    // The page before the smartphone view: its result, and whether "do not show again" was ticked.
    std::function<int(QWidget* owner, bool& noShowAgain)> explanation;
    // The start and login dialog for the scene; its result.
    std::function<int(QWidget* owner, unsigned templateId, const QString& scene)> start;
    // The main dialog, with the scene as its file field when one was named.
    std::function<void(QWidget* owner, unsigned templateId, const QString& scene)> main;
    // The floor plans of the home edition that keeps them in the floor-plan server.
    std::function<void(const QString& scene)> loadFloorPlans;
};

// Replaces the dialogs start-up runs; an empty member keeps the program's own.
void SetStartupDialogs(StartupDialogs dialogs);
