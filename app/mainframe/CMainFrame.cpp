/*
 * Builds the main window and links it to the application object, which supplies the settings, the
 * layers and the document. OnCreate wraps DoCreate, which makes the bars, palettes and layer tabs
 * in an order where later steps use what earlier ones made. Commands pass through one route over
 * the view, the frame and the application. Palettes call back through the IPaletteHost methods.
 * The update check reports by queued signal, and a timer acts on its result. Closing writes the
 * window positions back into the settings.
 */
#include "app/mainframe/CMainFrame.h"

#include "app/folders/CLayerData.h"
#include "app/mainframe/AppCommands.h"
#include "app/mainframe/CSplashWnd.h"
#include "app/mainframe/FrameKeyRules.h"
#include "app/mainframe/IdleBarUpdate.h"
#include "app/mainframe/PlanFocusKeeper.h"
#include "app/mainframe/skStatusBar.h"
#include "app/settings/AppSettings.h"

#include "core/skLayer.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "palettes/CDlgDXFLayerPalette.h"
#include "palettes/IFramePalette.h"
#include "uikit/bars/PictureFile.h"
#include "palettes/skLayerTab.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skThumbnailPalette.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"
#include "core/plugin/CustomEvents.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>

using platform::ui::LoadString;

namespace {

constexpr int kSetAppTitleEvent = 7;
constexpr int kGetResourceStringEvent = 10;
constexpr unsigned kOutOfMemoryString = 36371;
constexpr unsigned kMissingFilesString = 33365;
constexpr unsigned kLayerTabString = 33414;
constexpr unsigned kTabPictureStrings[3] = {36700, 36701, 36702};
constexpr int kLayerTabHeight = 42;


// A tool bar strip of the frame holding one item tool bar.
QToolBar* HostBar(QMainWindow& frame, QWidget& bar, const QString& name)
{
    auto* strip = new QToolBar(name, &frame);
    // QMainWindow::saveState and restoreState find tool bars by object name, so each strip needs a
    // distinct one.
    strip->setObjectName(name);
    strip->setMovable(false);
    // The strip becomes the bar's parent while the frame also holds the bar in a unique_ptr.
    // Members are destroyed before the base class deletes child widgets, and a deleted widget
    // leaves its parent, so the bar is deleted once.
    strip->addWidget(&bar);
    frame.addToolBar(Qt::TopToolBarArea, strip);
    // The break puts the next strip on a row of its own.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    return strip;
}

} // namespace

CMainFrame::CMainFrame(IMainFrameApplication& app)
    : m_app(app), m_route([this] {
          // The targets are collected when the route asks for them, so a newly active view is
          // found without being registered. m_appCommands is filled at the end of this constructor
          // in any case, but stands in the route only when the application has no target of its
          // own.
          CCmdTarget* appTarget = m_app.GetAppCommandTarget();
          return std::vector<CCmdTarget*>{m_app.GetActiveViewTarget(), this, appTarget ? appTarget : &m_appCommands};
      }),
      m_onlineUpdate(m_workerLink, app.GetProgramFolder(),
                     [&app](const QString& program, const QStringList& arguments, const QString& folder) {
                         return app.RunUpdaterProgram(program, arguments, folder);
                     })
{
    // Plug-ins see the frame's commands on the frame first.
    m_route.setEventWindow(this);
    // The services arrive later through SetDocumentServices, so this step has to work while the
    // pointer is still null.
    m_route.setUpdatePreparation([this] {
        if (m_documentServices)
            m_documentServices->UpdateSelectionState();
    });
    setObjectName(QStringLiteral("CMainFrame"));
    // A queued connection runs the slot from the frame's event loop on the UI thread, even when a
    // worker thread emits the signal. Both slots touch the window, which Qt allows only on that
    // thread.
    connect(&m_workerLink, &FrameWorkerLink::wizardFinished, this, [this] { OnWizardFinished(); },
            Qt::QueuedConnection);
    connect(&m_workerLink, &FrameWorkerLink::updateCheckFinished, this,
            [this](int result) { OnUpdateCheckFinished(result); }, Qt::QueuedConnection);
    MapManualCommands();
    MapViewCommands();
    MapWizardCommands();
    MapUpdateCommands();
    MapPaletteCommands();
    MapApplicationCommands(m_appCommands, m_app, [this] { return this; });
}

