/*
 * Moves the application's settings between the registry and an AppSettings object. One table ties
 * each ordinary value to a section, a name and a member, and the type of that member selects the
 * registry conversion, so loading and both ways of saving walk the same list. Values with rules of
 * their own, such as the first-start mark, the histories and the data folder, are handled beside
 * the table. Loading fills in defaults only after the stored values were read. The graphics values
 * come from a separate key, which is read again whenever the start flags are requested, and are
 * then folded into a bit mask.
 */
#include "app/settings/AppSettings.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/ui/Strings.h"

#include <QDir>

#include <algorithm>
#include <variant>

using namespace platform::registry;

namespace {

using Member = std::variant<int AppSettings::*, std::uint32_t AppSettings::*, double AppSettings::*,
                            float AppSettings::*, bool AppSettings::*, std::uint8_t AppSettings::*,
                            QString AppSettings::*>;

// Based on bool so that an entry's mark can be tested directly; the two save methods skip entries
// marked ReadOnly, while loading takes both kinds.
enum Saved : bool { ReadOnly = false, Written = true };

// One registry value and the member it belongs to. The member pointer names no object, so the same
// entry serves for reading into one AppSettings and for comparing two of them.
struct Entry
{
    const char16_t* section;
    const char16_t* name;
    // The alternative held here decides how the value is stored: text, floating point or DWORD.
    // Changing a member's type in AppSettings therefore also changes its registry form.
    Member member;
    Saved saved;
};

// A new setting of one of the variant's types needs just one line here to be loaded and, if marked
// Written, saved. Section and name are the stored keys: renaming one loses the values users
// already have.
const Entry kEntries[] = {
    {u"MainFrm", u"maximized", &AppSettings::maximized, Written},
    {u"MainFrm", u"x", &AppSettings::mainX, Written},
    {u"MainFrm", u"y", &AppSettings::mainY, Written},
    {u"MainFrm", u"cx", &AppSettings::mainCx, Written},
    {u"MainFrm", u"cy", &AppSettings::mainCy, Written},
    {u"3DWin", u"x", &AppSettings::x3D, Written},
    {u"3DWin", u"y", &AppSettings::y3D, Written},
    {u"3DWin", u"cx", &AppSettings::cx3D, Written},
    {u"3DWin", u"cy", &AppSettings::cy3D, Written},
    {u"3DWin", u"ShowWalkThroughBar", &AppSettings::showWalkThroughBar, Written},
    {u"3DWin", u"ShowColorPalette3D", &AppSettings::showColorPalette3D, Written},
    {u"3DWin", u"3DSaveImageMinimum", &AppSettings::saveImageMinimum3D, ReadOnly},
    {u"TableWin", u"x", &AppSettings::xTable, Written},
    {u"TableWin", u"y", &AppSettings::yTable, Written},
    {u"TableWin", u"cx", &AppSettings::cxTable, Written},
    {u"TableWin", u"cy", &AppSettings::cyTable, Written},
    {u"Dir", u"Data", &AppSettings::dirData, Written},
    {u"Dir", u"Raster", &AppSettings::dirRaster, Written},
    {u"Dir", u"DXF", &AppSettings::dirDXF, Written},
    {u"Dir", u"AVI", &AppSettings::dirAVI, Written},
    {u"Dir", u"CBS", &AppSettings::dirCBS, Written},
    {u"Dir", u"Image", &AppSettings::dirImage, Written},
    {u"Dir", u"InputImage", &AppSettings::dirInputImage, Written},
    {u"Dir", u"Table", &AppSettings::dirTable, Written},
    {u"Dir", u"M3D", &AppSettings::dirM3D, Written},
    {u"Dir", u"Parts", &AppSettings::dirParts, Written},
    {u"Dir", u"LastSymbolMerged", &AppSettings::dirLastSymbolMerged, Written},
    {u"Dir", u"InputCSV", &AppSettings::dirInputCSV, Written},
    {u"Dir", u"OutputCSV", &AppSettings::dirOutputCSV, Written},
    {u"Dir", u"BathMergeTex", &AppSettings::dirBathMergeTex, Written},
    {u"Color", u"3DBackType", &AppSettings::backType3D, Written},
    {u"Color", u"Back", &AppSettings::colorBack, Written},
    {u"Color", u"3DBack", &AppSettings::colorBack3D, Written},
    {u"Color", u"3DBackPicture", &AppSettings::backPicture3D, Written},
    {u"Color", u"Grid", &AppSettings::colorGrid, Written},
    {u"Color", u"GridColorPrint", &AppSettings::gridColorPrint, Written},
    {u"Color", u"Paper", &AppSettings::colorPaper, Written},
    {u"Color", u"Print", &AppSettings::colorPrint, Written},
    {u"Table", u"FontHeight", &AppSettings::tableFontHeight, Written},
    {u"Table", u"LineSpace", &AppSettings::tableLineSpace, Written},
    {u"Parameter", u"ClickAngle", &AppSettings::clickAngle, Written},
    {u"Parameter", u"DefaultClickAngle", &AppSettings::defaultClickAngle, ReadOnly},
    {u"Parameter", u"HandleSize", &AppSettings::handleSize, Written},
    {u"Parameter", u"DefaultHandleSize", &AppSettings::defaultHandleSize, ReadOnly},
    {u"Parameter", u"ContinuousInput", &AppSettings::continuousInput, Written},
    {u"Parameter", u"DefaultContinuousInput", &AppSettings::defaultContinuousInput, ReadOnly},
    {u"Parameter", u"ForceTableCopy", &AppSettings::forceTableCopy, Written},
    {u"Parameter", u"DefaultForceTableCopy", &AppSettings::defaultForceTableCopy, ReadOnly},
    {u"Parameter", u"DispPartsString", &AppSettings::dispPartsString, Written},
    {u"Parameter", u"DefaultDispPartsString", &AppSettings::defaultDispPartsString, ReadOnly},
    {u"Parameter", u"DispPartsStringNoTurn", &AppSettings::dispPartsStringNoTurn, Written},
    {u"Parameter", u"DefaultDispPartsStringNoTurn", &AppSettings::defaultDispPartsStringNoTurn, ReadOnly},
    {u"Parameter", u"ShowPropWindow", &AppSettings::showPropWindow, Written},
    {u"Parameter", u"DefaultShowPropWindow", &AppSettings::defaultShowPropWindow, ReadOnly},
    {u"Parameter", u"EnableInternet", &AppSettings::enableInternet, Written},
    {u"Parameter", u"UseOldMenu", &AppSettings::useOldMenu, Written},
    {u"Parameter", u"3DRotateWireFrame", &AppSettings::rotateWireFrame3D, Written},
    {u"Parameter", u"AmbientBoost", &AppSettings::ambientBoost, Written},
    {u"Parameter", u"DefaultAmbientBoost", &AppSettings::defaultAmbientBoost, ReadOnly},
    {u"Parameter", u"DiffuseBoost", &AppSettings::diffuseBoost, Written},
    {u"Parameter", u"DefaultDiffuseBoost", &AppSettings::defaultDiffuseBoost, ReadOnly},
    {u"Parameter", u"CursorKeyMoveSpan", &AppSettings::cursorKeyMoveSpan, Written},
    {u"Parameter", u"DefaultCursorKeyMoveSpan", &AppSettings::defaultCursorKeyMoveSpan, ReadOnly},
    {u"Parameter", u"CanObjectLock", &AppSettings::canObjectLock, ReadOnly},
    {u"Parameter", u"NotPutDoorToFixedWall", &AppSettings::notPutDoorToFixedWall, ReadOnly},
    {u"Parameter", u"ArcVariantDialog", &AppSettings::arcVariantDialog, ReadOnly},
    {u"Parameter", u"EnableContentsSearch", &AppSettings::enableContentsSearch, ReadOnly},
    {u"Parameter", u"EnableUserProperty", &AppSettings::enableUserProperty, ReadOnly},
    {u"Prompt", u"ViewDir", &AppSettings::promptViewDir, Written},
    {u"Prompt", u"WallDisplay", &AppSettings::promptWallDisplay, Written},
    {u"Prompt", u"ClosePropertyDlg", &AppSettings::promptClosePropertyDlg, Written},
    {u"TrackSettings", u"Multiple", &AppSettings::trackMultiple, ReadOnly},
    {u"TrackSettings", u"DialogTitle", &AppSettings::trackDialogTitle, ReadOnly},
    {u"TrackSettings", u"TrackName", &AppSettings::trackName, ReadOnly},
    {u"TrackSettings", u"PlayNow", &AppSettings::trackPlayNow, Written},
    {u"Others", u"FrameSizeRect", &AppSettings::frameSizeRect, Written},
    {u"Others", u"DXFInputLayer", &AppSettings::dxfInputLayer, Written},
    {u"Others", u"LastSavedImageType", &AppSettings::lastSavedImageType, Written},
    {u"Others", u"LastInputImageType", &AppSettings::lastInputImageType, Written},
    {u"Others", u"Image3DSize", &AppSettings::image3DSize, Written},
    {u"Others", u"DrawingPartsSearchType", &AppSettings::drawingPartsSearchType, ReadOnly},
    {u"Others", u"PartsRealTimeTable", &AppSettings::partsRealTimeTable, ReadOnly},
    {u"Others", u"DispLayerTotal", &AppSettings::dispLayerTotal, ReadOnly},
    {u"Others", u"ViewRatioType", &AppSettings::viewRatioType, ReadOnly},
    {u"Others", u"FloorDispString", &AppSettings::floorDispString, ReadOnly},
    {u"Others", u"NoMakerTable", &AppSettings::noMakerTable, ReadOnly},
    {u"Others", u"NoWallPick", &AppSettings::noWallPick, ReadOnly},
    {u"Others", u"EnableOnlineUpdate", &AppSettings::enableOnlineUpdate, ReadOnly},
    {u"Others", u"EnableViewRound", &AppSettings::enableViewRound, ReadOnly},
    {u"Others", u"EnableOutputSizeInfo", &AppSettings::enableOutputSizeInfo, ReadOnly},
    {u"Others", u"EnableOutputPrimitiveDataEx", &AppSettings::enableOutputPrimitiveDataEx, ReadOnly},
    {u"Others", u"DefaultZoomEditParam", &AppSettings::defaultZoomEditParam, ReadOnly},
    {u"Others", u"NoDispPartsStringAllLayer", &AppSettings::noDispPartsStringAllLayer, ReadOnly},
    {u"Others", u"DispPartsStringDefaultBkColor", &AppSettings::dispPartsStringDefaultBkColor, ReadOnly},
    {u"Others", u"CreateShowOnBaseHeightParts", &AppSettings::createShowOnBaseHeightParts, ReadOnly},
    {u"Others", u"PartsPosDisregardedFloorLayer", &AppSettings::partsPosDisregardedFloorLayer, ReadOnly},
    {u"Others", u"DefaultFloorColorName", &AppSettings::defaultFloorColorName, ReadOnly},
    {u"Others", u"DefaultFloorColorPath", &AppSettings::defaultFloorColorPath, ReadOnly},
    {u"Others", u"DefaultWallColorName", &AppSettings::defaultWallColorName, ReadOnly},
    {u"Others", u"DefaultWallColorPath", &AppSettings::defaultWallColorPath, ReadOnly},
    {u"Others", u"DefaultCeilingColorName", &AppSettings::defaultCeilingColorName, ReadOnly},
    {u"Others", u"DefaultCeilingColorPath", &AppSettings::defaultCeilingColorPath, ReadOnly},
    {u"Others", u"NoEditToolbar", &AppSettings::noEditToolbar, ReadOnly},
    {u"Others", u"ExistUserService", &AppSettings::existUserService, ReadOnly},
    {u"Others", u"FloorTableExistCapacitySeats", &AppSettings::floorTableExistCapacitySeats, ReadOnly},
    {u"Others", u"ExistImageSaveTypeMSX", &AppSettings::existImageSaveTypeMSX, ReadOnly},
    {u"Others", u"LayerTabFontHeight", &AppSettings::layerTabFontHeight, ReadOnly},
    {u"Others", u"LayerTabWidth", &AppSettings::layerTabWidth, ReadOnly},
    {u"Others", u"DefaultPartsGroupNumDisplay", &AppSettings::defaultPartsGroupNumDisplay, Written},
    {u"Others", u"DefaultPartsGroupNumPos", &AppSettings::defaultPartsGroupNumPos, Written},
    {u"Others", u"DefaultPartsGroupNumColor", &AppSettings::defaultPartsGroupNumColor, Written},
    {u"Others", u"DefaultPartsGroupNumStrAttr", &AppSettings::defaultPartsGroupNumStrAttr, Written},
    {u"Others", u"DefaultPartsFontname", &AppSettings::defaultPartsFontname, ReadOnly},
    {u"Others", u"PartsDatabase", &AppSettings::partsDatabase, ReadOnly},
    {u"Database", u"ConnectKind", &AppSettings::dbConnectKind, Written},
    {u"Database", u"ConnectString", &AppSettings::dbConnectString, Written},
    {u"Database", u"File", &AppSettings::dbFile, Written},
    {u"Database", u"RecordQuery", &AppSettings::dbRecordQuery, Written},
    {u"Database", u"RecordQueryID", &AppSettings::dbRecordQueryId, Written},
    {u"Database", u"TableName", &AppSettings::dbTableName, Written},
    {u"Database", u"WhereClause", &AppSettings::dbWhereClause, Written},
};

// These are read from the Environment key by LoadEnvironment and are not part of either save
// method, so a change made in memory lasts only until the next read that finds a stored value.
const std::pair<const char16_t*, int AppSettings::*> kEnvironment[] = {
    {u"GraphicLibrary", &AppSettings::graphicLibrary},
    {u"ShadowMapResolutionLv", &AppSettings::shadowMapResolutionLv},
    {u"ShadingMethod", &AppSettings::shadingMethod},
    {u"PerspectiveViewAntialiasLv", &AppSettings::perspectiveViewAntialiasLv},
    {u"ReusePixelFormat", &AppSettings::reusePixelFormat},
    {u"ForceRGBColor", &AppSettings::forceRGBColor},
    {u"ShadowInvisibleParts", &AppSettings::shadowInvisibleParts},
    {u"ShadowFactor", &AppSettings::shadowFactor},
    {u"DragShadow", &AppSettings::dragShadow},
};

// Dir and StringHistory keep their current text when the stored one is empty.
bool EmptyKeepsCurrent(const char16_t* section)
{
    // The views compare the text itself; comparing the char16_t pointers would only compare
    // addresses.
    return QStringView(section) == u"Dir" || QStringView(section) == u"StringHistory";
}

// Takes one value from an open section. A value that is missing or cannot be read leaves the
// member as it was, which is how the defaults set before loading survive.
void Read(const Key& key, AppSettings& s, const Entry& e)
{
    const QStringView name(e.name);
    // The lambda is instantiated for each member type, and "if constexpr" keeps only the branch
    // that compiles for it.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(s.*member)>;
            // An empty "Data" under Dir leaves dirData alone, while an empty "3DBackPicture" under
            // Color does clear its member, after which LoadSettings puts the default picture in.
            if constexpr (std::is_same_v<T, QString>) {
                if (const auto text = key.readString(name); text && !(text->isEmpty() && EmptyKeepsCurrent(e.section)))
                    s.*member = *text;
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                if (const auto value = key.readDouble(name))
                    s.*member = T(*value);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Any value other than 0 counts as true, so a stored 2 is read as true and saved
                // again as 1.
                if (const auto value = key.readDword(name))
                    s.*member = *value != 0;
            } else {
                // The DWORD is converted to the member's type: 0xFFFFFFFF becomes -1 in an int,
                // and an 8-bit member keeps just the low byte, so 0x1FF becomes 0xFF.
                if (const auto value = key.readDword(name))
                    s.*member = T(*value);
            }
        },
        e.member);
}

