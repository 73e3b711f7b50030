// The values that the property dialogs of floors (one floor, one rectangular
// floor, several floors) show and hand back through a floor attribute record:
// the plan display, the heights, the names with their display and label font,
// the seats and the 3D colour. A sloped floor's heights and thickness come
// from and go to the record of its slab shape.
#pragma once

#include "uikit/skFontSetting.h"

#include <QString>

#include <cstdint>

class CDataExchange;
class skFloorAttr;

class skFloorDialogValues
{
public:
    static constexpr unsigned IDC_SEATS = 1021;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = 1072;
    static constexpr unsigned IDC_NAME_DISPLAY = 1074;
    static constexpr unsigned IDC_COLOR_3D = 1133;
    static constexpr unsigned IDC_NAME1 = 1137;
    static constexpr unsigned IDC_HEIGHT = 1139;
    static constexpr unsigned IDC_NAME2 = 1336;
    static constexpr unsigned IDC_FONT_BUTTON = 1768;
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxSeats = 999999;
    static constexpr double kMinThickness = 1.0;
    static constexpr double kMaxThickness = 1000000.0;

    std::uint8_t m_lineStyle = 0; // carried through unchanged
    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    QString m_name1;
    QString m_name2;
    double m_height = 0.0;
    double m_height2 = 0.0; // sloped floors
    double m_thickness = 0.0;
    std::int32_t m_color3D = 0;
    int m_nameDisplay = 0; // 0 not shown, 1 first name, 2 second name
    LabelFont m_font;
    int m_seats = 0;
    int m_sloped = 0;

protected:
    // Which values WriteAttr writes, each with its flag set.
    struct Changes
    {
        bool lineColor = true, hatchStyle = true, hatchColor = true, name1 = true, name2 = true, height = true,
             height2 = true, thickness = true, color3D = true, nameDisplay = true, font = true, seats = true;
    };
    // withShape: a rectangle record of the slab shape sets the sloped flag and gives the heights and
    // thickness; otherwise the flag is cleared.
    void ReadAttr(const skFloorAttr& attr, bool withShape);
    // What of the record a dialog writes besides its changes: a floor's dialog the carried line
    // style, the 3D colour into both halves and the seats; a room's, which shows neither the lower
    // colour nor the seats, the line style with the plan display only and the 3D colour into the
    // upper half, the rest left as the record has it.
    enum class Scope { Floor, Room };
    // The carried line style goes in with its flag cleared, and the line width and hatch width flags
    // are cleared, so those stay as they are on the floor.
    void WriteAttr(skFloorAttr& attr, const Changes& changes, bool withShape, Scope scope) const;
    // The names (the first limited to 100 characters when asked, the second always), the name
    // display and the seats.
    void ExchangeNamesAndSeats(CDataExchange* pDX, bool limitName1);
};
