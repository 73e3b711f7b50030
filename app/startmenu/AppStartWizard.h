// The running program's start wizard: the start menu answered by the application (program
// folder, plug-ins, settings, the resource library's locale) and the driver that remembers the
// wizard's answers for the document's later new plans.
#pragma once

#include "app/startmenu/StartMenuHost.h"
#include "app/startmenu/StartWizardDialogs.h"
#include "app/startmenu/StartWizardDriver.h"

class CCorbelApp;
class CCorbelDoc;

class AppStartWizard : public IStartMenuHost
{
public:
    AppStartWizard(CCorbelApp& app, QWidget* parent, StartWizardDialogs::Actions actions);

    // The driver's result: 0 only when the start menu cannot be shown.
    int Run(CCorbelDoc& document);

    // IStartMenuHost
    QString GetProgramFolder() const override;
    QString GetCommonDataFolder() const override;
    ICustomEventSink* GetCustomizer() const override;
    bool IsInternetEnabled() const override;
    bool HasUserService() const override;
    int GetLocaleId() const override;
    QString GetAppName() const override;
    QString GetProductKeyName() const override;
    bool OpenWebPage(const QString& linkFile) override;

    // The open procedure of the start menu: the sample folder or the Data folder as the start,
    // the chosen folder becoming the Data folder for an ordinary file.
    static bool OpenFromMenu(CCorbelApp& app, bool sample);

private:
    CCorbelApp& m_app;
    StartWizardDialogs m_dialogs;
    StartWizardDriver m_driver;
};