void Write(const Key& key, const AppSettings& s, const Entry& e)
{
    const QStringView name(e.name);
    // Mirrors Read, and the two must agree on the form of each type. A negative int goes out as
    // its 32-bit pattern, -1 as 0xFFFFFFFF, and Read turns it back into -1.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(s.*member)>;
            // The settings are const here, so T is a const type; without removing the const, a
            // QString would not be recognised and would fall through to the number branches.
            if constexpr (std::is_same_v<std::remove_const_t<T>, QString>)
                key.setString(name, s.*member);
            else if constexpr (std::is_floating_point_v<std::remove_const_t<T>>)
                key.setDouble(name, double(s.*member));
            else
                key.setDword(name, quint32(s.*member));
        },
        e.member);
}

// The keyword history's stored form: each keyword followed by a tab.
QString JoinKeywords(const QStringList& keywords)
{
    // "desk" and "chair" give "desk\tchair\t". LoadSettings splits at the tabs and skips empty
    // parts, so the last tab adds no entry and empty keywords disappear.
    QString joined;
    for (const QString& keyword : keywords)
        joined += keyword + QLatin1Char('\t');
    return joined;
}

QString HistoryName(int n)
{
    // The number is padded to two digits: 3 gives "History03" and 12 gives "History12". Loading
    // and saving both take their names from here.
    return QStringLiteral("History%1").arg(n, 2, 10, QLatin1Char('0'));
}

