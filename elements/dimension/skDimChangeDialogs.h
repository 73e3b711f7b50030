// The property dialogs of dimensions: one dimension (template 1597), with its
// text (1 to 100 characters) and the lock that keeps the text instead of the
// measured length, and several dimensions (1598, a change box for each value
// or group; the text itself is left out). Both show the text's font, size,
// colour and style bits, the line's dash style and colour, and the three
// sizes of the drawing: how far the extension lines run past the dimension
// line, their margin from the measured points and the text's lift. They hold
// plain values; the opener copies them in and out.
#pragma once

#include "elements/shell/skMultiChangeDialog.h"
#include "elements/dimension/skDimension.h"
#include "elements/string/skTextStyleValues.h"

#include <QString>

#include <cstdint>

class CColorPicker;

class skDimDialogValues : public skTextStyleValues
{
public:
    static constexpr unsigned IDC_TEXT = 1004;
    static constexpr unsigned IDC_LINE_TYPE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = 1070;
    static constexpr unsigned IDC_LOCK = 1146;
    static constexpr unsigned IDC_PUSH_SIZE = 1359;
    static constexpr unsigned IDC_DISTANCE = 1360;
    static constexpr unsigned IDC_TEXT_FLOAT = 1361;
    static constexpr int kMaxTextLength = 100;

    // The dimension's values; the text size in drawing millimetres.
    void SetDimension(const skDimension& dimension);
    // The values under their flags (the text size back in plan units); the line type changes the
    // dash style only.
    skDimensionChange Change(bool lineType, bool lineColor, bool text, bool lock, bool style, bool textColor,
                             bool font, bool size, bool pushSize, bool distance, bool lift) const;

    QString m_text;
    int m_locked = 0;
    int m_lineType = 0; // the dash style, 0 solid to 4
    std::uint32_t m_lineColor = 0;
    double m_pushSize = 0.0;
    double m_distance = 0.0;
    double m_textFloat = 0.0;

protected:
    void InstallStyleControls(CDialog& dialog);
    // Everything but the text and its lock.
    void ExchangeStyle(CDataExchange* pDX);

private:
    CColorPicker* m_lineColorPicker = nullptr;
};

class skSingleDimChangeDialog : public CDialog, public skDimDialogValues
{
public:
    static constexpr unsigned IDD = 1597;

    explicit skSingleDimChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    skDimensionChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skMultiDimChangeDialog : public skMultiChangeDialog, public skDimDialogValues
{
public:
    static constexpr unsigned IDD = 1598;
    static constexpr unsigned IDC_CHANGE_LOCK = 1059;
    static constexpr unsigned IDC_CHANGE_LINE_TYPE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_FONT = 1082;
    static constexpr unsigned IDC_CHANGE_SIZE = 1083;
    static constexpr unsigned IDC_CHANGE_TEXT_COLOR = 1084;
    static constexpr unsigned IDC_CHANGE_STYLE = 1086;
    static constexpr unsigned IDC_CHANGE_PUSH_SIZE = 1087;
    static constexpr unsigned IDC_CHANGE_DISTANCE = 1089;
    static constexpr unsigned IDC_CHANGE_LIFT = 1090;

    explicit skMultiDimChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    int m_changeLock = 0;
    int m_changeLineType = 0;
    int m_changeLineColor = 0;
    int m_changeFont = 0;
    int m_changeSize = 0;
    int m_changeTextColor = 0;
    int m_changeStyle = 0;
    int m_changePushSize = 0;
    int m_changeDistance = 0;
    int m_changeLift = 0;

    skDimensionChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
