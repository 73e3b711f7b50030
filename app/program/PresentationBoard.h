// The plan handed to a sibling application: the presentation board (Mosaix) or the real-estate
// flyer (Flyleaf). The plan goes as an .mxm picture into the sibling's data folder, the 3D
// view's pictures beside it, then the sibling starts. Which sibling is installed is asked of
// the selector library Quayside, loaded by name; without it the presentation board is looked up
// in the registry and started by the program itself.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CCorbelDoc;
class QWidget;

namespace PresentationBoard {

// Target kinds as Quayside's selection reports them.
enum Kind : int { Board = 0, BoardTrial = 1, Flyer = 2, NoneInstalled = -1, Cancelled = -2 };

// What the hand-off needs of the windows; the program fills it, tests give their own.
struct Windows
{
    // Writes the plan as an .mxm file; 1 on success.
    std::function<int(const QString& path, const QString& pictureName, CCorbelDoc& document)> exportPlanMetafile;
    // The 3D window: whether it is open, opening or closing it, and its pictures into a folder.
    std::function<bool()> is3DWindowOpen;
    std::function<void()> toggle3DWindow;
    std::function<int(const QString& folder)> saveViewPointImages;
    QWidget* mainWindow = nullptr;
};
void SetWindows(Windows windows);

// Quayside's entry points; each may be missing.
struct Selector
{
    void (*setApplicationName)(const char16_t* caption) = nullptr;
    int (*selectApplication)(char16_t* path, int pathSize, char16_t* name, int nameSize, int edition) = nullptr;
    int (*runApplication)(int type, const char16_t* arguments) = nullptr;
    bool loaded = false;
};
// The library at the path, loaded on the first call and kept to the end of the process.
Selector LoadSelector(const QString& libraryPath);
// The program's own copy beside its executable.
QString SelectorLibraryPath();

// The application's two strings for the hand-off: the target's data folder and program.
struct Exchange
{
    QString dataPath;
    QString programPath;
};

// Makes the folder ready for the hand-off's files: missing folders are made; in an existing
// one only the named files (those an earlier hand-off wrote) are removed. 0 when the path is
// empty or a file cannot be removed or the folder made, with the reason in `error`.
int PrepareExportFolder(const QString& path, const QStringList& ownFiles, QString* error = nullptr);

// The plan and the 3D pictures written for the target kind (a negative kind looks the board up
// in the registry first); 1 on success. Failures are reported here, except a missing board.
int ExportForPresentationBoard(CCorbelDoc& document, int kind, const QString& planName, Exchange& exchange);

// The command: through the selector when it is loaded, else through the registry.
void OnStartPresentationBoard(CCorbelDoc& document, const Selector& selector, Exchange& exchange,
                              const QString& applicationName);

// Maps the command into the document's table.
void AddCommand();

} // namespace PresentationBoard
