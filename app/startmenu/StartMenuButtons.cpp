/*
 * Builds the start menu's button records and lets a text file change them. The file's lines are
 * matched to the records by position, not by name, so the order in which DefaultButtons adds them
 * is part of the file's format. Control numbers and built-in pictures cannot be changed from the
 * file.
 */
#include "app/startmenu/StartMenuButtons.h"

#include "app/folders/DataTextFile.h"

#include <QStringList>

namespace StartMenu {

std::vector<StartMenuButton> DefaultButtons(bool newsMenu)
{
    const int width = newsMenu ? 284 : 250;
    const int height = newsMenu ? 45 : 46;
    const int ys[5] = {newsMenu ? 58 : 56, newsMenu ? 106 : 107, newsMenu ? 154 : 158, newsMenu ? 202 : 209,
                       newsMenu ? 250 : 260};
    // The first six records have the same order in both menus, so a given line of the file reaches
    // the same button in either.
    std::vector<StartMenuButton> buttons{
        {"ASSIST", 1, "A", 25, ys[0], width, height, kAssist, {781, 782, 783}},
        {"WIZARD", 1, "B", 25, ys[1], width, height, kWizard, {784, 785, 786}},
        {"SAMPLE", 1, "C", 25, ys[2], width, height, kSample, {787, 788, 789}},
        {"OPEN", 1, "D", 25, ys[3], width, height, kOpen, {790, 791, 792}},
        {"NEW", 1, "E", 25, ys[4], width, height, kNew, {793, 794, 795}},
    };
    if (!newsMenu) {
        buttons.push_back({"CLOSE", 1, "close", 231, 333, 60, 24, kClose, {796, 797, 798}});
        return buttons;
    }
    buttons.push_back({"CLOSE", 1, "close", 448, 477, 60, 23, kClose, {796, 797, 798}});
    // The user-service button's built-in pictures are normal 896, pressed 898, hover 897.
    buttons.push_back({"USER", 1, "user", 333, 202, 180, 93, kUser, {896, 898, 897}});
    buttons.push_back({"RSS", 1, "", 32, 340, 475, 108, kNews, {0, 0, 0}});
    return buttons;
}

void ReadMenuFile(const QString& path, std::vector<StartMenuButton>& buttons)
{
    const std::optional<QString> text = ReadDataTextFile(path, TextDetection::Content);
    if (!text)
        return;
    std::size_t record = 0;
    for (QString line : text->split(QLatin1Char('\n'))) {
        // Without this, a blank line ending in CR LF would not be empty and would use up a record.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (record >= buttons.size())
            break;
        StartMenuButton& b = buttons[record++];
        const QStringList fields = line.split(QLatin1Char('\t'));
        int* numbers[] = {&b.x, &b.y, &b.width, &b.height};
        // The limit of seven fields keeps i - 3 within the four numbers: field 3 is x and field 6
        // is height. A line with only a name and 0 clears the shown flag and leaves the position
        // alone.
        for (qsizetype i = 0; i < fields.size() && i < 7; ++i) {
            const QString field = fields[i].trimmed();
            if (i == 0)
                b.name = field;
            else if (i == 1)
                b.shown = field.toInt();
            else if (i == 2)
                b.picture = field;
            else
                *numbers[i - 3] = field.toInt();
        }
    }
}

} // namespace StartMenu