void DefaultWhenEmpty(QString& text, const QString& value)
{
    if (text.isEmpty())
        text = value;
}

} // namespace

QString DefaultCommonDataDir(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("data"));
}

// The order matters: the data folder is settled first because the default background picture lies
// under it, then the stored values are read, and last the texts still empty get their defaults.
void AppSettings::LoadSettings(const QString& programFolder)
{
    // Found anew on each load: the user's own entry wins, the machine's is asked only when that
    // one is missing or empty, and the folder under the program comes last.
    commonDataDir.clear();
    if (auto user = Key::open(Hive::CurrentUser, applicationKeyPath() + QStringLiteral("\\Directories"))) {
        if (const auto dir = user->readString(u"CommonDataDir"); dir && !dir->isEmpty())
            commonDataDir = *dir;
    }
    if (commonDataDir.isEmpty()) {
        if (auto machine = openMachineSection(u"Directories")) {
            if (const auto dir = machine->readString(u"CommonDataDir"); dir && !dir->isEmpty())
                commonDataDir = *dir;
        }
    }
    // Earlier start menus stored the program folder itself, which never holds the catalogue.
    if (!programFolder.isEmpty() && (commonDataDir.isEmpty() || QDir(commonDataDir) == QDir(programFolder)))
        commonDataDir = DefaultCommonDataDir(programFolder);

    // These two are emptied because a missing registry value leaves a member unchanged; a title or
    // name from an earlier load would otherwise stay.
    trackDialogTitle.clear();
    trackName.clear();
    if (auto key = openApplicationKeyForRead()) {
        if (auto mainFrame = key->openSubKey(u"MainFrm")) {
            // Kept out of the table because saving does not write the member back but a fixed 0.
            if (const auto value = mainFrame->readDword(u"firstboot"))
                firstboot = int(*value);
        }
        for (const Entry& e : kEntries) {
            // The section is opened for each entry, so the table may list sections in any order,
            // and a missing section just leaves its members as they are.
            if (auto section = key->openSubKey(e.section))
                Read(*section, *this, e);
        }
        if (auto history = key->openSubKey(u"StringHistory")) {
            for (int n = 0; n < kStringHistoryCount; ++n) {
                // An empty stored text does not clear its slot.
                if (const auto text = history->readString(HistoryName(n)); text && !text->isEmpty())
                    stringHistory[n] = *text;
            }
        }
        if (auto others = key->openSubKey(u"Others")) {
            // The whole keyword list sits in a single value, so it is read with a much larger
            // limit than a path would need, 32767.
            if (const auto joined = others->readString(u"ContentsSearchKeywordHistory", 0x7FFF)) {
                for (const QString& keyword : joined->split(QLatin1Char('\t'), Qt::SkipEmptyParts))
                    contentsSearchKeywordHistory << keyword;
            }
        }
    }
    // Both start at 0 after each load, whatever "show" values SaveSettings wrote.
    show3D = 0;
    showTable = 0;
    // Must follow the table loop, which would otherwise overwrite it with the stored "maximized".
    // SaveSettings stores a firstboot of 0, so later starts keep the user's choice.
    if (firstboot != 0)
        maximized = 1;

    // From here on only texts that are still empty change, so a stored value always wins over its
    // default.
    DefaultWhenEmpty(backPicture3D, QDir(commonDataDir).filePath(QStringLiteral("Back/DefaultBack.bmp")));
    DefaultWhenEmpty(lastSavedImageType, QStringLiteral("bmp"));
    DefaultWhenEmpty(lastInputImageType, QStringLiteral("bmp"));
    using platform::ui::LoadString;
    DefaultWhenEmpty(defaultFloorColorName, LoadString(38180));
    DefaultWhenEmpty(defaultFloorColorPath, LoadString(36703));
    DefaultWhenEmpty(defaultWallColorName, LoadString(38181));
    DefaultWhenEmpty(defaultWallColorPath, LoadString(36704));
    DefaultWhenEmpty(defaultCeilingColorName, LoadString(38182));
    DefaultWhenEmpty(defaultCeilingColorPath, LoadString(36705));
    DefaultWhenEmpty(defaultPartsFontname, LoadString(37103));
    LoadEnvironment();
}

