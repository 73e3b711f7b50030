// The eleven user texts of a part as the user pages show them: the edit of
// each, and the part's attribute text it is kept in.
#pragma once

#include <QString>

#include <array>

class skPart;

namespace PartUserTexts {

struct Entry
{
    unsigned edit;
    unsigned box; // its change box on the page of several parts
    int textIndex; // into the part's attribute texts
};

// Department, section, title, person, reading, IP address, mail address,
// employee number, extension, administrator, note.
inline constexpr std::array<Entry, 11> kEntries{{{1066, 1186, 0}, {1067, 1187, 1}, {1219, 1199, 2}, {1068, 1188, 3},
                                                  {1069, 1189, 4}, {1072, 1192, 7}, {1073, 1193, 8}, {1026, 1194, 9},
                                                  {1075, 1195, 10}, {1070, 1190, 5}, {1039, 1196, 11}}};

// The part's eleven user texts in the order of kEntries.
std::array<QString, 11> Read(const skPart& part);

} // namespace PartUserTexts
