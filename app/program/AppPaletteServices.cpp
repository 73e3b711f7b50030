/*
 * Serves the palettes and the part file helpers by passing their requests on to the application
 * object, the open document and the main frame. Document and frame are looked up at the time of
 * the call, since either may be absent, and the methods then give a neutral result or do nothing.
 * A layer change asks the document first; the tab and the frame follow when it agrees. Parts
 * brought in from outside are gathered in the extraction folder, by download or by copy, and are
 * moved on from there to the folder a palette names.
 */
#include "app/program/AppPaletteServices.h"

#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/program/PlanWindows.h"
#include "app/services/DownloadedParts.h"
#include "app/shell/CCorbelApp.h"
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "palettes/skLayerTab.h"
#include "palettes/skThumbnailPalette.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "propwin/CPropWin.h"
#include "uikit/WindowHelpers.h"

#include <QCoreApplication>
#include <QCursor>

#include <QDir>
#include <QFileInfo>

AppPaletteServices::AppPaletteServices(CCorbelApp& app, PlanWindows& windows)
    : PlanPaletteServices(windows.Modes()), m_app(app), m_windows(windows)
{
    // The part file helpers keep a plain pointer to this object, so it has to live as long as they
    // may use it; the destructor withdraws it.
    ModelServices::SetPartFileHost(this);
}

AppPaletteServices::~AppPaletteServices()
{
    // Clears the pointer only while it is still this object's: a host installed later keeps its
    // place.
    if (ModelServices::PartFileHost() == this)
        ModelServices::SetPartFileHost(nullptr);
}

CPropWin& AppPaletteServices::PropertyWindow()
{
    // The window belongs to this object, so the returned reference is good until the object goes.
    // The folders and the registry path are handed over once, at creation; a folder changed
    // afterwards does not reach the window through here.
    if (!m_propWin) {
        m_propWin = std::make_unique<CPropWin>();
        m_propWin->SetTmpFolder(m_app.GetTempWorkFolder());
        m_propWin->SetAppDataFolder(m_app.UserDataFolder());
        m_propWin->SetRegPath(m_app.ApplicationKeyPath());
        m_propWin->SetBitmapFolder(QDir(m_app.GetProgramFolder()).filePath(QStringLiteral("Bitmap")));
    }
    return *m_propWin;
}

void AppPaletteServices::ShowPropertyWindow(const QString& path, int x, int y)
{
    // The setting is tested before PropertyWindow() is called, so a window that is switched off is
    // not created just to stay unseen.
    if (ShowsPropertyWindow())
        PropertyWindow().ShowPropWindow(path, CPropWin::ModelPreview, x, y, GetMainWindow());
}

void AppPaletteServices::HidePropertyWindow()
{
    // Tests the pointer instead of calling PropertyWindow(), which would build the window merely
    // to hide it.
    if (m_propWin)
        m_propWin->ShowWindow(0);
}

CCorbelDoc* AppPaletteServices::GetDocument() const
{
    return m_app.GetDocument();
}

QString AppPaletteServices::GetLayerFolder(int layer) const
{
    // The folder table is indexed by the layer number itself, from 1 to kLayerCount. The range
    // test comes before the cast to size_t, which would turn a negative number into a huge index.
    // A number that is neither in the range nor the island pattern layer gives an empty string.
    const DataFolders& folders = m_app.Folders();
    return layer >= 1 && layer <= DataFolders::kLayerCount ? folders.layer[size_t(layer)]
           : layer == kIslandPatternLayer ? folders.island
                                                             : QString();
}

QString AppPaletteServices::GetTempWorkFolder() const
{
    return m_app.GetTempWorkFolder();
}

bool AppPaletteServices::UsesPartRegistrationDialog() const
{
    if (m_app.IsContentEdition())
        return true;
    // A section that cannot be opened counts like a missing value, so only a stored 0 switches the
    // dialog off. The registry is read again at each question, so a changed setting takes effect
    // without a restart.
    const auto others = platform::registry::openApplicationSection(u"Others");
    return !others || others->readDword(u"PartRegistration").value_or(1) != 0;
}

QString AppPaletteServices::GetExtractFolder() const
{
    const TemporaryFolders* folders = m_app.Temporary();
    return folders ? folders->Extraction() : QString();
}

bool AppPaletteServices::DownloadToExtractFolder(const QString& url)
{
    // The folder and the window are both checked before anything is disabled, so a refusal leaves
    // the main window as it was.
    const QString extract = GetExtractFolder();
    QWidget* window = GetMainWindow();
    if (extract.isEmpty() || !window)
        return false;
    window->activateWindow();
    // The main window takes no input while the download runs. A return added between this call and
    // the enabling below would leave it disabled.
    EnableMainWindow(false);
    const bool stored = DownloadedParts::DownloadIntoExtractFolder(window, url, GetTempWorkFolder(), extract);
    EnableMainWindow(true);
    window->activateWindow();
    return stored;
}

