// The wizard programs: the commands that start them, the launch and the answers.

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/WizardLink.h"

#include "app/folders/CLayerData.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "platform/ui/WizardMessage.h"
#include "palettes/PaletteServices.h"
#include "palettes/skLayerTab.h"
#include "palettes/skThumbnailPalette.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "platform/registry/ApplicationKey.h"
#include "parts/folders/skFolder.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QDir>

namespace {

constexpr unsigned kPartitionWizardCommand = 40100;
constexpr unsigned kDeskChairWizardCommand = 40101;
constexpr unsigned kCabinetWizardCommand = 40102;
constexpr int kPartsLayer = 5;
constexpr int kPartitionLayer = 12;
constexpr int kWizardMessageEvent = 102;
// lParam of an answer after which the current palette shows its favourites.
constexpr int kShowFavorites = 10;
constexpr unsigned kCloseDuringWizardString = 46200;

const char* const kWizardPrograms[] = {"Wizard/Partwell", "Wizard/Optara", "Wizard/Carvelle"};
// The layer whose favourites each wizard saves its parts into.
constexpr int kWizardLayers[] = {kPartitionLayer, kPartsLayer, kPartsLayer};

// The wizards save into a layer's favourites folder but never make it: a new catalogue has
// none until the user first adds a favourite, so the frame makes it (with its caption) first.
void EnsureWizardFavorites(int layer)
{
    const QString folder = PaletteServices::Get().GetLayerFolder(layer);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QString path = platform::paths::toStoredPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('\\');
    EnsureFavoriteFolder(path);
}

}  // namespace

WizardLink& CMainFrame::GetWizardLink()
{
    if (!m_wizardLink) {
        m_wizardLink = new WizardLink(this);
        connect(m_wizardLink, &WizardLink::wizardMessage, this,
                [this](int wParam, int lParam, const QByteArray& data) { OnWizardMessage(wParam, lParam, data); });
        connect(m_wizardLink, &WizardLink::wizardFinished, this, [this] { OnWizardFinished(); });
        connect(m_wizardLink, &WizardLink::refused, this, [this](const QString& reason) { WriteLog(reason); });
    }
    return *m_wizardLink;
}

void CMainFrame::MapWizardCommands()
{
    const std::pair<unsigned, int> commands[] = {
        {kPartitionWizardCommand, 0}, {kDeskChairWizardCommand, 1}, {kCabinetWizardCommand, 2}};
    for (const auto& [command, kind] : commands) {
        MapCommand(command, [this, kind = kind] {
            // The edition of type 2 offers no wizards.
            if (m_app.GetEditionType() != 2)
                LaunchWizard(kind, QString(), QString());
        });
        MapUpdate(command, [this, kind = kind](CCmdUI* ui) {
            ui->Enable(QFileInfo::exists(QDir(m_app.GetProgramFolder()).filePath(QLatin1String(kWizardPrograms[kind]))));
        });
    }
}

int CMainFrame::WizardKind(const QString& name)
{
    for (int kind = 0; kind < 3; ++kind)
        if (QLatin1String(kWizardPrograms[kind]) == QStringLiteral("Wizard/") + name)
            return kind;
    return -1;
}

void CMainFrame::LaunchWizard(int kind, const QString& program, const QString& argument)
{
    // Whatever input mode runs ends before the wizard's part can arrive.
    if (m_app.GetDocument())
        DocumentHost::Views().SetSelectMode();
    const QString path = kind >= 0 && kind <= 2
                             ? QDir(m_app.GetProgramFolder()).filePath(QLatin1String(kWizardPrograms[kind]))
                             : program;
    if (kind >= 0 && kind <= 2)
        EnsureWizardFavorites(kWizardLayers[kind]);
    const QStringList arguments =
        WizardLink::WizardArguments(argument, platform::registry::applicationKeyPath(), qint64(winId()));
    // A wizard that cannot start leaves the frame as it was; only the log says so.
    if (!GetWizardLink().Launch(path, arguments)) {
        WriteLog(QStringLiteral("wizard not started: ") + QDir::toNativeSeparators(path));
        return;
    }
    setEnabled(false);
}

bool CMainFrame::RefuseCloseDuringWizard(QCloseEvent* event)
{
    if (!m_wizardLink || !m_wizardLink->IsRunning())
        return false;
    event->ignore();
    AfxMessageBox(kCloseDuringWizardString, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    return true;
}

void CMainFrame::OnWizardMessage(int wParam, int lParam, const QByteArray& data)
{
    if (wParam != wizardmessage::kPartSaved) {
        // The answer's data go to the plug-ins (no data: a null buffer and a count of 0).
        tagCUSTOMEVENT record;
        record.Window = std::uint64_t(winId());
        record.Value1 = data.isNull() ? 0 : std::uint64_t(reinterpret_cast<std::uintptr_t>(data.constData()));
        record.Value6 = std::uint64_t(data.size());
        RaiseEvent(record, kWizardMessageEvent);
        if (lParam == kShowFavorites)
            if (auto* palette = dynamic_cast<skThumbnailPalette*>(GetActiveStepPalette())) {
                palette->SelectFavoriteFolder();
                palette->ReloadPalette();
            }
        return;
    }
    if (lParam != 0 && lParam != 1)
        return;
    const int layer = lParam == 1 ? kPartsLayer : kPartitionLayer;
    // The saved part is placed from the palette onto the document's current layer, as after a tab click.
    if (CCorbelDoc* doc = m_app.GetDocument(); doc && doc->GetCurrentLayer() != layer)
        doc->SetCurrentLayer(layer, true);
    if (m_currentLayer != layer) {
        if (m_layerTab) {
            const int index = m_app.GetLayers().GetLayerIndex(layer);
            if (index >= 0)
                m_layerTab->SelectTab(index);
        }
        ChangeLayer(layer, false);
    }
    if (auto* palette = dynamic_cast<skThumbnailPalette*>(m_palettes[size_t(PaletteOfKind(m_paletteKind, 0))])) {
        // The palette's folder tree may predate the favourites folder: read it anew.
        palette->Refresh();
        palette->SelectFavoriteFolder();
        palette->ReloadPalette();
    }
}
