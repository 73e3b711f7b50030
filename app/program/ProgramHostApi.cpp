/*
 * Carries out the plug-ins' requests by forwarding them to the main frame, plan view, 3D window or
 * table store that exists at that moment. The windows are asked of m_windows when a call comes in
 * and are not kept, so a request made while its window is absent does nothing or returns a
 * fallback such as 0, false, null, -1 or -2. Calls on the 3D view go through View3D(), while those
 * that need the 3D frame make the same tests on the window themselves. The customizer menu, made
 * on first use, and the table store, set from outside, are kept between calls.
 */
#include "app/program/ProgramHostApi.h"

#include "app/folders/CLayerData.h"
#include "app/hostapi/IKVTSApi.h"
#include "app/mainframe/CMainFrame.h"
#include "app/program/PlanWindows.h"
#include "app/services/DownloadUrlToFile.h"
#include "app/shell/CCorbelApp.h"
#include "palettes/skBitmapButton.h"
#include "palettes/skThumbnailPalette.h"
#include "planview/CCorbelView.h"
#include "planview/commands/PartDrop.h"
#include "planview/modes/InputModeCommands.h"
#include "reports/commands/PlugInTables.h"
#include "reports/tallies/CDlgTotalLayerSelect.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

namespace {

// A button handed to a plug-in: deleting it removes the button from its window.
class HostBitmapButton : public IKVTSApiObject
{
public:
    explicit HostBitmapButton(skBitmapButton* button) : m_button(button) {}
    // The QPointer turns null when Qt deletes the button together with its parent window, so
    // deleting this object afterwards deletes a null pointer, which does nothing.
    ~HostBitmapButton() override { delete m_button.data(); }

private:
    QPointer<skBitmapButton> m_button;
};

// The control of a thumbnail palette whose visibility a plug-in asks for.
constexpr int kStepPaletteItem = 1154;
} // namespace

std::uint64_t ProgramHostApi::MainWindow() const
{
    return m_windows.MainWindowHandle();
}

std::uint64_t ProgramHostApi::ActiveViewWindow() const
{
    const CCorbelView* view = m_windows.View();
    // winId() creates the native handle if the widget has none yet; 0 says that there is no plan
    // view.
    return view ? std::uint64_t(view->winId()) : 0;
}

bool ProgramHostApi::PlacePartFile(const QString& path, double x, double y)
{
    CCorbelView* view = m_windows.View();
    return view && PartDrop::PlacePartFile(*view, path, skPoint(x, y), false);
}

QString ProgramHostApi::DownloadToFolder(const QString& url, const QString& folder)
{
    QString name;
    // The routine fills in the file's name, and only a result of 1 counts as success; any other
    // gives an empty path.
    if (DownloadUrlToFile(folder, m_windows.Frame(), url, name) != 1)
        return {};
    return QDir(folder).filePath(name);
}

void ProgramHostApi::LaunchWizard(int kind, const QString& program, const QString& argument)
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->LaunchWizard(kind, program, argument);
}

bool ProgramHostApi::PostCommandToMainFrame(std::uint64_t wParam, std::int64_t)
{
    CMainFrame* frame = m_windows.Frame();
    if (!frame)
        return false;
    // The higher bits are dropped: a wParam of 0x18081 posts command 0x8081, which is 32897. The
    // second parameter is ignored.
    frame->PostCommand(unsigned(wParam & 0xFFFF));
    return true;
}

void ProgramHostApi::ShowTipText(const QString& text)
{
    if (CCorbelView* view = m_windows.View())
        view->ShowTipText(text);
}

int ProgramHostApi::StartInputMode(int type)
{
    CCorbelDoc* document = m_app.GetDocumentObject();
    if (!document)
        return 0;
    return InputModeCommands(m_windows.Modes(), *document).StartInputMode(type);
}

void ProgramHostApi::UpdateAllBars()
{
    if (CMainFrame* frame = m_windows.Frame())
        frame->UpdateAllBars(false);
}

bool ProgramHostApi::IsStepPaletteItemVisible() const
{
    const CMainFrame* frame = m_windows.Frame();
    // The active step palette may be of another class; the cast then gives null and the item
    // counts as not visible.
    const auto* palette = frame ? dynamic_cast<const skThumbnailPalette*>(frame->GetActiveStepPalette()) : nullptr;
    if (!palette)
        return false;
    const QWidget* item = palette->GetDlgItem(kStepPaletteItem);
    // isVisible() is also false while a parent of the control is hidden, so an item on a closed
    // palette is not reported.
    return item && item->isVisible();
}

