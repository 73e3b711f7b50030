// The property dialog of one zone (template 1643), also opened by the zone
// input mode for a new zone, and of one rectangular zone (1642, also its
// width and depth): line style and colour, fill style and colour,
// the level (zone, area, space), the name (at most 100 characters) and the
// capacity (0 to 999999 persons). It holds plain values, filled from a zone
// attribute record and written back into one with every change flag set.
#pragma once

#include "elements/shell/PenFillPickers.h"
#include "elements/shell/RectSizeFields.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <cstdint>

class CLineStyleCB;
class skZoneAttr;

// The values and controls of the zone dialogs, single and multi.
class skZoneDialogValues
{
public:
    static constexpr unsigned IDC_CAPACITY = 1021;
    static constexpr unsigned IDC_LINE_STYLE = 1069;
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_LEVEL_ZONE = 1654;
    static constexpr unsigned IDC_NAME = 1658;
    static constexpr int kMaxNameLength = 100;
    static constexpr int kMaxCapacity = 999999;

    void SetAttr(const skZoneAttr& attr);

    int m_lineStyle = 0;
    int m_lineWidth = 0;
    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    int m_level = 0;
    QString m_name;
    int m_capacity = 0;

protected:
    // Which values GetAttr writes (with their flags set).
    struct Changes
    {
        bool lineStyle = true, lineColor = true, hatchStyle = true, hatchColor = true, level = true, name = true,
             capacity = true;
    };
    void WriteAttr(skZoneAttr& attr, const Changes& changes) const;
    // The pickers installed and the combos filled.
    void InstallControls(CDialog& dialog);
    void ExchangeValues(CDataExchange* pDX);

    PenFillPickers m_pickers;
    CLineStyleCB* m_lineStyleCombo = nullptr;
};

class skSingleZoneChangeDialog : public CDialog, public skZoneDialogValues
{
public:
    static constexpr unsigned IDD = 1643;
    static constexpr unsigned IDC_FACE_LABEL = 1672;

    explicit skSingleZoneChangeDialog(QWidget* parent = nullptr);

    // Every value with its change flag set; the hatch width flag cleared.
    void GetAttr(skZoneAttr& attr) const { WriteAttr(attr, Changes{}); }

protected:
    skSingleZoneChangeDialog(unsigned templateId, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The face colour shows only with a fill.
    void ShowFaceColor();
};

class skSingleZoneRectChangeDialog : public WithRectSize<skSingleZoneChangeDialog>
{
public:
    static constexpr unsigned IDD = 1642;
    explicit skSingleZoneRectChangeDialog(QWidget* parent = nullptr) : WithRectSize(IDD, parent) {}
};
