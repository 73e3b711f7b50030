// The online update commands of the main frame: the user's update and updater-settings commands,
// their update rule, and the message when the updater is not installed.
#include "app/mainframe/CMainFrame.h"

#include "app/settings/AppSettings.h"

#include "platform/registry/ApplicationKey.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

namespace {

// Connects the two online update commands to m_onlineUpdate and tells the user when the updater is
// missing. Both commands start it through RunUpdater with a different -M argument and share one
// enabling rule. The missing-updater signal arrives through m_workerLink, is logged and then shown
// in a message box.
constexpr unsigned kOnlineUpdate = 33168;
constexpr unsigned kOnlineUpdateSettings = 33169;
constexpr unsigned kIdsUpdaterMissingString = 38496;

} // namespace

int IMainFrameApplication::GetUpdateCheckMode() const
{
    // A section that cannot be opened, an absent value and a stored 0 all give 0, so callers
    // cannot tell them apart.
    const auto updater = platform::registry::openMachineSection(u"Updater");
    return updater ? int(updater->readDword(u"CheckMode").value_or(0)) : 0;
}

std::optional<int> IMainFrameApplication::RunUpdaterProgram(const QString& program, const QStringList& arguments,
                                                            const QString& folder)
{
    return OnlineUpdate::RunAndWait(program, arguments, folder);
}

void CMainFrame::MapUpdateCommands()
{
    MapCommand(kOnlineUpdate, [this] { m_onlineUpdate.RunUpdater(QStringLiteral("-M MANUAL"), true); });
    MapCommand(kOnlineUpdateSettings, [this] { m_onlineUpdate.RunUpdater(QStringLiteral("-M SETTING"), true); });
    // Both items go off together while an update is busy, so neither can start a second run.
    auto rule = [this](CCmdUI* ui) { ui->Enable(!m_onlineUpdate.IsBusy() && m_app.GetSettings().enableOnlineUpdate); };
    MapUpdate(kOnlineUpdate, rule);
    MapUpdate(kOnlineUpdateSettings, rule);
    // The queued connection runs this from the frame's event loop, so the modal box does not hold
    // up the emitter.
    connect(&m_workerLink, &FrameWorkerLink::updaterMissing, this, [this](const QString& path) {
        m_app.WriteLog(QStringLiteral("updater not installed: %1").arg(path));
        platform::ui::ShowMessageBox(this, platform::ui::LoadString(kIdsUpdaterMissingString).replace(QLatin1String("%s"), path),
                                     platform::ui::LoadString(CMainFrame::kAppTitleString),
                                     platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    }, Qt::QueuedConnection);
}