// Destroys the DXF layer palette while the frame's other members are still whole, ahead of the
// normal member destruction.
CMainFrame::~CMainFrame()
{
    // The palettes are children of their dock widgets and go with the window.
    m_dxfLayerPalette.reset();
}

// --- creation ---

int CMainFrame::OnCreate()
{
    // Every failure leaves here as -1 after a message. DoCreate's own -1 shows the out-of-memory
    // text, its -2 the missing-files text.
    const int result = DoCreate();
    if (result == 0)
        return 0;
    const QString caption = LoadString(kAppTitleString);
    // The out-of-memory text names the application in both of its places.
    const QString text = result == -1 ? LoadString(kOutOfMemoryString).replace(QLatin1String("%s"), caption)
                                      : LoadString(kMissingFilesString);
    platform::ui::ShowMessageBox(nullptr, text, caption,
                                 platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
    return -1;
}

void CMainFrame::RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) const
{
    // Without a customizer the record returns just as the caller filled it. Callers therefore
    // store a default or a zero first and read the answer from the same record.
    if (ICustomEventSink* sink = m_app.GetCustomizer())
        sink->RaiseEvent(record, eventNumber);
}

int CMainFrame::DoCreate()
{
    // Title: a plug-in may name the application.
    {
        tagCUSTOMEVENT record;
        // Zero stands for no answer. Otherwise Value1 holds the address of a zero-terminated
        // UTF-16 string, which is copied into m_appTitle straight away.
        record.Value1 = 0;
        RaiseEvent(record, kSetAppTitleEvent);
        const auto* title = reinterpret_cast<const char16_t*>(std::uintptr_t(record.Value1));
        m_appTitle = title ? QString::fromUtf16(title) : m_app.GetAppName();
        setWindowTitle(m_appTitle);
    }
    CSplashWnd::SetCustomizer(m_app.GetCustomizer());
    CSplashWnd::ShowSplashScreen(this, m_app.GetSplashBitmapPath(), 0, 0);

    m_menuBar = platform::ui::loadMenuBar(kMainMenu, this, &m_route);
    // A menu that does not load is no failure: the frame goes on without one, which is why the
    // menu code further down tests m_menuBar.
    if (m_menuBar) {
        setMenuBar(m_menuBar);
        TrimMenus();
    }

    m_toolBar = std::make_unique<skToolBar>(*this);
    if (!m_toolBar->CreateButtons(this))
        return -2;
    HostBar(*this, *m_toolBar, QStringLiteral("MainToolBar"));
    if (!m_app.GetSettings().noEditToolbar) {
        m_toolBarEdit = std::make_unique<skToolBarEdit>(*this);
        if (!m_toolBarEdit->CreateButtons(this))
            return -2;
        HostBar(*this, *m_toolBarEdit, QStringLiteral("EditToolBar"));
    }

    // The frame's keys run their commands from the frame's window, as the menu's items would, within
    // the rules of FrameKeyRules (installed after the keys, so that it is asked first).
    platform::ui::loadAccelerators(kMainMenu, this, m_route);
    new FrameKeyRules(*this, [this]() -> QWidget* {
        // Looked up on every call, because the edit tool bar does not exist when the noEditToolbar
        // setting is on; the answer is then null.
        QComboBox* search = m_toolBarEdit ? m_toolBarEdit->GetSearchCombo() : nullptr;
        return search ? search->lineEdit() : nullptr;
    });

    m_dropDownToolBar = new CToolBar(this);
    m_dropDownToolBar->setObjectName(QStringLiteral("bar59392"));
    if (!m_dropDownToolBar->LoadToolBar(kDropDownToolBar, &m_route))
        return -1;
    // The flags turn the bar into a frameless window of its own above the frame. Its title is the
    // part of the string after the first newline: "Align the objects\nAlign" would give "Align".
    m_dropDownToolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // A window of its own: named as its button's tip names it, not by the process's name.
    m_dropDownToolBar->setWindowTitle(platform::ui::LoadString(kDropDownToolBarCommand).section(u'\n', 1));
    m_dropDownToolBar->move(100, 100);
    m_dropDownToolBar->hide();

    m_statusBar = new skStatusBar(this);
    setStatusBar(m_statusBar);

    // Has to come before SetUpPalettes, which looks up the palettes made here.
    if (!CreatePalettes())
        return -1;
    SetUpPalettes();

    m_dxfLayerPalette = std::make_unique<CDlgDXFLayerPalette>(this);
    m_dxfLayerPalette->Create(this);
    m_dxfLayerPalette->hide();

    m_inputPaletteBar = new CDialogBar();
    if (!m_inputPaletteBar->Create(this, kInputPaletteBarTemplate, Qt::TopDockWidgetArea, kInputPaletteBarId,
                                   &m_route))
        return -1;
    m_inputPaletteBar->setWindowTitle(LoadString(kLayerTabString));
    m_inputPaletteBar->GetDockWidget()->setWindowTitle(LoadString(kLayerTabString));
    // Without dock features and with an empty widget as title bar, the layer tab bar cannot be
    // dragged, floated or closed.
    m_inputPaletteBar->GetDockWidget()->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_inputPaletteBar->GetDockWidget()->setTitleBarWidget(new QWidget(m_inputPaletteBar->GetDockWidget()));
    if (!m_layerTab)
        CreateLayerTab();

    FillLayerTabs();
    // The start state is the Part palette with layer 5, in agreement with the default of
    // m_currentLayer. SelectTab takes a position in the layer table, not a layer number, so 5 is
    // translated first.
    ShowPalette(PaletteId::Part, true);
    m_paletteKind = 3;
    if (m_layerTab)
        m_layerTab->SelectTab(m_app.GetLayers().GetLayerIndex(5));

    RenameExitItem();
    // Choosing in a menu lets its prompts into pane 0 again.
    if (m_menuBar)
        for (QMenu* menu : m_menuBar->findChildren<QMenu*>())
            connect(menu, &QMenu::hovered, this, [this] { m_statusBar->SetTextLock(false); });

    new PlanFocusKeeper(*this, [this] { FocusMainWindow(); });
    // Runs when the program falls idle after input or a command. A hidden DXF layer palette is
    // left out here, since the command that shows it fills it first.
    m_idleBarUpdate = new IdleBarUpdate(*this, [this] {
        if (isVisible())
            UpdateBarCommands();
        if (m_dxfLayerPalette && m_dxfLayerPalette->isVisible())
            m_dxfLayerPalette->Refresh(m_app.GetDocument());
    });

    // Reopens the 3D window if it was open at the last save, provided Set3DWindow was called
    // before the creation. While disabled, the frame takes no mouse or keyboard input, even if
    // events are handled during the call.
    if (m_app.GetSettings().show3D && m_viewFrame) {
        setEnabled(false);
        m_app.WriteLog(QStringLiteral("CMainFrame::DoCreate Create3DWindow 前"));
        m_viewFrame->Create3DWindow();
        setEnabled(true);
    }
    if (m_app.GetUpdateCheckMode() != 0) {
        m_onlineUpdate.StartCheck();
        // timerEvent compares against this id. Until the check reports, m_updateCheckResult is -1
        // and each tick, 15 seconds apart, does nothing.
        m_updateTimer = startTimer(kUpdateCheckTimerMs);
    }
    return 0;
}

