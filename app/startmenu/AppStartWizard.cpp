/*
 * Answers the start menu's questions from the running application and starts the wizard. The
 * object passes itself to its dialogs as their host, and Run hands those dialogs to the driver
 * together with the document and the old-menu setting. Nearly every answer is fetched from the
 * application at the time of the call, so a changed setting takes effect at the next question.
 */
#include "app/startmenu/AppStartWizard.h"

#include "app/shell/CCorbelApp.h"
#include "core/util/ShellOpen.h"
#include "platform/ui/Strings.h"

namespace {

// The titles of the start menu's open dialogs: "既存ファイルを開く" and "サンプルを開く".
constexpr unsigned kOpenFileTitle = 59174;
constexpr unsigned kSampleTitle = 59173;

} // namespace

AppStartWizard::AppStartWizard(CCorbelApp& app, QWidget* parent, StartWizardDialogs::Actions actions)
    : m_app(app), m_dialogs(*this, parent, std::move(actions))
{
}

int AppStartWizard::Run(CCorbelDoc& document)
{
    return m_driver.RunStartWizard(document, m_dialogs, &m_app.Host(), m_app.Settings().useOldMenu != 0);
}

QString AppStartWizard::GetProgramFolder() const
{
    return m_app.GetProgramFolder();
}

QString AppStartWizard::GetCommonDataFolder() const
{
    return m_app.GetCommonDataFolder();
}

ICustomEventSink* AppStartWizard::GetCustomizer() const
{
    return &m_app.Host();
}

bool AppStartWizard::IsInternetEnabled() const
{
    return m_app.Settings().enableInternet != 0;
}

bool AppStartWizard::HasUserService() const
{
    return m_app.Settings().existUserService != 0;
}

int AppStartWizard::GetLocaleId() const
{
    return m_app.LocaleId();
}

QString AppStartWizard::GetAppName() const
{
    return m_app.GetAppName();
}

QString AppStartWizard::GetProductKeyName() const
{
    // Section -1 is the part after the last backslash: A\B\C gives C.
    return m_app.ApplicationKeyPath().section(QLatin1Char('\\'), -1);
}

bool AppStartWizard::OpenWebPage(const QString& linkFile)
{
    return OpenWebPageLink(linkFile);
}

bool AppStartWizard::OpenFromMenu(CCorbelApp& app, bool sample)
{
    AppSettings& settings = app.Settings();
    const QString folder = sample ? app.OpenWithDialog(app.Folders().sample, platform::ui::LoadString(kSampleTitle))
                                  : app.OpenWithDialog(settings.dirData, platform::ui::LoadString(kOpenFileTitle));
    // An empty folder means that nothing was opened, and the stored Data folder then stays as it
    // was.
    if (folder.isEmpty())
        return false;
    // A sample leaves the Data folder alone, so the next ordinary open dialog still starts in the
    // user's own folder.
    if (!sample)
        settings.dirData = folder;
    return true;
}
