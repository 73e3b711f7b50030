// The property dialogs of wires: one wire (template 1619) and several wires
// (1618). Both show the pen, the routing as two radio buttons ("直線" straight,
// "カギ線" cranked) and the corner rounding, which only a cranked wire uses;
// the several-wire dialog adds the change boxes and lists no empty line.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/polyline/skPenDialogValues.h"

#include "core/controlpoint/WireLink.h"

class skWire;

class skWireDialogValues : public skPenDialogValues
{
public:
    static constexpr unsigned IDC_STRAIGHT = 1611;
    static constexpr unsigned IDC_CRANKED = 1612;
    static constexpr unsigned IDC_ROUNDING = 1323;
    static constexpr unsigned IDC_ROUNDING_LABEL = 1673;
    static constexpr unsigned IDC_ROUNDING_UNIT = 1674;

    // The pen, the routing and (for a routed wire) the rounding.
    void SetWire(const skWire& wire);
    skWireChange Change(bool pen, bool color, bool routing, bool rounding) const;

    int m_straight = 1;
    int m_cranked = 0;
    double m_rounding = 0.0;

protected:
    void ExchangeWire(CDataExchange* pDX);
    // The rounding is for cranked wires only.
    void EnableRounding(CDialog& dialog);
};

class skSingleWireChangeDialog : public CDialog, public skWireDialogValues
{
public:
    static constexpr unsigned IDD = 1619;
    explicit skSingleWireChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override { ExchangeWire(pDX); }
};

class skMultiWireChangeDialog : public skMultiChangeDialog, public skWireDialogValues
{
public:
    static constexpr unsigned IDD = 1618;
    static constexpr unsigned IDC_CHANGE_LINE_STYLE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_ROUNDING = 1081;
    static constexpr unsigned IDC_CHANGE_ROUTING = 1082;

    explicit skMultiWireChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeLineStyle = 0;
    int m_changeLineColor = 0;
    int m_changeRouting = 0;
    int m_changeRounding = 0;

    skWireChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