QString CMainFrame::PaletteTitle(const PaletteSpec& spec) const
{
    tagCUSTOMEVENT record;
    // The resource string goes in as the default and a customizer may overwrite it; whatever Text1
    // holds afterwards is the title. Param7 tells the customizer which text is wanted.
    record.Param7 = spec.textNumber;
    CustomEvent::SetText(record.Text1, LoadString(spec.titleString));
    RaiseEvent(record, kGetResourceStringEvent);
    return CustomEvent::GetText(record.Text1);
}

namespace {

// A palette's template may be taller than the screen (the floor palette's is over 1,000 dialog
// units): docked as it is, its height would become the frame's minimum height. It scrolls in its
// dock instead, keeping its controls where the template puts them. A palette shorter than its
// dock grows to the dock's height, as a docked bar does, so that its picture grid reaches down.
void ScrollInDock(QDockWidget& dock)
{
    QWidget* palette = dock.widget();
    if (!palette)
        return;
    auto* scroll = new QScrollArea(&dock);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, a narrower dock would cut off the controls on the right
    // with no way to reach them. A palette 249 wide and a vertical bar of 17 need at least 266.
    scroll->setMinimumWidth(palette->width() + scroll->verticalScrollBar()->sizeHint().width());
    // The minimum size stops the resizable scroll area from squeezing the palette. With a palette
    // 900 high, a view of 600 scrolls, while a view of 1200 stretches it to 1200.
    palette->setMinimumSize(palette->size());
    scroll->setWidgetResizable(true);
    scroll->setWidget(palette);
    // From here dock.widget() is the scroll area, and the palette is a child inside it.
    dock.setWidget(scroll);
}

} // namespace

