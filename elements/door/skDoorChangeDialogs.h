// The property dialogs of doors and windows: one door (template 1558, with a
// read-only text about its catalogue entry) and several doors (287, a change
// box for each size). Width and height are 10 mm to 1000 m for one door and
// 0.1 mm to 1000 m for several, the placement height within ±1000 m.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"

#include <QString>

class skDoor;
class skDoorMaster;

// The sizes a door dialog changes, each under its flag.
struct skDoorChange
{
    bool setWidth = false;
    double width = 0.0;
    bool setHeight = false;
    double height = 0.0;
    bool setBottom = false;
    double bottom = 0.0;
};

class skDoorDialogValues
{
public:
    static constexpr unsigned IDC_WIDTH = 1040;
    static constexpr unsigned IDC_HEIGHT = 1042;
    static constexpr unsigned IDC_BOTTOM = 1043;
    static constexpr double kMaxSize = 1000000.0;

    void SetDoor(const skDoor& door);
    skDoorChange Change(bool width, bool height, bool bottom) const;

    double m_width = 0.0;
    double m_height = 0.0;
    double m_bottom = 0.0;
};

class skSingleDoorChangeDialog : public CDialog, public skDoorDialogValues
{
public:
    static constexpr unsigned IDD = 1558;
    static constexpr unsigned IDC_INFO = 1278;
    static constexpr double kMinSize = 10.0;

    explicit skSingleDoorChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    // The maker, the product name, number, product details (諸仕様) and price of a catalogue entry.
    static QString InfoText(const skDoorMaster& master, int side);

    QString m_info;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skMultiDoorChangeDialog : public skMultiChangeDialog, public skDoorDialogValues
{
public:
    static constexpr unsigned IDD = 287;
    static constexpr unsigned IDC_CHANGE_HEIGHT = 1147;
    static constexpr unsigned IDC_CHANGE_WIDTH = 1231;
    static constexpr unsigned IDC_CHANGE_BOTTOM = 1148;
    static constexpr double kMinSize = 0.1;

    explicit skMultiDoorChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeWidth = 0;
    int m_changeHeight = 0;
    int m_changeBottom = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