bool ProgramHostApi::AddMenuCommand(int kind, std::intptr_t userValue, int menuFlags, const QString& text,
                                    const QString& secondText, std::function<void()> handler)
{
    CMainFrame* frame = m_windows.Frame();
    // Both must exist before the menu is built, because the command target is dereferenced below.
    if (!frame || !m_app.GetAppCommandTarget())
        return false;
    // Built once, from the main menu and window handle present at the first successful call; later
    // items go to the same object.
    if (!m_customizerMenu)
        m_customizerMenu = std::make_unique<CustomizerMenu>(frame->GetMainMenu(), m_app.GetCustomizer(),
                                                            *m_app.GetAppCommandTarget(), MainWindow());
    return m_customizerMenu->AddCommand(kind, userValue, menuFlags, text, secondText, std::move(handler));
}

skViewChild* ProgramHostApi::View3D() const
{
    const View3DWindow* window = m_windows.Window3D();
    // The order of the tests matters, as each one guards the next dereference. The frame's view
    // may itself be null, so callers test the result.
    return window && window->Has3DWindow() && window->Frame() ? window->Frame()->View() : nullptr;
}

void ProgramHostApi::Redraw3D()
{
    if (skViewChild* view = View3D())
        view->Redraw();
}

int ProgramHostApi::Renew3DView()
{
    skViewChild* view = View3D();
    return view && view->Renew3DView() ? 1 : 0;
}

bool ProgramHostApi::PostCommandTo3DFrame(std::uint64_t wParam, std::int64_t)
{
    const View3DWindow* window = m_windows.Window3D();
    skViewFrame* frame = window && window->Has3DWindow() ? window->Frame() : nullptr;
    if (!frame)
        return false;
    const unsigned id = unsigned(wParam & 0xFFFF);
    // The frame is the timer's context object, so Qt drops the command if the frame is destroyed
    // before the event loop gets to it. The true below means queued, not carried out.
    QTimer::singleShot(0, frame, [frame, id] { frame->Route().execute(id); });
    return true;
}

void ProgramHostApi::SetPicked3DObject(std::int32_t object)
{
    if (skViewChild* view = View3D())
        view->SetPickedGroup(object);
}

IKVTSApiObject* ProgramHostApi::CreateBitmapButton(std::uint64_t parent, const QString& caption, std::uint32_t,
                                                   const std::int32_t* rect, int controlId,
                                                   const std::uint16_t* bitmaps)
{
    // find() knows only the widgets of this process; a handle of any other window gives null and
    // no button is made.
    QWidget* owner = QWidget::find(WId(parent));
    if (!owner)
        return nullptr;
    auto* button = new skBitmapButton(owner);
    button->setText(caption);
    button->setProperty("controlId", controlId);
    // Only the left and top of the rectangle are read; the size is taken from the bitmaps further
    // down.
    if (rect)
        button->move(rect[0], rect[1]);
    // The caller must pass at least five bitmap numbers. They are loaded before the resize because
    // the size hint depends on them.
    button->LoadBitmapSet(bitmaps[0], bitmaps[1], bitmaps[2], bitmaps[3], bitmaps[4]);
    button->resize(button->sizeHint());
    // A child added to a window that is already on screen stays hidden until it is shown
    // explicitly.
    button->show();
    return new HostBitmapButton(button);
}

std::int32_t ProgramHostApi::GetPicked3DObject() const
{
    const skViewChild* view = View3D();
    // -2 is the answer without a 3D view; otherwise the view's own value passes through unchanged.
    return view ? view->PickedGroup() : -2;
}

void ProgramHostApi::Show3DObject(std::int32_t object)
{
    if (skViewChild* view = View3D())
        view->ShowObject(object);
}

void ProgramHostApi::Set3DObjectTranslucent(std::int32_t object, bool on)
{
    if (skViewChild* view = View3D())
        view->SetObjectTranslucent(object, on);
}

void ProgramHostApi::Set3DObjectTransparent(std::int32_t object, bool on)
{
    if (skViewChild* view = View3D())
        view->SetObjectTransparent(object, on);
}

void ProgramHostApi::Hide3DObject(std::int32_t object)
{
    if (skViewChild* view = View3D())
        view->HideObject(object);
}

void ProgramHostApi::ShowAll3DObjects()
{
    if (skViewChild* view = View3D())
        view->ShowAllObjects();
}