bool CMainFrame::CreatePalettes()
{
    for (const PaletteSpec& spec : PaletteSpecs()) {
        std::unique_ptr<skPaletteBase> palette = MakePalette(spec.id, *this);
        // On failure the unique_ptr deletes this palette and the whole creation stops; the
        // palettes made before it stay with their docks.
        if (!palette->Create(this, spec.templateId, Qt::LeftDockWidgetArea, spec.controlId, &m_route))
            return false;
        skPaletteBase* created = palette.release();  // owned by its dock widget from here
        ScrollInDock(*created->GetDockWidget());
        const QString title = PaletteTitle(spec);
        created->setWindowTitle(title);
        created->GetDockWidget()->setWindowTitle(title);
        // Saved window layouts identify docks by object name, so the name is built from the
        // palette's id: id 3 gives "palette3".
        created->GetDockWidget()->setObjectName(QStringLiteral("palette%1").arg(int(spec.id)));
        if (spec.layer >= 0)
            created->SetLayerNumber(spec.layer);
        m_palettes[size_t(spec.id)] = created;
        created->GetDockWidget()->hide();
    }
    return true;
}

void CMainFrame::SetUpPalettes()
{
    // The underlay and assistant palettes first, then each tree and its palette.
    for (PaletteId id : {PaletteId::Bitmap, PaletteId::Assist1, PaletteId::Assist2, PaletteId::Assist3,
                         PaletteId::Assist4, PaletteId::Assist5})
        if (auto* palette = dynamic_cast<IFramePalette*>(GetPalette(id)))
            palette->SetUpPalette();
    const CLayerData* floorLayer = m_app.GetLayers().FindLayer(2);
    // Only kinds 1 to 4 give the floor layer a folder tree. With another kind, or without layer 2,
    // the Floor step carries -1 and its palette is set up with no tree rebuilt.
    const bool floorTree = floorLayer && floorLayer->m_nPaletteKind >= 1 && floorLayer->m_nPaletteKind <= 4;
    struct Step
    {
        PaletteId palette;
        int treeLayer;  // -1: no tree
    };
    const Step steps[] = {{PaletteId::Floor, floorTree ? 2 : -1},
                          {PaletteId::Partition, 12},
                          {PaletteId::Part, 5},
                          {PaletteId::Accessory, 6},
                          {PaletteId::Ceiling, 7},
                          {PaletteId::Tel, 8},
                          {PaletteId::Lan, 9},
                          {PaletteId::Ac, 10},
                          {PaletteId::Layout, kIslandPatternLayer},
                          {PaletteId::Frame, -1},
                          {PaletteId::Zone, 3},
                          {PaletteId::WindowPro2, 4}};
    // Each tree is rebuilt before its palette is set up, because the palette reads from it. A
    // palette that is null or no IFramePalette fails the cast and is skipped, though its tree is
    // still rebuilt.
    for (const Step& step : steps) {
        if (step.treeLayer >= 0)
            m_app.RebuildFolderTree(step.treeLayer);
        if (auto* palette = dynamic_cast<IFramePalette*>(GetPalette(step.palette)))
            palette->SetUpPalette();
    }
}

