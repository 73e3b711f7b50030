// The application object: brings the program up in a fixed order (resources, plug-ins, product
// texts, per-user folders, the daily log, the settings, the door and window catalogue, the data
// tables, the document and its windows, the start wizard) and down again, and answers the model
// and the document what they ask of the running program.
#pragma once

#include "app/customizer/CustomizerHost.h"
#include "app/folders/CLayerData.h"
#include "app/folders/DataFolders.h"
#include "app/folders/TemporaryFolders.h"
#include "app/folders/TypeDefinitions.h"
#include "app/log/DailyLog.h"
#include "app/services/AppIcons.h"
#include "app/services/NativeClipboard.h"
#include "app/services/StorageContentsFields.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/settings/AppSettings.h"
#include "app/shell/RecentFileList.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/AppPrinter.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "elements/door/IDoorDocument.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/floor/IFloorDocument.h"
#include "elements/symbol/skSymbolArray.h"
#include "parts/part/PartServices.h"
#include "platform/ui/CmdTarget.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class AppColorTableHost;
class HostApiServices;
class CKVTSApi;
class IAppWindows;
class QTimer;

namespace platform::resource {
class ResourceLibrary;
}
namespace platform::ui {
class LibraryResources;
class ResourceSource;
}

class CCorbelApp : public IModelApplication,
                   public IPrimitiveListApplication,
                   public IDoorApplication,
                   public IFloorApplication,
                   public IDocumentHost,
                   public IMainFrameApplication,
                   public IPartApplication
{
public:
    // Why start-up ended; Running when the program runs its event loop.
    enum class StartResult {
        Running,
        ResourcesMissing,    // "[ libRes.so ] Not Found"
        SettingsFailed,
        CatalogueRefused,    // cbfit.dat of a version the program does not read
        FewColoursDeclined,
        DocumentFailed,
        WindowFailed,
        StartWizardFailed,
    };

    struct Options
    {
        QString programFolder;       // where the executable, libRes.so and the data files lie
        QStringList arguments;       // the command line after the program name
        QString systemTemp;          // the system's temporary folder (QDir::tempPath())
        QString userDataRoot;        // $XDG_DATA_HOME or its default
        int displayColours = 1 << 24;
        bool unattended = false;     // no splash, no start wizard
    };

    // The windows are given before InitInstance (the main frame's windows need the application).
    explicit CCorbelApp(Options options, IAppWindows* windows = nullptr);
    void SetWindows(IAppWindows& windows) { m_windows = &windows; }
    ~CCorbelApp() override;
    CCorbelApp(const CCorbelApp&) = delete;
    CCorbelApp& operator=(const CCorbelApp&) = delete;

    StartResult InitInstance();
    int ExitInstance();

    // Product texts (a plug-in may replace them at start-up).
    const QString& CompanyWord() const { return m_company; }
    const QString& ApplicationName() const { return m_appName; }
    const QString& ApplicationKeyPath() const { return m_keyPath; }
    const QString& ProductName() const { return m_productName; }
    const QString& TempFilePrefix() const { return m_tempPrefix; }
    const QString& NativeClipboardFormat() const { return m_clipboardFormat; }
    // The clipboard holds a table that a table window of this running program copied.
    bool IsOwnNativeClipboardData() const { return NativeClipboard::IsOwnNativeClipboardData(m_clipboardFormat); }
    const QString& UserDataFolder() const { return m_userDataFolder; }
    const QString& CommandLineDocument() const { return m_commandLineDocument; }
    // The locale number the resource library answers (1041 Japanese, 1033 English).
    int LocaleId() const { return m_localeId; }

    CCorbelDoc* GetDocumentObject() const { return m_document.get(); }
    CustomizerHost& Host() { return m_host; }
    AppSettings& Settings() { return m_settings; }
    const LayerDefinitions& Layers() const { return m_layers; }
    const TypeDefinitions& Types() const { return m_types; }
    const DataFolders& Folders() const { return m_folders; }
    DailyLog& Log() { return m_log; }
    TemporaryFolders* Temporary() const { return m_temporary.get(); }

    // The host API object plug-ins reach through GetKVTSAPI (made at start-up before the first
    // plug-in is loaded, deleted with the application); null before start-up.
    CKVTSApi* HostApi() const { return m_hostApi.get(); }
    // The colour table's host (installed once the data folders are known); null before.
    AppColorTableHost* ColorTableHost() const { return m_colorHost.get(); }
    // What the host API reaches above the application (the program's windows); kept for the host
    // API made at start-up.
    void SetHostApiServices(HostApiServices* services);
    // The program's file version (major, minor, build, revision); false without one.
    bool GetProgramVersion(std::array<std::uint16_t, 4>& version) const;
    // What plug-ins set through the host API.
    void SetUnattended(bool on) { m_options.unattended = on; }
    bool IsUnattended() const override { return m_options.unattended; }
    void SetFontCharSet(std::uint8_t charSet) { m_fontCharSet = charSet; }
    void SetProductCode(const QString& code) { m_productCode = code; }
    const QString& ProductCode() const { return m_productCode; }
    void Set3DStartOption(bool on) { m_3DStartOption = on; }
    bool Get3DStartOption() const { return m_3DStartOption; }
    // The document extension word ("Q3D") and with its dot (".Q3D").
    void SetDocumentExtension(const QString& word) { m_extension = word; }
    QString DottedExtension() const { return QLatin1Char('.') + m_extension; }
    // The document type's strings (newline separated, the filter name fourth) in place of the
    // resource's.
    void SetDocumentStrings(const QString& strings) { m_documentStrings = strings; }
    // The session's field definitions: kind 0 storage contents, kind 1 extended information.
    StorageContentsFieldArray& StorageContentsFields(int kind = 0) { return ContentsFields::Array(kind); }

    // Takes every argument as a plain parameter; the last one names the document to open.
    static QString ParseCommandLine(const QStringList& arguments);

    // IModelApplication and IMainFrameApplication
    CCorbelDoc* GetDocument() const override;
    int GetHandleHalfSize() const override { return m_settings.handleSize; }
    // The character set a plug-in chose for the program's fonts, else the model's default.
    std::uint8_t GetCharSet() const override
    {
        return m_fontCharSet ? *m_fontCharSet : IModelApplication::GetCharSet();
    }
    double GetRotationStepAngle() const override { return m_settings.clickAngle; }
    PartLabelDefaults GetPartLabelDefaults() const override;
    // The model's texts and boxes come from the window layer, as every window's do.
    QString GetString(unsigned id) const override;
    void ShowMessage(const QString& text, ModelMessage icon, unsigned helpId) override;
    QString GetProgramFolder() const override { return m_options.programFolder; }

    // IMainFrameApplication
    AppSettings& GetSettings() override { return m_settings; }
    const LayerDefinitions& GetLayers() const override { return m_layers; }
    QString GetAppName() const override { return m_appName; }
    QString GetProductName() const override { return m_productName; }
    ICustomEventSink* GetCustomizer() const override { return const_cast<CustomizerHost*>(&m_host); }
    QString GetSplashBitmapPath() const override;
    void SaveSettings() override;
    void WriteLog(const QString& line) override { m_log.WriteLog(line); }
    bool AskViewPointName(const sk3DViewPointArray& existing, QString& name, QWidget* parent) override;
    void ShowStartUpWait(QWidget* frame, bool visible) override;
    void EndStartUpWait() override;
    void PostMainWindowCommand(unsigned id) override;
    void ShowHelpPage(const QString& page, QWidget* parent) override;
    QString GetCommonDataFolder() const override { return m_folders.common; }
    QString GetTempWorkFolder() const override;
    // The application's command map (last on the route) and the active view's (first on it; the
    // document itself where there is no view).
    CCmdTarget* GetAppCommandTarget() override { return &m_appCommands; }
    CCmdTarget* GetActiveViewTarget() override;

    // File commands: New, Open (with the save question first), the recent-file list and the
    // layout save dialog.
    void OnFileNew() override;
    QString OpenWithDialog(const QString& startFolder, const QString& title = {}) override;
    // Opens a layout and puts it at the head of the recent-file list; a failed open keeps the
    // open layout and its modified flag.
    bool OpenDocumentFile(const QString& path);
    void UpdateRecentFileMenu(CCmdUI* ui) override;
    void OpenRecentFile(int index) override;
    RecentFileList& RecentFiles();
    // The layout document's file-dialog filter.
    QString GetDocumentFilter() const;
    bool PromptSaveFileName(QString& path, const QString& title, bool& layoutOnly) override;
    QString GetLayoutDataFolder() const override { return m_settings.dirData; }
    void SetLayoutDataFolder(const QString& folder) override { m_settings.dirData = folder; }
    QString GetSampleFolder() const override { return m_folders.sample; }
    QString GetOldFormatSaveCaption() const override;
    void AddToRecentFileList(const QString& path) override;
    double GetDefaultZoomEditParam() const override { return m_settings.defaultZoomEditParam; }
    bool IsWallPickOff() const override { return m_settings.noWallPick != 0; }

    // IPrimitiveListApplication
    bool GetAutoTableNumbering() const override { return false; }
    bool GetMultipleTracks() const override { return m_settings.trackMultiple == 1; }
    bool GetPartsDisregardFloorLayer() const override { return m_settings.partsPosDisregardedFloorLayer == 1; }

    // IDoorApplication
    const skDoorMasterArray& GetFittingCatalogue() const override { return m_fittings; }
    int LookupCatalogueNumber(int kind, int number) const override;

    // IPartApplication
    bool GetDispPartsString() const override { return m_settings.dispPartsString != 0; }
    bool GetDispPartsStringNoTurn() const override { return m_settings.dispPartsStringNoTurn != 0; }
    bool GetNoDispPartsStringAllLayer() const override { return m_settings.noDispPartsStringAllLayer != 0; }
    std::int32_t GetEditionType() const override { return m_editionType; }
    // The title a plug-in gave its table, "備品番号" until one does.
    QString GetPlugInTableTitle() const override;
    // The About box's line: the library and the renderer the display offers.
    QString GetGraphicLibraryName() const override;
    bool GetCreateShowOnBaseHeightParts() const override { return m_settings.createShowOnBaseHeightParts != 0; }
    // Keeps the name and writes it at once to the user's Others\DefaultPartsFontname.
    void SetDefaultPartsFontName(const QString& name) override;
    QImage GetPinIcon(const QString& key) const override { return m_icons.GetPinIcon(key); }
    QImage GetDefaultPinIcon() const override { return m_icons.DefaultPin(); }
    bool AskPartHeight(double& height) override;
    // The edition a plug-in set through the host API (0 after construction).
    void SetEditionType(std::int32_t type) { m_editionType = type; }
    const AppIcons& Icons() const { return m_icons; }

    // IFloorApplication
    QString GetFloorDispString() const override { return m_settings.floorDispString; }

    // IDocumentHost
    void ShowMessage(const QString& text, MessageIcon icon) override;
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override;
    std::vector<LayerDefinition> GetLayerTable() const override;
    COLORREF GetBackColor() const override { return m_settings.colorBack; }
    COLORREF GetPaperColor() const override { return m_settings.colorPaper; }
    COLORREF GetPrintColor() const override { return m_settings.colorPrint; }
    COLORREF GetGridColor() const override { return m_settings.colorGrid; }
    // The printer and the drawing-frame templates (CCorbelAppPrinter.cpp).
    AppPrinter& GetPrinter() override { return m_printer; }
    std::int32_t ApplyPrinterPaper(std::int32_t type, std::int32_t portrait, double width, double height) override;
    bool LoadDrawingFrameTemplate(skPaper& paper, std::int32_t paperType) override;
    // The default template of a paper code and orientation in the common data folder.
    QString FrameTemplatePath(std::int32_t paperType, bool portrait) const;
    bool IsFrameEditing() const override { return m_frameEditing; }
    void SetFrameEditing(bool on) override { m_frameEditing = on; }
    // A new plan once the main window is up: the start wizard (start-up runs it itself).
    void RunStartWizard() override;
    bool CanSendMail() const override;
    bool SendMailWithAttachment(const QString& path) override;
    // The part sheets' program share (CCorbelAppPartSheets.cpp).
    void CompletePartSheetContext(PartSheetContext& context) override;

    // Writes the settings that changed since they were last written; the running program does
    // this every few seconds, so a crash loses nothing older.
    int SaveChangedSettings() { return m_settings.SaveChangedSettings(m_writtenSettings); }

private:
    // Empty when the resource library is loaded, else what the user is told.
    QString LoadResourceDll();
    void TakeProductTexts();
    void MakeUserDataFolder();
    void InitDataFolders();
    StartResult OpenFirstDocument();

    Options m_options;
    IAppWindows* m_windows = nullptr;
    CustomizerHost m_host;
    CustomizerPluginHost m_modelHost{m_host};
    // Res, installed as the process's resource library (the model's own texts read it there);
    // the library it replaced comes back at exit.
    platform::resource::ResourceLibrary* m_resources = nullptr;
    std::unique_ptr<platform::resource::ResourceLibrary> m_previousResources;
    std::unique_ptr<platform::ui::LibraryResources> m_resourceSource;
    platform::ui::ResourceSource* m_previousSource = nullptr;
    int m_localeId = 0;

    QString m_company = QStringLiteral("KORVATH");
    QString m_appName;
    QString m_keyPath;
    QString m_productName = QStringLiteral("Tessaro");
    QString m_tempPrefix = QStringLiteral("~tstmp");
    QString m_clipboardFormat = QStringLiteral("TS_Native");
    QString m_userDataFolder;
    QString m_commandLineDocument;

    DailyLog m_log;
    AppSettings m_settings;
    AppPrinter m_printer;
    bool m_frameEditing = false;
    AppSettings m_writtenSettings; // as the user's key holds them
    AppIcons m_icons;
    std::int32_t m_editionType = 0;
    std::unique_ptr<QTimer> m_settingsTimer;
    bool m_mainFrameShown = false;
    LayerDefinitions m_layers;
    TypeDefinitions m_types;
    DataFolders m_folders;
    std::unique_ptr<TemporaryFolders> m_temporary;
    skSymbolArray m_symbols;
    skDoorMasterArray m_fittings;
    std::unique_ptr<CCorbelDoc> m_document;
    CCmdTarget m_appCommands;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::unique_ptr<CKVTSApi> m_hostApi;
    std::unique_ptr<AppColorTableHost> m_colorHost;
    HostApiServices* m_hostApiServices = nullptr;
    std::optional<std::uint8_t> m_fontCharSet;
    QString m_productCode;
    bool m_3DStartOption = false;
    QString m_extension = QStringLiteral("Q3D");
    QString m_documentStrings;
    bool m_started = false;
};