// Writes all Written entries and both histories, changed or not. A section that cannot be created
// is passed over and the others are still written.
void AppSettings::SaveSettings() const
{
    // Marks the first start as over; LoadSettings then no longer forces the maximized window.
    if (auto mainFrame = createUserSection(u"MainFrm"))
        mainFrame->setDword(u"firstboot", 0);
    if (auto color = createUserSection(u"Color"))
        color->setDword(u"PaperShow", 0);
    if (auto win = createUserSection(u"3DWin"))
        win->setDword(u"show", quint32(show3D));
    if (auto win = createUserSection(u"TableWin"))
        win->setDword(u"show", quint32(showTable));
    for (const Entry& e : kEntries) {
        if (!e.saved)
            continue;
        if (auto section = createUserSection(e.section))
            Write(*section, *this, e);
    }
    if (auto history = createUserSection(u"StringHistory")) {
        // Empty slots are written too, so a text stored earlier under the same number does not
        // survive.
        for (int n = 0; n < kStringHistoryCount; ++n)
            history->setString(HistoryName(n), stringHistory[n]);
    }
    if (auto others = createUserSection(u"Others"))
        others->setString(u"ContentsSearchKeywordHistory", JoinKeywords(contentsSearchKeywordHistory));
}

// Saves only what differs from the given copy, brings that copy up to date and returns the number
// of differences. Moving the window sideways and changing two history slots returns 3; a second
// call with the same copy and no further change returns 0.
int AppSettings::SaveChangedSettings(AppSettings& written) const
{
    int count = 0;
    for (const Entry& e : kEntries) {
        if (!e.saved)
            continue;
        // Both sides are read through the same member pointer, so values of the same type are
        // compared, floating-point ones exactly.
        const bool same = std::visit([&](auto member) { return this->*member == written.*member; }, e.member);
        if (same)
            continue;
        if (auto section = createUserSection(e.section))
            Write(*section, *this, e);
        std::visit([&](auto member) { written.*member = this->*member; }, e.member);
        ++count;
    }
    // Compared slot by slot: adding a new text at the top shifts the others, so one addition can
    // count as several changes.
    if (stringHistory != written.stringHistory) {
        if (auto history = createUserSection(u"StringHistory"))
            for (int n = 0; n < kStringHistoryCount; ++n)
                if (stringHistory[n] != written.stringHistory[n]) {
                    history->setString(HistoryName(n), stringHistory[n]);
                    ++count;
                }
        written.stringHistory = stringHistory;
    }
    // Stored as one joined value, so any difference rewrites the whole list and counts once.
    if (contentsSearchKeywordHistory != written.contentsSearchKeywordHistory) {
        if (auto others = createUserSection(u"Others"))
            others->setString(u"ContentsSearchKeywordHistory", JoinKeywords(contentsSearchKeywordHistory));
        written.contentsSearchKeywordHistory = contentsSearchKeywordHistory;
        ++count;
    }
    return count;
}

