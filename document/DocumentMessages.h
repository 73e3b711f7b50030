// The document's messages: texts by string number with "%s" filled in, shown
// through the document host. The last message is kept, so that a caller that
// ran without a host (or a test) can tell what was said.
#pragma once

#include <QString>

#include <exception>

namespace DocumentMessages {

enum Id : unsigned {
    CannotCreateFile = 36359,   // "ファイル '%s' を作成することができません。"
    FileInUseReadOnly = 36365,  // "ファイル '%s' は使用中です。\n読み取り専用で開きます。"
    FileOpenOrReadOnly = 36368, // "ファイル '%s' はすでに開かれているか、..."
    DefaultFontFace = 37102,    // "ＭＳ Ｐゴシック"
    ReadOnlySuffix = 38208,     // " [読み取り専用]"
    SaveFailed = 38367,         // "ファイルの保存に失敗しました。"
    LoadFailed = 38388,         // "ファイルの読み込みに失敗しました。"
    FrameFileFailed = 38391,    // "図面枠ファイルの作成に失敗しました"
    NotFrameFile = 38420,       // "このファイルは図面枠ファイルではありません"
    NewerVersion = 38483,       // "現在使用中のプログラムより、新しいバージョンのプログラムで..."

    // The document's own texts (placeholders %1): what a load left out, what a save could not
    // keep, and why writing failed.
    LayoutImageCutShort = 46000,
    NotKeptInFormat = 46001,
    IslandPatternsAndContents = 46002,
    IslandPatterns = 46003,
    StorageContents = 46004,
    NoDocumentStorage = 46005,
    StorageContentsDamaged = 46006,
    ViewPointsDamaged = 46007,
    LightsDamaged = 46008,
    PaperCutShort = 46009,
    ColourTableDamaged = 46010,
    DrawingObjectsMissing = 46011,
    ObjectsLeftOut = 46012,
    IslandPatternsLeftEmpty = 46013,
    FrameUnreadable = 46014,
    TracksListedAnew = 46015,
    SettingsCutShort = 46016,
    NoDocumentStream = 46017,
    DisplayCategoriesCutShort = 46018,
    TracksNotKept = 46019,
    CouldNotRead = 46020,
    PartsWithoutMaster = 46021,
    PatternsKeptAsGroups = 46022,
    UnknownClass = 46023,
    ObjectsOutOfPlan = 46024,
    MailNotStarted = 46025,
    LayoutNotWritten = 46026,
    PaperSettingsOutOfRange = 46027,
    SettingsOutOfRange = 46028,
    // What an old layout was being read at, for CouldNotRead.
    ReadingLayers = 46030,
    ReadingViewPoints = 46031,
    ReadingLights = 46032,
    ReadingScalePaperSettings = 46033,
    ReadingFileProperties = 46034,
    ReadingColourTable = 46035,
    ReadingDrawingObjects = 46036,
    ReadingPartMasters = 46037,
    ReadingIslandPatternMasters = 46038,
    ReadingDisplaySwitches = 46039,
    ReadingDoorMasters = 46040,
    ReadingDrawingFrame = 46041,
    ReadingLineSettings = 46042,
    ReadingUnderlay = 46043,
    // A failed writing that is not the file's (the file's reasons are platform::paths').
    ReasonArchive = 46054,
};

// The string's text with "%s" replaced by the argument.
QString Text(unsigned id, const QString& argument = {});
// Shows the text of a string with the exclamation icon.
void Report(unsigned id, const QString& argument = {});
// Shows a text of the program's own (with the exclamation icon).
void ReportText(const QString& text);
// "ファイル '%s' を作成することができません。" for path, with the reason the system gave below it.
void ReportCannotCreate(const QString& path, const QString& reason);
// Shows a string's text without an icon.
void Inform(unsigned id, const QString& argument = {});

// Why writing failed, in the program's language, from what was thrown: a file's failure in the
// words of platform::paths::FileErrorReason.
QString FailureReason(const std::exception& error);

// The text of the last message shown; empty when none since the last Clear.
QString Last();
void Clear();

} // namespace DocumentMessages