int AppPaletteServices::CopyToExtractFolder(const QStringList& files)
{
    // An empty folder name must stop here, because Qt takes an empty directory path as the current
    // directory. mkpath also succeeds when the folder exists already.
    const QString extract = GetExtractFolder();
    if (extract.isEmpty() || !QDir().mkpath(extract))
        return 0;
    int copied = 0;
    // Other file types are passed over in silence, and the result counts the copies that
    // succeeded. The source's folder is dropped from the target: D:/parts/door.M3D becomes
    // door.M3D directly in the extraction folder.
    for (const QString& file : files)
        if (file.endsWith(QLatin1String(".m3d"), Qt::CaseInsensitive)
            && CopyReplacing(file, QDir(extract).filePath(QFileInfo(file).fileName())))
            ++copied;
    return copied;
}

int AppPaletteServices::TakeExtractedParts(const QString& folder, QString& firstPath, QStringList& notMoved)
{
    // Without an extraction folder the result is 0, and firstPath and notMoved stay as the caller
    // passed them.
    const QString extract = GetExtractFolder();
    return extract.isEmpty() ? 0 : MoveFilesToFolder(extract, folder, QStringLiteral("*.m3d"), firstPath, &notMoved);
}

int AppPaletteServices::GetLayerVariant(int layer) const
{
    // A layer number missing from the layer table gives 0, which the caller cannot tell from a
    // layer whose stored value is 0. GetLayerValue works the same way.
    const CLayerData* data = m_app.GetLayers().FindLayer(layer);
    return data ? data->m_nPaletteKind : 0;
}

int AppPaletteServices::GetLayerValue(int layer) const
{
    const CLayerData* data = m_app.GetLayers().FindLayer(layer);
    return data ? data->m_nValue : 0;
}

bool AppPaletteServices::ShowsPropertyWindow() const
{
    return m_app.GetSettings().showPropWindow != 0;
}

bool AppPaletteServices::IsPartsRealTimeTable() const
{
    return m_app.GetSettings().partsRealTimeTable;
}

bool AppPaletteServices::GetLock(ElementLock lock) const
{
    const CCorbelDoc* doc = GetDocument();
    if (!doc)
        return false;
    switch (lock) {
    case ElementLock::Floor: return doc->m_bFloorLocked;
    case ElementLock::Room: return doc->m_bRoomLocked;
    // Walls have two locks in the document, and the palette's single one shows as on only when
    // both are set: room walls locked with free walls open reads as unlocked.
    case ElementLock::Wall: return doc->m_bRoomWallLocked && doc->m_bFreeWallLocked;
    default: {
        // Looked up with find, so that asking does not add an entry; a lock that was never set
        // counts as off.
        const auto found = m_locks.find(lock);
        return found != m_locks.end() && found->second;
    }
    }
}

void AppPaletteServices::SetLock(ElementLock lock, bool on)
{
    // Without a document nothing is stored, not even the locks kept in m_locks, which matches
    // GetLock answering false then.
    CCorbelDoc* doc = GetDocument();
    if (!doc)
        return;
    // Locking first drops the selection, so that nothing locked stays selected.
    if (on)
        if (skPrimitiveList* list = doc->GetPrimitiveList()) {
            // DeselectAll's result tells whether something had been selected; the views are
            // redrawn only in that case.
            skRect area;
            if (list->DeselectAll(&area) > 0)
                UpdateAllViews();
        }
    switch (lock) {
    case ElementLock::Floor: doc->m_bFloorLocked = on; break;
    case ElementLock::Room: doc->m_bRoomLocked = on; break;
    case ElementLock::Wall: doc->m_bRoomWallLocked = doc->m_bFreeWallLocked = on; break;
    // These locks stay with this object and not with the document, so opening another document
    // does not change them.
    default: m_locks[lock] = on; break;
    }
}

// The palette's three pens are the document's wiring defaults (kept with its registry defaults).
bool AppPaletteServices::GetWiringPen(WiringKind kind, WiringPen& pen) const
{
    CCorbelDoc* doc = GetDocument();
    if (!doc)
        return false;
    const WiringSettings& wiring = doc->Defaults().m_WiringSettings;
    // The kind is used directly as the index into the three arrays, so its order must match the
    // one SetLineDefaults in DocumentPropertyDefaults writes: 0 telephone, 1 LAN, 2 power.
    const std::size_t i = std::size_t(kind);
    pen = WiringPen{wiring.style[i], wiring.width[i], std::uint32_t(wiring.color[i])};
    return true;
}

bool AppPaletteServices::SetWiringPen(WiringKind kind, const WiringPen& pen)
{
    CCorbelDoc* doc = GetDocument();
    if (!doc)
        return false;
    // A reference, so the assignments change the document's defaults themselves. The colour is
    // signed there and unsigned in the pen; the casts keep the bits, so 0xFFFFFFFF is stored as -1
    // and reads back unchanged.
    WiringSettings& wiring = doc->Defaults().m_WiringSettings;
    const std::size_t i = std::size_t(kind);
    wiring.style[i] = pen.style;
    wiring.width[i] = pen.width;
    wiring.color[i] = std::int32_t(pen.color);
    return true;
}

