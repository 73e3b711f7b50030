// Start-up and shut-down of the application, step by step.

#include "app/customizer/LoadCustomizers.h"
#include "app/hostapi/CKVTSApi.h"
#include "app/settings/PartsDatabaseConnection.h"
#include "app/shell/AppColorTableHost.h"
#include "app/shell/CCorbelApp.h"
#include "app/shell/IAppWindows.h"
#include "core/skColor.h"
#include "document/CCorbelDoc.h"
#include "core/plugin/CustomEvents.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// Brings the application up in InitInstance and takes it down in ExitInstance. The order of
// start-up matters because later steps use what earlier ones set: the names plug-ins give shape
// the user data folder, the loaded settings name the common data folder, and the main frame is
// created for an existing document. Plug-ins are asked through event records that carry texts and
// addresses as 64-bit values. A step that stops the start returns its StartResult, and the checks
// in ExitInstance allow for a start that ended part-way.
enum Event : int { AppString = 2, BeforeLoadSettings = 4, AppInit = 5, AppIcon = 6, AppExit = 9,
                   ClipboardFormat = 97 };
constexpr unsigned kIdsProductName = 57344;
constexpr unsigned kIdsDataFileMissing = 38448;
// How often the running program writes the settings that changed (milliseconds).
constexpr int kSettingsSaveInterval = 2000;

// Reads a zero-terminated UTF-16 text at an address a plug-in gave and copies it, so the plug-in's
// buffer is not needed afterwards. Address 0 gives a null string.
QString TextAt(std::uint64_t address)
{
    return address ? QString::fromUtf16(reinterpret_cast<const char16_t*>(std::uintptr_t(address))) : QString();
}

} // namespace

QString CCorbelApp::LoadResourceDll()
{
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    try {
        library = platform::resource::ResourceLibrary::load(m_options.programFolder);
    } catch (const platform::resource::ResourceError& error) {
        // Nothing has been installed yet at this point, so a failed load leaves the current
        // resources and source as they were. An empty return means success.
        return QString::fromStdString(error.what());
    }
    // The plain pointer is taken before the move below empties the local owner. ExitInstance
    // compares it to see whether this library is still the current one.
    m_resources = library.get();
    m_previousResources = platform::resource::setCurrentResources(std::move(library));
    m_resourceSource = std::make_unique<platform::ui::LibraryResources>(*m_resources);
    m_previousSource = platform::ui::setResourceSource(m_resourceSource.get());
    m_localeId = m_resources->localeId();
    return {};
}

void CCorbelApp::TakeProductTexts()
{
    // These two defaults come first, so they stand when no plug-in answers or an answer leaves
    // them out.
    m_appName = platform::ui::LoadString(kIdsProductName);
    m_keyPath = QString::fromUtf16(platform::registry::kDefaultApplicationKey);
    tagCUSTOMEVENT record;
    m_host.RaiseEvent(record, AppString);
    // A plug-in that answers names the company word; each other text counts only when given.
    if (record.Value1) {
        // Value1 decides whether the whole answer counts. With Value1 and Value3 set and Value2
        // zero, the company and key path change while the name from the resources stays; with
        // Value1 zero, the other values are ignored.
        m_company = TextAt(record.Value1);
        const auto take = [](std::uint64_t address, QString& text) {
            if (address)
                text = TextAt(address);
        };
        take(record.Value2, m_appName);
        take(record.Value3, m_keyPath);
        take(record.Value4, m_productName);
        take(record.Value5, m_tempPrefix);
    }
    platform::registry::setApplicationKeyPath(m_keyPath);

    tagCUSTOMEVENT format;
    m_host.RaiseEvent(format, ClipboardFormat);
    if (format.Value1)
        m_clipboardFormat = TextAt(format.Value1);
}

void CCorbelApp::MakeUserDataFolder()
{
    if (m_options.userDataRoot.isEmpty())
        return;
    const QString folder = QDir(m_options.userDataRoot).filePath(m_company + QLatin1Char('/') + m_productName);
    // The call also succeeds for a folder that already exists. The member is set only on success,
    // so an unusable folder is never passed on to the log or the save journal.
    if (QDir().mkpath(folder))
        m_userDataFolder = folder;
}

