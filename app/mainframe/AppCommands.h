// The commands the application object answers itself: the About box, the options, New and Open, the
// continuous-input switch, and the update rule that turns the file commands off while the print
// preview shows.
#pragma once

#include <functional>

class CCmdTarget;
class CMainFrame;
class CShortCutKeyTable;
class IMainFrameApplication;

// Maps the handlers onto the application's command map. `frame` answers the main frame (null
// before it exists).
void MapApplicationCommands(CCmdTarget& target, IMainFrameApplication& app, std::function<CMainFrame*()> frame);

// The shortcut list over the table (read at its first opening), layer placeholders named from
// the layer table.
void RunShortcutList(IMainFrameApplication& app, CMainFrame* frame, CShortCutKeyTable& table);
// The About box, modal.
void RunAboutBox(IMainFrameApplication& app, CMainFrame* frame);
// Options: the options dialog over the settings (needs a document); on OK the settings take the
// values, the document its grid colour, and the views are redrawn.
void RunOptions(IMainFrameApplication& app, CMainFrame* frame);
// The graphics library command (33345): the graphics settings dialog of the edition.
void RunGraphicLibrary(IMainFrameApplication& app, CMainFrame* frame);
// パーツフォルダの整理 (33148): the parts folder dialog over the categories' folders; the palettes
// read their folders again afterwards.
void RunPartsFolderChange(CMainFrame* frame);
// Open: from the Data folder; the chosen file's folder becomes the next Data folder.
void OnFileOpen(IMainFrameApplication& app, CMainFrame* frame);