void CMainFrame::RefreshThumbnailPalettes(skThumbnailPalette* except)
{
    // The cast passes over ids whose palette is missing or is not a thumbnail palette. With
    // `except` null nothing is left out, since the palette compared with it is never null.
    for (PaletteId id : {PaletteId::Floor, PaletteId::Part, PaletteId::Accessory, PaletteId::Ceiling, PaletteId::Tel,
                         PaletteId::Lan, PaletteId::Ac, PaletteId::Layout, PaletteId::Partition, PaletteId::Zone})
        if (auto* palette = dynamic_cast<skThumbnailPalette*>(GetPalette(id)); palette && palette != except)
            palette->Refresh();
}

void CMainFrame::CreateLayerTab()
{
    auto* tab = new skLayerTab(*this, m_inputPaletteBar);
    tab->m_tabHeight = 18;
    tab->m_selectedTabHeight = 20;
    tab->m_bottomMargin = 5;
    tab->m_picturesOn = true;
    const QString folder = PicturePath(GetProgramFolder(), QStringLiteral("BITMAP"));
    QImage pictures[3];
    for (int i = 0; i < 3; ++i)
        pictures[i] = LoadPictureFile(PicturePath(folder, LoadString(kTabPictureStrings[i])));
    tab->SetTabPictures(pictures[0], pictures[1], pictures[2]);
    m_inputPaletteBar->setMinimumHeight(kLayerTabHeight);
    m_inputPaletteBar->resize(m_inputPaletteBar->width(), kLayerTabHeight);
    tab->setWindowTitle(LoadString(kLayerTabString));
    // Takes the wider of the bar and the frame: a bar of 640 in a frame of 1024 gives a tab 1024
    // wide.
    tab->setGeometry(0, 0, std::max(m_inputPaletteBar->width(), width()), kLayerTabHeight);
    tab->OnCreate();
    tab->show();
    // The signal carries a tab position, which is turned into a layer number; a negative number
    // means no layer stands there. The document is asked before the palettes and bars follow. With
    // no document open, only the frame's side changes.
    connect(tab, &skLayerTab::tabSelected, this, [this, tab](int, int index) {
        const int layer = m_app.GetLayers().GetLayerNumberAt(index);
        if (layer < 0)
            return;
        if (CCorbelDoc* doc = m_app.GetDocument()) {
            // The running mode ends on the layer it worked on; a layer the document refuses keeps the old tab.
            IDocumentViews& views = DocumentHost::Views();
            views.SetSelectMode();
            if (!doc->SetCurrentLayer(layer, true)) {
                // Returning here skips ChangeLayer and the bar update, so the tab, the document
                // and the palette all stay on the old layer.
                tab->SelectTab(m_app.GetLayers().GetLayerIndex(doc->GetCurrentLayer()));
                tab->update();
                return;
            }
            // The plan shows the new layer active and the others faded.
            views.RedrawViews();
            doc->RefreshViews();
        }
        ChangeLayer(layer, false);
        UpdateAllBars(false);
        FocusMainWindow();
    });
    m_layerTab = tab;
}