bool ProgramHostApi::IsWalkThroughBarVisible() const
{
    const View3DWindow* window = m_windows.Window3D();
    const skViewFrame* frame = window && window->Has3DWindow() ? window->Frame() : nullptr;
    return frame && frame->WalkBar() && frame->WalkBar()->isVisible();
}

bool ProgramHostApi::IsColorPaletteVisible() const
{
    const View3DWindow* window = m_windows.Window3D();
    const skViewFrame* frame = window && window->Has3DWindow() ? window->Frame() : nullptr;
    return frame && frame->IsColorPaletteVisible();
}

int ProgramHostApi::Save3DImage(const QString& path, int width, int height)
{
    skViewChild* view = View3D();
    // -1 stands for no 3D view; any other result is the view's own.
    return view ? view->SaveImageFile(path, width, height) : -1;
}

bool ProgramHostApi::SaveM3D(const QString& path)
{
    const View3DWindow* window = m_windows.Window3D();
    skViewFrame* frame = window && window->Has3DWindow() ? window->Frame() : nullptr;
    return frame && frame->SaveM3D(path, false, false) == platform::engine3d::kOk;
}

void* ProgramHostApi::CreateTable(int columns, int rows)
{
    // The table calls from here on depend on SetPlugInTables. Without a store, creating gives
    // null, showing gives false, reading gives an empty text and the others do nothing.
    return m_tables ? m_tables->CreateTable(columns, rows) : nullptr;
}

void ProgramHostApi::FreeTable(void* table)
{
    if (m_tables)
        m_tables->FreeTable(table);
}

bool ProgramHostApi::ShowTable(void* table, const QString& title)
{
    return m_tables && m_tables->ShowTable(table, title);
}

void ProgramHostApi::RefreshTable(void* table)
{
    if (m_tables)
        m_tables->RefreshTable(table);
}

void ProgramHostApi::SetGridText(void* grid, int row, int column, const QString& text)
{
    if (m_tables)
        m_tables->SetGridText(grid, row, column, text);
}

QString ProgramHostApi::GetGridText(void* grid, int row, int column)
{
    return m_tables ? m_tables->GetGridText(grid, row, column) : QString();
}

void ProgramHostApi::SetGridFlag(void* grid, int index, bool flag)
{
    if (m_tables)
        m_tables->SetGridFlag(grid, index, flag);
}

void ProgramHostApi::SetGridInt(void* grid, int value)
{
    if (m_tables)
        m_tables->SetGridInt(grid, value);
}

void ProgramHostApi::SetGridCellPicture(void* grid, int row, int column, int kind)
{
    if (m_tables)
        m_tables->SetGridCellPicture(grid, row, column, kind);
}

int ProgramHostApi::ShowLayerSelectDialog(std::uint8_t* chosen)
{
    const LayerDefinitions& layers = m_app.GetLayers();
    std::vector<QString> names;
    // Layers that are not offered get no row, so a row's index can differ from its line. Lines
    // with the numbers 3, -1 and 7, where 7 is not offered, give two rows: the name of layer 3 and
    // an empty one.
    for (int line = 0; line < layers.GetLineCount(); ++line) {
        const int number = layers.GetLayerNumberAt(line);
        // A line without a layer number still has its (empty) row.
        if (number < 0)
            names.emplace_back();
        else if (CDlgTotalLayerSelect::IsOffered(number))
            names.push_back(layers.GetLayerName(number));
    }
    // The ticks go through the host API's own profile calls, where the plug-in reads them.
    IKVTSApi* api = GetKVTSAPI();
    static constexpr char16_t kSection[] = u"TotalSetting";
    // The layer's name is the profile key. Without the API each tick reads as 0 and writes are
    // dropped. kSection is static, so the lambdas use it without capturing it.
    CDlgTotalLayerSelect::Store store{
        [api](const QString& name) { return api ? int(api->GetProfileInt(kSection, reinterpret_cast<const char16_t*>(name.utf16()), 0)) : 0; },
        [api](const QString& name, int ticked) {
            if (api)
                api->WriteProfileInt(kSection, reinterpret_cast<const char16_t*>(name.utf16()), ticked);
        }};
    CDlgTotalLayerSelect dialog(std::move(names), std::move(store), m_windows.Frame());
    const int result = dialog.DoModal();
    // The pointer is optional and receives whether the dialog noted a change, not which layers are
    // ticked; how the dialog ended is the return value.
    if (chosen)
        *chosen = dialog.m_changed ? 1 : 0;
    return result;
}
