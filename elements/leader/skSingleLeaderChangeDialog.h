// The property dialogs of leaders: one leader (template 1639), also opened by
// the leader input right after the points are entered, and several leaders
// (1640, a change box for each value or group). They show the text (one leader
// only: up to 202 characters, several lines), its font, size, colour and style,
// the line style (no empty line) and colour, the text's lift above the landing
// line and the start point's mark and size. They hold plain values; the opener
// copies them in and out.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/leader/skLeader.h"
#include "elements/string/skTextStyleValues.h"

#include <QString>

#include <cstdint>

class CLineEndCB;
class CLineStyleCB;
class CColorPicker;

class skLeaderDialogValues : public skTextStyleValues
{
public:
    static constexpr unsigned IDC_TEXT = 1004;
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_TEXT_FLOAT = 1633;
    static constexpr unsigned IDC_START_SHAPE = 1635;
    static constexpr unsigned IDC_START_SIZE = 1637;
    static constexpr int kMaxTextLength = 202;
    // The start point's marks: ids 0 to 6, listed by their names "1" to "7".
    static constexpr int kStartShapes = 7;

    // The leader's values; the text size in drawing millimetres.
    void SetLeader(const skLeader& leader);
    // The values under their flags: the pen (style and width), the line colour, the text, the
    // style bits, the text colour, the font, the size, the lift, the start mark and its size.
    skLeaderChange Change(bool pen, bool lineColor, bool text, bool style, bool textColor, bool font, bool size,
                          bool lift, bool startShape, bool startSize) const;

    QString m_text;
    // The pen: the dash style (0 solid to 4) and its width class.
    std::uint8_t m_lineStyle = 0;
    std::uint8_t m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;
    double m_textFloat = 0.0;
    std::uint8_t m_startShape = 0;
    double m_startSize = 0.0;

protected:
    void InstallStyleControls(CDialog& dialog);
    // Everything but the text.
    void ExchangeStyle(CDataExchange* pDX);

private:
    CColorPicker* m_lineColorPicker = nullptr;
    CLineStyleCB* m_lineStyleCombo = nullptr;
    CLineEndCB* m_startShapeCombo = nullptr;
};

class skSingleLeaderChangeDialog : public CDialog, public skLeaderDialogValues
{
public:
    static constexpr unsigned IDD = 1639;

    explicit skSingleLeaderChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skMultiLeaderChangeDialog : public skMultiChangeDialog, public skLeaderDialogValues
{
public:
    static constexpr unsigned IDD = 1640;
    static constexpr unsigned IDC_CHANGE_LINE_STYLE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_FONT = 1082;
    static constexpr unsigned IDC_CHANGE_SIZE = 1083;
    static constexpr unsigned IDC_CHANGE_TEXT_COLOR = 1084;
    static constexpr unsigned IDC_CHANGE_STYLE = 1086;
    static constexpr unsigned IDC_CHANGE_LIFT = 1634;
    static constexpr unsigned IDC_CHANGE_START_SHAPE = 1636;
    static constexpr unsigned IDC_CHANGE_START_SIZE = 1638;

    explicit skMultiLeaderChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeLineStyle = 0;
    int m_changeLineColor = 0;
    int m_changeFont = 0;
    int m_changeSize = 0;
    int m_changeTextColor = 0;
    int m_changeStyle = 0;
    int m_changeLift = 0;
    int m_changeStartShape = 0;
    int m_changeStartSize = 0;

    skLeaderChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
