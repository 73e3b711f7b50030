// The buttons of the start menu: which ones show, their pictures and where they stand. The
// plain menu has six, the news menu eight; Menu.ini in the program folder may change any of them.
#pragma once

#include <QString>

#include <vector>

struct StartMenuButton
{
    QString name;
    int shown = 1;
    QString picture; // base name of the picture files in Bitmap\MENU
    int x = 0, y = 0, width = 0, height = 0;
    unsigned control = 0;
    // The built-in pictures (normal, pressed, hover); 0 for the news area.
    unsigned bitmaps[3] = {0, 0, 0};
};

namespace StartMenu {

// Controls and results of the start menu.
enum : unsigned {
    kAssist = 1187,
    kWizard = 1183,
    kSample = 1185,
    kOpen = 1186,
    kNew = 1184,
    kClose = 1188,
    kUser = 1812,
    kOfflineText = 1813,
    kNews = 1814,
};
constexpr int kClosedResult = 2;

std::vector<StartMenuButton> DefaultButtons(bool newsMenu);

// Reads Menu.ini over the records: one line per record in order (empty lines do not count),
// tab-separated name, shown flag, picture, x, y, width, height; a short line changes only the
// fields it has; lines past the last record are ignored. A missing file leaves the defaults.
void ReadMenuFile(const QString& path, std::vector<StartMenuButton>& buttons);

} // namespace StartMenu