void CMainFrame::RenameExitItem()
{
    if (!m_menuBar || m_menuBar->actions().isEmpty())
        return;
    QMenu* file = m_menuBar->actions().first()->menu();
    if (!file || file->actions().isEmpty())
        return;
    // Relies on Exit being the last item of the first menu. With the title string "Foo" and the
    // application name "Bar", "Exit Foo(&X)" becomes "Exit Bar(&X)". The empty test is needed
    // because contains() is true for an empty string.
    QAction* last = file->actions().last();
    const QString titleText = LoadString(kAppTitleString);
    if (!titleText.isEmpty() && last->text().contains(titleText))
        last->setText(last->text().replace(titleText, m_app.GetAppName()));
}

// --- menus ---

namespace {

void RemoveCommand(QWidget* menu, unsigned id)
{
    // The action is taken out of every widget that shows it, not just the menu it was found in,
    // but is not deleted. An id that is not found changes nothing.
    if (QAction* action = platform::ui::findCommand(menu, id)) {
        for (QObject* owner : action->associatedObjects())
            if (auto* widget = qobject_cast<QWidget*>(owner))
                widget->removeAction(action);
    }
}

// Drops separators that stand first, last or next to another separator.
void RemoveDuplicateMenuSeparators(QMenu* menu)
{
    // `previous` is the last action kept, not the last one seen. Separator, A, separator,
    // separator, B, separator ends as A, separator, B: the first falls because nothing precedes
    // it, the fourth because a separator does, the last after the loop. The loop walks a copy of
    // the action list, so removing inside it is allowed.
    QAction* previous = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            RemoveDuplicateMenuSeparators(action->menu());
        if (action->isSeparator() && (!previous || previous->isSeparator())) {
            menu->removeAction(action);
            continue;
        }
        previous = action;
    }
    if (!menu->actions().isEmpty() && menu->actions().last()->isSeparator())
        menu->removeAction(menu->actions().last());
}

} // namespace

void CMainFrame::TrimMenus()
{
    if (!m_menuBar)
        return;
    // Editions 1 and 2 put string 1075 and a slash before the item's own text, so "B" becomes
    // "A/B" when that string is "A".
    if (m_app.GetEditionType() == 1 || m_app.GetEditionType() == 2)
        if (QAction* item = platform::ui::findCommand(m_menuBar, 33116))
            item->setText(QStringLiteral("%1/%2").arg(LoadString(1075), item->text()));
    for (unsigned id : {33302u, 33301u, 33304u, 33298u, 33299u, 32777u})
        RemoveCommand(m_menuBar, id);
    // Send (57612) only where the system has a mail program.
    if (!DocumentHost::Get().CanSendMail())
        RemoveCommand(m_menuBar, 57612);
    // With the setting on, the item takes the plug-in's table title and the digit 9 as its access
    // key: "Parts" gives "Parts(&9)".
    if (QAction* table = platform::ui::findCommand(m_menuBar, 33338)) {
        if (m_app.GetSettings().partsRealTimeTable)
            table->setText(QStringLiteral("%1(&9)").arg(m_app.GetPlugInTableTitle()));
        else
            RemoveCommand(m_menuBar, 33338);
    }
    // Has to be the last step, since the removals above can leave separators side by side or at
    // the end of a menu.
    for (QAction* top : m_menuBar->actions())
        if (top->menu())
            RemoveDuplicateMenuSeparators(top->menu());
}

void CMainFrame::AdjustToolsMenu()
{
    if (!m_menuBar)
        return;
    // The Tools menu is recognised by the access key in its text, and the submenu in it by string
    // 38088. Customizer commands must be added before this call, or their still empty submenu is
    // removed.
    for (QAction* top : m_menuBar->actions()) {
        if (!top->text().contains(QLatin1String("(&T)")) || !top->menu())
            continue;
        QMenu* tools = top->menu();
        const QString extensions = LoadString(38088);
        const QList<QAction*> items = tools->actions();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (extensions.isEmpty() || !items[i]->text().contains(extensions))
                continue;
            // Still empty: no customizer command was added.
            if (items[i]->menu() && !items[i]->menu()->actions().isEmpty())
                return;
            // `items` is a copy taken before the removal, so items[i - 1] is still the neighbour
            // that stood above; if it is a separator it goes too.
            tools->removeAction(items[i]);
            if (i > 0 && items[i - 1]->isSeparator())
                tools->removeAction(items[i - 1]);
            return;
        }
        return;
    }
}