// Runs at the end of LoadSettings and again for each request of the graphics flags. Values that
// are absent keep what the object already holds.
void AppSettings::LoadEnvironment()
{
    auto environment = Key::open(Hive::CurrentUser, applicationKeyPath() + QStringLiteral("\\Environment"));
    if (!environment)
        return;
    for (const auto& [name, member] : kEnvironment) {
        if (const auto value = environment->readDword(name))
            this->*member = int(*value);
    }
}

// Moves a stored window position back into the allowed range. With a maxX of 1000, -50 becomes 0
// and 1500 becomes 1000. The upper limit is applied last, so it wins if it is below 0.
void AppSettings::ClampMainFrame(const FrameLimits& limits)
{
    // An unset position must keep its marker; clamping would turn it into a real coordinate.
    if (mainX != kUnset)
        mainX = std::min(std::max(mainX, 0), limits.maxX);
    if (mainY != kUnset)
        mainY = std::min(std::max(mainY, 0), limits.maxY);
}

// An index outside the history gives the newest text, slot 0, instead of reading past the array.
QString AppSettings::GetStringHistory(int index) const
{
    return stringHistory[index >= 0 && index < kStringHistoryCount ? index : 0];
}

// Puts a text at the top and keeps it there once. Texts fill the array from the front without
// gaps, so the first empty slot ends the used part.
void AppSettings::AddStringHistory(const QString& text)
{
    int filled = 0;
    while (filled < kStringHistoryCount && !stringHistory[filled].isEmpty())
        ++filled;
    const auto begin = stringHistory.begin();
    // Only the used slots are searched, so an empty text is not matched with an unused slot.
    const auto found = std::find(begin, begin + filled, text);
    if (filled > 0 && found == begin)
        return;
    // Entries above the found one (or all, losing the last) move one place down.
    const auto end = found != begin + filled ? found : stringHistory.end() - 1;
    // Source and target overlap by all but one slot, so the move must run from the back. With A,
    // B, C, adding C moves A and B down over the old C and gives C, A, B; adding D moves
    // everything down and gives D, A, B, C.
    std::move_backward(begin, end, end + 1);
    stringHistory[0] = text;
}

