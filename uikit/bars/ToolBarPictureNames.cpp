#include "uikit/bars/ToolBarPictureNames.h"

#include "platform/ui/Strings.h"

#include <cstring>
#include <iterator>

namespace {

// The combos' drop-down arrows (digits 0 to 2) have numbers of their own.
constexpr unsigned kDropDownStrings = 36416;
constexpr unsigned kFirstString = 36420;
constexpr int kDigitsPerSet = 5;
// In string-number order: append only, a set's place is its numbers.
constexpr const char* kSets[] = {
    // main tool bar
    "new", "open", "save", "print", "print_preview", "msx", "cut", "copy", "paste", "undo", "redo", "whole", "expand",
    "zoomup", "zoomdown", "view_dir", "view_around", "viewframe", "grid_sw", "show_string", "show_move", "show_work",
    "show_walk", "walk_show", "partsreal",
    // edit tool bar
    "select", "line", "polygon", "circle", "string", "dimhorz", "leader", "copy_left", "copy_right", "copy_down",
    "copy_up", "rotate_l", "rotate_r", "reverse_horz", "reverse_vert", "arrange", "arrange_pulldown", "distance",
    "continue", "walk_regist", "contents_search", "contents_search_clear",
    // the bars' separators (digit 0 main, 1 edit) and backgrounds
    "separator_data", "backimage"};

} // namespace

unsigned ToolBarPictureString(const char* base, int digit)
{
    if (digit < 0 || digit >= kDigitsPerSet)
        return 0;
    if (std::strcmp(base, "dropdown_button") == 0)
        return digit <= 2 ? kDropDownStrings + unsigned(digit) : 0;
    for (std::size_t i = 0; i < std::size(kSets); ++i)
        if (std::strcmp(kSets[i], base) == 0)
            return kFirstString + unsigned(i) * kDigitsPerSet + unsigned(digit);
    return 0;
}

QString ToolBarPictureName(const char* base, int digit)
{
    if (const unsigned id = ToolBarPictureString(base, digit)) {
        const QString name = platform::ui::LoadString(id);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("%1%2.bmp").arg(QLatin1String(base)).arg(digit);
}