// --- placement ---

void CMainFrame::SaveWindowPlacement()
{
    AppSettings& settings = m_app.GetSettings();
    // A minimized frame leaves its stored values alone. A maximized one stores only the flag, so
    // the last normal rectangle is kept.
    if (!isMinimized()) {
        settings.maximized = isMaximized() ? 1 : 0;
        if (!isMaximized()) {
            const QRect placement = platform::ui::WindowPlacement(*this);
            settings.mainX = placement.x();
            settings.mainY = placement.y();
            settings.mainCx = placement.width();
            settings.mainCy = placement.height();
        }
    }
    // A 3D window that is missing, closed or minimized counts as not shown, but its last stored
    // rectangle stays in the settings. The table window below follows the same rule.
    if (m_viewFrame && m_viewFrame->IsWindow() && !m_viewFrame->IsMinimized()) {
        settings.show3D = 1;
        const QRect r = m_viewFrame->GetWindowRect();
        settings.x3D = r.x();
        settings.y3D = r.y();
        settings.cx3D = r.width();
        settings.cy3D = r.height();
        if (const QScreen* screen = this->screen())
            Fit3DWindowToWorkArea(settings.x3D, settings.y3D, settings.cx3D, settings.cy3D,
                                  screen->availableGeometry().size());
    } else {
        settings.show3D = 0;
    }
    if (m_tableWindow && m_tableWindow->IsWindow() && !m_tableWindow->IsMinimized()) {
        settings.showTable = 1;
        const QRect r = m_tableWindow->GetWindowRect();
        settings.xTable = r.x();
        settings.yTable = r.y();
        settings.cxTable = r.width();
        settings.cyTable = r.height();
    } else {
        settings.showTable = 0;
    }
    m_app.SaveSettings();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Both refusals come before SaveModified, so the user is not asked about saving when the
    // window will stay open anyway.
    if (RefuseCloseInPreview(event) || RefuseCloseDuringWizard(event))
        return;
    // A changed layout is offered for saving first; cancelling keeps the program open.
    if (CCorbelDoc* document = m_app.GetDocument(); document && !document->SaveModified()) {
        event->ignore();
        return;
    }
    // Done only once closing is certain, and while the 3D and table windows can still be asked for
    // their rectangles.
    SaveWindowPlacement();
    QMainWindow::closeEvent(event);
}

// --- IPaletteHost ---

QString CMainFrame::GetProgramFolder() const
{
    return m_app.GetProgramFolder();
}

int CMainFrame::GetEditionType() const
{
    return m_app.GetEditionType();
}

PaletteSettings CMainFrame::GetPaletteSettings() const
{
    // Palettes get a copy, so a later change of the settings reaches them only when they ask
    // again.
    const AppSettings& s = m_app.GetSettings();
    PaletteSettings p;
    p.noEditToolbar = s.noEditToolbar;
    p.noWallPick = s.noWallPick;
    p.enableContentsSearch = s.enableContentsSearch;
    p.enableViewRound = s.enableViewRound;
    p.trackMultiple = s.trackMultiple;
    p.partsRealTimeTable = s.partsRealTimeTable;
    p.layerTabFontHeight = s.layerTabFontHeight;
    p.layerTabWidth = s.layerTabWidth;
    return p;
}

ICustomEventSink* CMainFrame::GetCustomizer() const
{
    return m_app.GetCustomizer();
}

QStringList CMainFrame::GetContentsSearchKeywordHistory() const
{
    return m_app.GetSettings().contentsSearchKeywordHistory;
}

void CMainFrame::WriteLog(const QString& line)
{
    m_app.WriteLog(line);
}

int CMainFrame::GetLayerCount() const
{
    return m_app.GetLayers().GetLineCount();
}