QWidget* AppPaletteServices::GetMainWindow() const
{
    return m_windows.Frame();
}

void AppPaletteServices::EnableMainWindow(bool enable)
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->setEnabled(enable);
}

void AppPaletteServices::ChangeLayer(int layer)
{
    CMainFrame* frame = m_windows.Frame();
    if (!frame)
        return;
    // The island patterns are switched in the frame alone: the document's current layer and the
    // layer tab stay as they are.
    if (layer == kIslandPatternLayer) {
        frame->ChangeLayer(layer, false);
        return;
    }
    // The document may refuse the layer. The tab and the frame are then left alone, so that they
    // do not show a layer the document is not on.
    if (SetCurrentLayer(layer, true))
        SelectLayerTab(layer);
}

bool AppPaletteServices::SetCurrentLayer(int layer, bool clearSelection)
{
    CCorbelDoc* doc = GetDocument();
    // No open document counts as agreement, so the tab and the palettes can still be switched.
    return !doc || doc->SetCurrentLayer(layer, clearSelection);
}

bool AppPaletteServices::SelectLayerTab(int layer)
{
    CMainFrame* frame = m_windows.Frame();
    if (!frame)
        return false;
    // The tab wants the position in the layer table, not the layer number, hence the conversion.
    // The document is not asked here; ChangeLayer does that beforehand through SetCurrentLayer.
    if (skLayerTab* tab = frame->GetLayerTab())
        tab->SelectTab(m_app.GetLayers().GetLayerIndex(layer));
    frame->ChangeLayer(layer, true);
    frame->UpdateAllBars(false);
    return true;
}

IStepPalette* AppPaletteServices::GetActiveStepPalette()
{
    CMainFrame* frame = m_windows.Frame();
    // Null means either no frame or an active palette that is no IStepPalette, so callers have to
    // test the result.
    return frame ? dynamic_cast<IStepPalette*>(frame->GetActiveStepPalette()) : nullptr;
}

CCWSDKApi& AppPaletteServices::GetModelLibrary()
{
    return ModelFileAccess();
}

void AppPaletteServices::DeselectAll()
{
    CCorbelDoc* doc = GetDocument();
    // The changed area is not asked for and no view is redrawn, unlike in SetLock;
    // FileExtractedParts calls UpdateAllViews itself afterwards.
    if (skPrimitiveList* list = doc ? doc->GetPrimitiveList() : nullptr)
        list->DeselectAll(nullptr);
}

void AppPaletteServices::RefreshThumbnailPalettes(skThumbnailPalette* except)
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->RefreshThumbnailPalettes(except);
}

skThumbnailPalette* AppPaletteServices::GetPartsPalette() const
{
    CMainFrame* frame = m_windows.Frame();
    return frame ? dynamic_cast<skThumbnailPalette*>(frame->GetPalette(PaletteId::Part)) : nullptr;
}

namespace {

// The progress dialog as the palettes see it.
class PaletteProgressDialog : public IPaletteProgress
{
public:
    explicit PaletteProgressDialog(QWidget* parent) : m_dialog(parent) {}
    bool Create(QWidget* parent)
    {
        if (!m_dialog.Create(parent))
            return false;
        // Placed before it is shown, so that it does not appear elsewhere first and then jump to
        // the cursor.
        PlaceWindowNear(QCursor::pos(), &m_dialog);
        m_dialog.show();
        // Lets the dialog paint before the caller starts work that may keep the event loop
        // waiting. Other pending events are delivered here too.
        QCoreApplication::processEvents();
        return true;
    }
    void SetRange(int low, int high) override { m_dialog.SetRange(low, high); }
    void SetPos(int pos) override { m_dialog.SetPos(pos); }
    void SetCaption(const QString& caption) override { m_dialog.setWindowTitle(caption); }
    void SetStatus(const QString& text) override { m_dialog.SetStatus(text); }
    bool IsCancelled() const override { return m_dialog.IsCancelled(); }
    QWidget* Window() override { return &m_dialog; }

private:
    // Held by value: the dialog goes when the progress object is released, and the pointer from
    // Window() ends with it.
    skProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<IPaletteProgress> AppPaletteServices::CreateProgress()
{
    QWidget* parent = GetMainWindow();
    auto progress = std::make_unique<PaletteProgressDialog>(parent);
    // A dialog that could not be created is released at once and the caller gets null, so the
    // result must be tested before use.
    if (!progress->Create(parent))
        return nullptr;
    return progress;
}

void AppPaletteServices::LaunchWizard(const QString& wizard, const QString& file)
{
    if (CMainFrame* frame = m_windows.Frame()) {
        // A negative kind means the name is none of the known wizards; the text is then passed on
        // as the program to start. For a known wizard the kind says it all and the text stays
        // empty.
        const int kind = CMainFrame::WizardKind(wizard);
        frame->LaunchWizard(kind, kind < 0 ? wizard : QString(), file);
    }
}

void AppPaletteServices::SetAssistStep(int step)
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->SetAssistStep(step);
}
