/*
 * Ties the program's parts together for one run. The constructor builds the application, its
 * windows and the services on top of them, then registers these with program-wide hooks that
 * palettes, DXF, clipboard and tool commands go through. Start runs the application's start-up
 * and, when there is a main frame, attaches drop handling and the table commands to it. The
 * destructor shuts the application down and then withdraws the hooks.
 */
#include "app/program/TessaroProgram.h"
#include "app/program/FramePartDrop.h"

#include "app/program/StartWizardWindows.h"
#include "app/folders/CLayerData.h"
#include "app/program/ToolLaunchCommands.h"
#include "app/mainframe/CMainFrame.h"
#include "app/shell/LayoutDrop.h"
#include "elements/raster/SaneTwain.h"
#include "parts/part/PartModelSurface.h"
#include "parts/part/PartServices.h"
#include "view3d/skViewFrame.h"
#include "exchange/dxf/DxfCommands.h"
#include "planview/commands/ClipboardCommands.h"
#include "reports/commands/TableCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

namespace {

// The layers a DXF import may go onto: every selectable layer of the definition, in its order.
std::vector<DxfLayerChoice> DxfLayerChoices(const LayerDefinitions& layers)
{
    std::vector<DxfLayerChoice> choices;
    for (int line = 0; line < layers.GetLineCount(); ++line)
        if (const CLayerData* layer = layers.GetAt(line); layer && layer->m_nSelectable != 0)
            choices.push_back({line, layer->m_nLayer, layer->m_strName});
    return choices;
}

} // namespace

CCorbelApp::Options TessaroProgram::CommandLineOptions()
{
    CCorbelApp::Options options;
    options.programFolder = QCoreApplication::applicationDirPath();
    // The first argument is the program itself, so it is dropped.
    options.arguments = QCoreApplication::arguments().mid(1);
    options.systemTemp = QDir::tempPath();
    options.userDataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A 16-bit screen gives 1 << 16 = 65536 colours. From 24 bits up, or without a screen, the
    // option keeps its default, so the shift never nears the width of an int.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < 24)
        options.displayColours = 1 << screen->depth();
    return options;
}

// Members are initialised in the order the header declares them, so m_app and m_windows exist
// before the services that take them. The lambda given to m_windows reads m_startWizard only when
// it runs; it must not run before the body assigns the function, as calling an empty std::function
// throws.
TessaroProgram::TessaroProgram(CCorbelApp::Options options)
    : m_app(std::move(options)),
      m_failureGuard(m_app),
      m_windows(m_app, [this](CCorbelDoc& document) { return m_startWizard(document); }),
      m_paletteServices(m_app, m_windows),
      m_partsData(m_app, m_windows),
      m_hostApi(m_app, m_windows),
      m_tableWindows(
          m_app.GetSettings(), [this] { return m_app.NativeClipboardFormat(); }, [this] { return m_windows.Frame(); }),
      m_plugInTables(
          m_app.GetSettings(), m_tableWindows, [this] { return m_app.NativeClipboardFormat(); },
          [this] { return m_windows.Frame(); }, [this] { return m_app.GetDocumentObject() != nullptr; })
{
    m_hostApi.SetPlugInTables(&m_plugInTables);
    m_startWizard = MakeStartWizard(m_app, m_windows);
    m_app.SetWindows(m_windows);
    m_app.SetHostApiServices(&m_hostApi);
    // The palettes reach the document, the catalogue folders and the modes through these.
    PaletteServices::Set(&m_paletteServices);
    SymbolFiles::SetHost(&m_symbolFiles);
    PartsDataHost::Set(&m_partsData);
    SetToolLaunchProgram(&m_app, &m_windows);
    SaneTwain::Install();
    // A part set on another stands on that part's model.
    PartModelSurface::Install();
    ClipboardCommands::SetNativeFormat([this] { return m_app.NativeClipboardFormat(); });
    // The layer list is built anew at each call, so it follows the current definition. The last
    // hook hands out the address of the setting itself, which is valid only while m_app lives.
    DxfCommands::SetHooks({[this] { return m_app.GetSettings().dxfInputLayer; },
                           [this](int layer) { m_app.GetSettings().dxfInputLayer = layer; },
                           [this] { return DxfLayerChoices(m_app.GetLayers()); },
                           [this] { return &m_app.GetSettings().dirDXF; }});
}

TessaroProgram::~TessaroProgram()
{
    // Start has already called ExitInstance when start-up ended early, so m_running prevents a
    // second call here.
    if (m_running)
        m_app.ExitInstance();
    CTwain::SetFactory({});
    // The hooks go after ExitInstance, so the shut-down still finds them, and before the members
    // are destroyed, because the lambdas reach those members through `this`.
    DxfCommands::SetHooks({});
    ClipboardCommands::SetNativeFormat({});
    PaletteServices::Set(nullptr);
    PartsDataHost::Set(nullptr);
    SetPartSurfaceProbe(nullptr);
    SetToolLaunchProgram(nullptr, nullptr);
    SymbolFiles::SetHost(nullptr);
    m_app.SetHostApiServices(nullptr);
}

bool TessaroProgram::Start()
{
    m_running = m_app.InitInstance() == CCorbelApp::StartResult::Running;
    if (!m_running) {
        m_app.ExitInstance();
        return false;
    }
    if (CMainFrame* frame = m_windows.Frame()) {
        LayoutDrop::Install(m_app, *frame);
        // The covering windows are gathered at each call, so a 3D window opened after start-up is
        // counted too.
        FramePartDrop::Install(m_app, m_windows, *frame, [this] {
            QList<QWidget*> covering;
            if (View3DWindow* window = m_windows.Window3D())
                covering << window->Frame();
            for (int slot = 0; slot < TableWindows::Count; ++slot)
                covering << m_tableWindows.Window(TableWindows::Slot(slot));
            return covering;
        });
        MultiFileHost multiFile{[frame] { return static_cast<QWidget*>(frame); },
                                [this](const QString& path) { return m_app.OpenDocumentFile(path); },
                                [this] { m_app.OnFileNew(); }, [this] { return m_app.GetDocumentFilter(); },
                                [this] { return m_app.GetSettings().dirData; }};
        // The plug-in's answer: a non-zero Param7 says it showed a table of its own.
        PlugInTableEvents plugIns{[this](int eventNumber) { return m_app.Host().HasCallback(eventNumber); },
                                  [this, frame](int eventNumber) {
                                      tagCUSTOMEVENT record;
                                      record.Window = std::uint64_t(frame->winId());
                                      // Cleared before the event is raised, so an event that
                                      // nobody answers yields false.
                                      record.Param7 = 0;
                                      m_app.RaiseEvent(record, eventNumber);
                                      return record.Param7 != 0;
                                  }};
        MapTableCommands(*frame, {m_tableWindows, m_app.GetSettings(), [this] { return m_app.GetDocumentObject(); },
                                  [frame] { return frame->GetAssistStep(); }, [this] { return m_app.GetEditionType(); },
                                  std::move(multiFile), std::move(plugIns)});
    }
    return true;
}
