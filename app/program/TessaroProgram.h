// The running program: the application object, the main frame's windows with
// the plan view, and the palettes' link to both, built and started the way the
// tessaro executable starts (tests that drive the whole program start it so too).
#pragma once

#include "app/program/AppPaletteServices.h"
#include "app/program/AppPartsDataHost.h"
#include "app/program/CommandFailureGuard.h"
#include "app/program/PlanWindows.h"
#include "app/program/ProgramHostApi.h"
#include "app/program/ProgramSymbolFiles.h"
#include "app/shell/CCorbelApp.h"
#include "reports/commands/PlugInTables.h"
#include "reports/commands/TableWindows.h"

#include <functional>

class TessaroProgram
{
public:
    // The options of a start from the command line of the running QApplication.
    static CCorbelApp::Options CommandLineOptions();

    explicit TessaroProgram(CCorbelApp::Options options);
    ~TessaroProgram();
    TessaroProgram(const TessaroProgram&) = delete;
    TessaroProgram& operator=(const TessaroProgram&) = delete;

    // Runs the application's start-up; false (after its shut-down) when it ended early.
    bool Start();
    CCorbelApp& App() { return m_app; }
    PlanWindows& Windows() { return m_windows; }

private:
    CCorbelApp m_app;
    CommandFailureGuard m_failureGuard;
    std::function<int(CCorbelDoc&)> m_startWizard;
    PlanWindows m_windows;
    AppPaletteServices m_paletteServices;
    AppPartsDataHost m_partsData;
    ProgramHostApi m_hostApi;
    TableWindows m_tableWindows;
    PlugInTables m_plugInTables;
    ProgramSymbolFiles m_symbolFiles;
    bool m_running = false;
};
