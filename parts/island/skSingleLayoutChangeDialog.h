// The property dialog of one placed island pattern (template 1641): the
// pattern's spans in x and y, its four gaps and the plan colour of its parts
// ("自動" for none: each part keeps its own), with a list of the parts that
// make up the island, their catalogue data and areas. A span and its two gaps
// stay consistent as the user leaves an edit: the span follows a changed gap,
// the two gaps share a changed span. It holds plain values; the opener copies
// them in and out.
#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

class CColorPicker;
class skLayout;
class skPrimitiveList;

class skSingleLayoutChangeDialog : public CDialog
{
public:
    static constexpr unsigned IDD = 1641;
    static constexpr unsigned IDC_SPAN_X = 1023;
    static constexpr unsigned IDC_SPAN_Y = 1024;
    static constexpr unsigned IDC_GAP_LEFT = 1453;
    static constexpr unsigned IDC_GAP_TOP = 1454;
    static constexpr unsigned IDC_GAP_RIGHT = 1455;
    static constexpr unsigned IDC_GAP_BOTTOM = 1456;
    static constexpr unsigned IDC_COLOR = 1006;
    static constexpr unsigned IDC_PARTS = 1869;
    static constexpr int kColumns = 9;

    explicit skSingleLayoutChangeDialog(QWidget* parent = nullptr) : CDialog(IDD, parent) {}

    double m_spanX = 0.0, m_spanY = 0.0;
    double m_gapLeft = 0.0, m_gapTop = 0.0, m_gapRight = 0.0, m_gapBottom = 0.0;
    std::int32_t m_color = -1; // RGB, or -1 for none
    // The pattern whose parts the list shows, and the list that holds them.
    const skLayout* m_layout = nullptr;
    const skPrimitiveList* m_list = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillParts();
    // After the edit lost the focus: all controls read, and when its value changed, the span or
    // gaps that depend on it follow.
    void OnLeft(unsigned edit);

    CColorPicker* m_picker = nullptr;
};
