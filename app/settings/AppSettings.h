// The user's settings of the application, read from the application key at start-up and
// written back to the user's key. Every value has a built-in default; values the program never
// writes (the factory twins, most switches of Others) come from an installer or an edition.
#pragma once

#include "view3d/View3DHost.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The 3D window's settings are the base part (View3DSettings).
struct AppSettings : View3DSettings
{
    static constexpr int kUnset = kUnsetPlace;
    static constexpr int kStringHistoryCount = 20;

    // The common data folder: the user's Directories\CommonDataDir when set, else the machine's,
    // else the installation's default (DefaultCommonDataDir).
    QString commonDataDir;

    // MainFrm
    int firstboot = 1;
    int maximized = 0;
    int mainX = kUnset, mainY = kUnset, mainCx = kUnset, mainCy = kUnset;

    // TableWin
    int showTable = 0;
    int xTable = 150, yTable = 150, cxTable = 350, cyTable = 350;

    // Dir: the last folders of the file dialogs.
    QString dirData, dirRaster, dirDXF, dirAVI, dirCBS, dirInputImage, dirTable, dirParts,
        dirLastSymbolMerged, dirInputCSV, dirOutputCSV, dirBathMergeTex;

    // Color (0x00BBGGRR)
    std::uint32_t colorBack = 0xDDB9B9;
    std::uint32_t colorGrid = 0xD0D0D0;
    int gridColorPrint = 0;
    std::uint32_t colorPaper = 0x884444;
    std::uint32_t colorPrint = 0xB61F62;

    // Table
    int tableFontHeight = 40;
    int tableLineSpace = 10;

    // Parameter, with the factory twins the option dialog restores.
    double clickAngle = 15.0, defaultClickAngle = 15.0;
    int handleSize = 3, defaultHandleSize = 3;
    int continuousInput = 0, defaultContinuousInput = 0;
    int forceTableCopy = 0, defaultForceTableCopy = 0;
    int dispPartsString = 1, defaultDispPartsString = 1;
    int dispPartsStringNoTurn = 0, defaultDispPartsStringNoTurn = 0;
    int showPropWindow = 1, defaultShowPropWindow = 1;
    int enableInternet = 1;
    int useOldMenu = 0;
    float defaultAmbientBoost = 0.0f;
    float defaultDiffuseBoost = 0.0f;
    double cursorKeyMoveSpan = 100.0, defaultCursorKeyMoveSpan = 100.0;
    int canObjectLock = 0;
    int notPutDoorToFixedWall = 0;
    int arcVariantDialog = 0;  // the arc input asks for arc or circle and a vertex count
    int enableContentsSearch = 1;
    int enableUserProperty = 0;

    // Prompt (1 = ask)
    int promptViewDir = 1, promptClosePropertyDlg = 1; // promptWallDisplay: View3DSettings

    std::array<QString, kStringHistoryCount> stringHistory;

    // TrackSettings
    QString trackDialogTitle, trackName;
    int trackPlayNow = 0;

    // Others
    int frameSizeRect = 0;
    int dxfInputLayer = 0;
    QString lastSavedImageType = QStringLiteral("bmp");
    QString lastInputImageType = QStringLiteral("bmp");
    int drawingPartsSearchType = 0;
    bool partsRealTimeTable = false;
    bool dispLayerTotal = false;
    int viewRatioType = 0;
    QString floorDispString;
    int noMakerTable = 0;
    int noWallPick = 0;
    int enableOnlineUpdate = 1;
    int enableViewRound = 0;
    int enableOutputSizeInfo = 1;
    int enableOutputPrimitiveDataEx = 1;
    double defaultZoomEditParam = 1.0;
    int noDispPartsStringAllLayer = 0;
    std::uint32_t dispPartsStringDefaultBkColor = 0xC0C0C0;
    int createShowOnBaseHeightParts = 0;
    int partsPosDisregardedFloorLayer = 0;
    QString defaultFloorColorName, defaultFloorColorPath;
    QString defaultWallColorName, defaultWallColorPath;
    QString defaultCeilingColorName, defaultCeilingColorPath;
    QStringList contentsSearchKeywordHistory;
    int noEditToolbar = 0;
    int existUserService = 1;
    int floorTableExistCapacitySeats = 0;
    int existImageSaveTypeMSX = 1;
    int layerTabFontHeight = 12;
    int layerTabWidth = 48;
    int defaultPartsGroupNumDisplay = 2;
    int defaultPartsGroupNumPos = 0;
    std::uint32_t defaultPartsGroupNumColor = 0xFF0000;
    std::uint8_t defaultPartsGroupNumStrAttr = 2;
    QString defaultPartsFontname;

    // The parts database: Others\PartsDatabase switches the options command to its sheet with
    // the DB page; Database holds how the database is reached (kind 0 none, 1 ODBC, 2 DAO),
    // read at start-up.
    int partsDatabase = 0;
    int dbConnectKind = 0;
    QString dbConnectString, dbFile, dbRecordQuery, dbRecordQueryId, dbTableName, dbWhereClause;

    // Environment (the user's key only): the 3D graphics options.
    int shadingMethod = 0, perspectiveViewAntialiasLv = 0;
    int reusePixelFormat = 0, forceRGBColor = 0, shadowInvisibleParts = 0, shadowFactor = 0, dragShadow = 0;

    // Reads every section from the user's application key, or the machine's when the user has
    // none; texts whose defaults come from the string table take them when empty.
    void LoadSettings(const QString& programFolder);
    // Writes the saved values to the user's key (firstboot as 0, Color\PaperShow as 0).
    void SaveSettings() const;
    // Writes to the user's key only the saved values that differ from `written` (what was stored
    // last) and takes them into it, so that a change is kept even when the program never exits
    // normally. Answers how many values were written.
    int SaveChangedSettings(AppSettings& written) const;
    void LoadEnvironment();

    // Screen limits of the main frame's stored position.
    struct FrameLimits
    {
        int maxX;
        int maxY;
    };
    void ClampMainFrame(const FrameLimits& limits);

    QString GetStringHistory(int index) const;
    void AddStringHistory(const QString& text);

    // The engine start-up values derived from Environment (re-read first).
    struct GraphicsInitFlags
    {
        int library = 0;
        std::uint32_t flags = 0;
        int shadowInvisibleParts = 0;
        int shadowFactor = 0;
        int dragShadow = 0;
        bool shadows = false;
    };
    GraphicsInitFlags GetGraphicsInitFlags(int context);
    static GraphicsInitFlags DeriveGraphicsInitFlags(const AppSettings& s, int context);
    QString GetGraphicLibraryName();
};

// The common data folder that a program folder's installation ships its catalogue in: the
// folder "data" inside it.
QString DefaultCommonDataDir(const QString& programFolder);

