// The property dialogs of guide lines: one line (template 163: pen, start and
// end marks with their sizes, the caption given by the opener), one
// rectangular line (1582: pen, width and depth) and several lines (164: each
// value with a change box, the list without "なし").
#pragma once

#include "elements/shell/RectSizeFields.h"
#include "elements/shell/skMultiChangeDialog.h"
#include "elements/polyline/skPenDialogValues.h"

#include <QString>

// A dialog with the pen and its preview, which follows the style and the colour.
class skPenLineDialog : public CDialog, public skPenDialogValues
{
protected:
    skPenLineDialog(unsigned templateId, QWidget* parent) : CDialog(templateId, parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override { ExchangePen(pDX); }
};

class skSinglePenRectChangeDialog : public WithRectSize<skPenLineDialog>
{
public:
    static constexpr unsigned IDD = 1582;
    explicit skSinglePenRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};

class skSinglePenChangeDialog : public skPenLineDialog, public skPenEndValues
{
public:
    static constexpr unsigned IDD = 163;
    static constexpr unsigned IDC_END_SIZE = 1637;

    explicit skSinglePenChangeDialog(QWidget* parent = nullptr) : skPenLineDialog(IDD, parent) {}

    QString m_title;
    // The change with every flag set.
    skLineChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class skMultiPenChangeDialog : public skMultiChangeDialog, public skPenDialogValues, public skPenEndValues
{
public:
    static constexpr unsigned IDD = 164;
    static constexpr unsigned IDC_END_SIZE = 1101;
    static constexpr unsigned IDC_CHANGE_LINE_STYLE = 1079;
    static constexpr unsigned IDC_CHANGE_LINE_COLOR = 1080;
    static constexpr unsigned IDC_CHANGE_START_STYLE = 1081;
    static constexpr unsigned IDC_CHANGE_START_SIZE = 1637;
    static constexpr unsigned IDC_CHANGE_END_STYLE = 1636;
    static constexpr unsigned IDC_CHANGE_END_SIZE = 1638;

    explicit skMultiPenChangeDialog(QWidget* parent = nullptr) : skMultiChangeDialog(IDD, parent) {}

    QString m_title;
    int m_changeLineStyle = 0;
    int m_changeLineColor = 0;
    int m_changeStartStyle = 0;
    int m_changeStartSize = 0;
    int m_changeEndStyle = 0;
    int m_changeEndSize = 0;

    // The change with the ticked flags.
    skLineChange Change() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