// Computes the flags from the given settings alone, without touching the registry, so the result
// depends only on the two arguments.
AppSettings::GraphicsInitFlags AppSettings::DeriveGraphicsInitFlags(const AppSettings& s, int context)
{
    GraphicsInitFlags out;
    // The two branches set separate groups of bits: the antialias, shadow-map and shading settings
    // have no effect with library 1, and the pixel-format, colour and context settings none
    // without it.
    if (s.graphicLibrary == 1) {
        out.library = 1;
        if (s.reusePixelFormat == 1)
            out.flags |= 2;
        if (s.forceRGBColor != 0)
            out.flags |= 4;
        if (context == 3)
            out.flags |= 0x88;
    } else {
        out.flags |= 0x20;
        // The level itself is stored in the mask: 3 gives 0x300. A level outside 1 to 5 sets none
        // of these bits, so it cannot spill into the neighbouring ones.
        if (s.perspectiveViewAntialiasLv >= 1 && s.perspectiveViewAntialiasLv <= 5)
            out.flags |= 0x100u * std::uint32_t(s.perspectiveViewAntialiasLv);
        if (s.shadowMapResolutionLv >= 1 && s.shadowMapResolutionLv <= 3) {
            // Level 2 gives 0x2000. Antialias level 2, shadow level 3 and shading method 1
            // together give 0x233220 and library 3.
            out.flags |= 0x1000u * std::uint32_t(s.shadowMapResolutionLv);
            out.shadows = true;
        }
        if (s.shadingMethod == 1)
            out.flags |= 0x200000;
        // Tests only for a positive level, so a level of 6 still sets these bits although it
        // stored no level above.
        if (s.perspectiveViewAntialiasLv > 0)
            out.flags |= 0x30000;
        // Either shadows or shading method 1 is enough for library 3; it must follow the shadow
        // test, which sets the flag used here.
        out.library = out.shadows || s.shadingMethod == 1 ? 3 : 2;
    }
    out.shadowInvisibleParts = s.shadowInvisibleParts;
    out.shadowFactor = s.shadowFactor;
    out.dragShadow = s.dragShadow;
    return out;
}

AppSettings::GraphicsInitFlags AppSettings::GetGraphicsInitFlags(int context)
{
    // Reads the key again first, so a value changed there since the start is honoured; this also
    // updates the members of this object.
    LoadEnvironment();
    return DeriveGraphicsInitFlags(*this, context);
}

QString AppSettings::GetGraphicLibraryName()
{
    // The context only affects the flag bits, never the library number, so 0 serves here. The
    // derivation yields 1, 2 or 3, and the default branch just completes the switch.
    switch (GetGraphicsInitFlags(0).library) {
    case 1: return QStringLiteral("OpenGL");
    case 2: return QStringLiteral("DirectX");
    case 3: return QStringLiteral("DirectX9c");
    default: return {};
    }
}