void CCorbelApp::InitDataFolders()
{
    m_layers.LoadLayerDef(&m_host, m_options.programFolder);
    // Refers to the loaded settings, so LoadSettings has to run before this method; the folders
    // are then built from it and the layers read just above.
    const QString& common = m_settings.commonDataDir;
    m_folders = DataFolders::Build(common, m_layers);
    m_temporary = std::make_unique<TemporaryFolders>(m_options.systemTemp, m_tempPrefix);
    // The file dialogs' folders stay empty until the user chooses a file in them: until then a
    // dialog starts where the user last chose a file (platform/paths/DialogFolders.h).
    if (m_settings.dirLastSymbolMerged.isEmpty())
        m_settings.dirLastSymbolMerged = common;
    // Only an unreadable definition file is reported, and the start goes on after the message.
    if (m_types.LoadTypeDefinitions(m_options.programFolder) == TypeDefinitions::LoadResult::Unreadable)
        AfxMessageBox(kIdsDataFileMissing, platform::ui::MB_OK);
}

CCorbelApp::StartResult CCorbelApp::OpenFirstDocument()
{
    m_document = std::make_unique<CCorbelDoc>();
    const bool opened = m_commandLineDocument.isEmpty() ? m_document->OnNewDocument()
                                                        : m_document->OnOpenDocument(m_commandLineDocument);
    if (!opened) {
        // Other commands test m_document for null, so a document that failed to open must not stay
        // behind.
        m_document.reset();
        return StartResult::DocumentFailed;
    }
    // A layout opened from the command line goes on the recent-file list, as one opened later does.
    if (!m_commandLineDocument.isEmpty())
        AddToRecentFileList(m_commandLineDocument);
    return StartResult::Running;
}

CCorbelApp::StartResult CCorbelApp::InitInstance()
{
    // Set before the first step that can fail, so ExitInstance also cleans up after a start that
    // was broken off.
    m_started = true;
    if (!m_windows)
        return StartResult::WindowFailed;
    if (const QString failure = LoadResourceDll(); !failure.isEmpty()) {
        platform::ui::ShowMessageBox(nullptr, failure, QStringLiteral("Tessaro"), platform::ui::MB_ICONSTOP);
        return StartResult::ResourcesMissing;
    }
    ModelServices::SetApplication(this);
    DocumentHost::Set(this);

    // Plug-ins may reach the host API from their own initialisation on.
    m_hostApi = std::make_unique<CKVTSApi>(*this);
    m_hostApi->SetServices(m_hostApiServices);
    LoadCustomizers(m_host, m_options.programFolder, [this](const QString& line) { m_log.WriteLog(line); });
    if (!m_host.Modules().empty())
        ModelServices::SetPluginHost(&m_modelHost);
    TakeProductTexts();
    MakeUserDataFolder();
    m_log.StartLogging(m_keyPath, m_userDataFolder);
    // The temporary files of saves that a killed program left go now, wherever they lie.
    if (!m_userDataFolder.isEmpty()) {
        // The journal's place must be known before the clean-up on the next line can work from it.
        platform::paths::SetSaveJournal(QDir(m_userDataFolder).filePath(QStringLiteral("pending-saves")));
        platform::paths::RemoveStaleTemporariesOfPastSaves();
    }
    platform::ui::setMessageBoxCaption(m_appName);
    // The observer holds this object, so ExitInstance removes it while the log is still on. Line
    // breaks become spaces to keep each message on one log line.
    if (m_log.IsOn())
        platform::ui::setMessageBoxObserver([this](const platform::ui::MessageBoxRequest& request) {
            QString text = request.text;
            text.replace(u'\n', u' ');
            m_log.WriteLog(QStringLiteral("message box: %1: %2").arg(request.caption, text));
        });

    tagCUSTOMEVENT beforeSettings;
    m_host.RaiseEvent(beforeSettings, BeforeLoadSettings);
    m_settings.LoadSettings(m_options.programFolder);
    m_writtenSettings = m_settings;
    m_icons.LoadDefaultPin();
    m_icons.LoadPinIcons(m_options.programFolder);
    m_icons.BuildMarkerPalette();
    m_log.WriteLog(QStringLiteral("設定読込"), true);
    // A database that does not open is only logged and does not stop the start.
    if (const QString why = OpenPartsDatabase(m_settings); !why.isEmpty())
        m_log.WriteLog(why);

    m_commandLineDocument = ParseCommandLine(m_options.arguments);
    if (!m_options.unattended)
        m_windows->ShowSplash(GetSplashBitmapPath());

    m_symbols.LoadSymbolFile();
    if (m_fittings.LoadFittingFile() == 0)
        return StartResult::CatalogueRefused;

    InitDataFolders();
    m_printer.SetDefaultPrinterPaper();

    // The question comes only below 65536 colours: a display with 256 asks, one with exactly 65536
    // does not.
    if (m_options.displayColours < 65536 && !m_windows->ConfirmFewColours(m_options.displayColours))
        return StartResult::FewColoursDeclined;

    // The application's colour table with its four default colours.
    m_colorHost = std::make_unique<AppColorTableHost>(*this);
    AppColorTable::SetHost(m_colorHost.get());
    m_colorHost->GetColorTable().SetDefaultColors();

    if (const StartResult result = OpenFirstDocument(); result != StartResult::Running)
        return result;
    if (!m_windows->CreateMainFrame(*m_document))
        return StartResult::WindowFailed;
    if (!m_commandLineDocument.isEmpty())
        m_windows->BeginOpenedLayout();

    // The plug-in writes into the two slots whose addresses the record carries.
    tagCUSTOMEVENT icons;
    std::uint64_t largeIcon = 0, smallIcon = 0;
    icons.Value1 = std::uint64_t(std::uintptr_t(&largeIcon));
    icons.Value2 = std::uint64_t(std::uintptr_t(&smallIcon));
    m_host.RaiseEvent(icons, AppIcon);
    // One icon is enough for the call; a slot the plug-in left alone is passed as 0.
    if (largeIcon || smallIcon)
        m_windows->SetIcons(largeIcon, smallIcon);

    const bool maximized = m_settings.firstboot != 0 || m_settings.maximized != 0;
    m_windows->ShowMainFrame(maximized, m_document->GetCurrentLayer());
    m_windows->ReleaseSplash();
    m_mainFrameShown = true;
    m_settingsTimer = std::make_unique<QTimer>();
    m_settingsTimer->callOnTimeout([this] { SaveChangedSettings(); });
    m_settingsTimer->start(kSettingsSaveInterval);

    tagCUSTOMEVENT init;
    init.Window = m_windows->MainWindowHandle();
    m_host.RaiseEvent(init, AppInit);
    m_log.WriteLog(QStringLiteral("起動完了"), true);

    // The wizard is for an attended start without a layout on the command line; there, a result of
    // 0 from it fails the start.
    if (m_options.unattended || !m_commandLineDocument.isEmpty())
        return StartResult::Running;
    return m_windows->RunStartWizard(*m_document) != 0 ? StartResult::Running : StartResult::StartWizardFailed;
}