LayerTabRow CMainFrame::GetLayerRow(int index) const
{
    LayerTabRow row;
    // An index without a layer gives a default row. penSet and enabled both come from
    // m_nSelectable, so a layer that is not selectable has 0 and false.
    const CLayerData* data = m_app.GetLayers().GetAt(index);
    if (!data)
        return row;
    row.layer = data->m_nLayer;
    row.name = data->m_strName;
    row.fill = data->m_crFirst;
    row.selectedFill = data->m_crSecond;
    row.text = data->m_crThird;
    row.penSet = data->m_nSelectable ? 1 : 0;
    row.enabled = data->m_nSelectable != 0;
    return row;
}

QString CMainFrame::GetLayerName(int layer) const
{
    return m_app.GetLayers().GetLayerName(layer);
}

bool CMainFrame::HasDocument() const
{
    return m_app.GetDocument() != nullptr;
}

bool CMainFrame::IsLayerDisplayed(int layer) const
{
    const CCorbelDoc* doc = m_app.GetDocument();
    const skLayer* data = doc ? doc->GetLayer(layer) : nullptr;
    // Without a document, or for a layer the document does not have, the answer is true; only an
    // existing layer that is switched off gives false.
    return !data || data->IsDisplayed();
}

void CMainFrame::ToggleLayerDisplay(int layer)
{
    if (m_documentServices)
        m_documentServices->ToggleLayerDisplay(layer);
}

void CMainFrame::SetSnapMode(int mode)
{
    // Both default fields take the same mode, which keeps them equal. Without a document the
    // choice is dropped.
    if (CCorbelDoc* doc = m_app.GetDocument()) {
        doc->Defaults().m_nSnapMode = mode;
        doc->Defaults().m_nSnapModeBar = mode;
    }
}

void CMainFrame::SendCommand(unsigned id)
{
    // The command is carried out before this returns, and the bars are marked stale afterwards so
    // that the next idle update sees its effect. m_idleBarUpdate is null until late in DoCreate.
    m_route.execute(id);
    if (m_idleBarUpdate)
        m_idleBarUpdate->MarkStale();
}

void CMainFrame::PostCommand(unsigned id)
{
    // The zero timer runs the command from the event loop after the current handler has returned,
    // so a palette is not in the middle of its own event. With `this` as context, the call is
    // dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this, id] { SendCommand(id); });
}

void CMainFrame::FocusMainWindow()
{
    // As a frame's own focus does, the keyboard goes on to the plan in its centre.
    if (QWidget* plan = centralWidget())
        plan->setFocus();
    else
        setFocus();
}

// --- status tips, timers and worker results ---

bool CMainFrame::event(QEvent* event)
{
    // Returning true keeps QMainWindow from showing the tip itself. Before the status bar exists,
    // the base class handles it.
    if (event->type() == QEvent::StatusTip && m_statusBar) {
        m_statusBar->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_updateTimer)
        OnUpdateTimer();
    QMainWindow::timerEvent(event);
}

void CMainFrame::OnWizardFinished()
{
    // Undoes the disabling done when the wizard was started; without it the frame would take no
    // more input.
    setEnabled(true);
    activateWindow();
}

void CMainFrame::OnUpdateCheckFinished(int result)
{
    // Only stores the result: the updater is started by the next timer tick, in OnUpdateTimer.
    m_updateCheckResult = result;
    // The updaters may have covered the window; the check's end brings it to the front.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void CMainFrame::OnUpdateTimer()
{
    // A result of -1 means the check has not reported yet. In that case, or while the updater is
    // busy, the timer keeps running and the next tick tries again.
    if (m_onlineUpdate.IsBusy() || m_updateCheckResult == -1)
        return;
    // The timer ends before the updater starts, so no later tick can start it twice. The id is
    // tested because this method is public and can be called with no timer running.
    if (m_updateTimer) {
        killTimer(m_updateTimer);
        m_updateTimer = 0;
    }
    // Any result other than 1 ends the check here without starting a program.
    if (m_updateCheckResult == 1)
        m_onlineUpdate.RunUpdater(QStringLiteral("-M UPDATE"), false);
}