int CCorbelApp::ExitInstance()
{
    if (!m_started)
        return 0;
    m_started = false;
    // The timer goes first, so no settings save can fire while the rest is being taken down.
    m_settingsTimer.reset();
    m_mainFrameShown = false;
    tagCUSTOMEVENT record;
    // Plug-ins hear of the exit while the document still exists.
    m_host.RaiseEvent(record, AppExit);
    m_document.reset();
    if (m_log.IsOn())
        platform::ui::setMessageBoxObserver({});
    // The table is reset only while this application's host is the registered one, so a host set
    // by someone else stays.
    if (m_colorHost && AppColorTable::Host() == m_colorHost.get())
        AppColorTable::Reset();
    skColor::FreeColorNameTable();
    if (ModelServices::Application() == this)
        ModelServices::SetApplication(nullptr);
    if (ModelServices::PluginHost() == &m_modelHost)
        ModelServices::SetPluginHost(nullptr);
    DocumentHost::Set(nullptr);
    if (m_resourceSource) {
        // The previous source goes back before the own one is destroyed, because the registration
        // is a plain pointer. The own source was built on the library, so it also has to go before
        // the library is replaced below.
        platform::ui::setResourceSource(m_previousSource);
        m_resourceSource.reset();
    }
    if (m_resources && platform::resource::currentResources() == m_resources) {
        platform::resource::setCurrentResources(std::move(m_previousResources));
        m_resources = nullptr;
    }
    if (m_temporary)
        m_temporary->DeleteTemporaryFolders();
    // Logging stops last, so the steps above can still write to the log.
    m_log.StopLogging();
    return 0;
}
