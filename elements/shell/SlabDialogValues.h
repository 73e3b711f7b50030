// What the property dialogs of ceilings and beams share, for one object and
// for several: the control numbers, the values (plan display, height method,
// bottom height, thickness or beam height, the 3D colour entry), the picker
// and swatch buttons and the exchange of the values; and the beam's
// match-ceiling-colour check, added to either dialog by skBeamDialog.
#pragma once

#include "elements/shell/ColorIndexButtons.h"
#include "elements/shell/PenFillPickers.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <functional>

class QComboBox;

class skSlabDialogValues
{
public:
    static constexpr unsigned IDC_LINE_COLOR = PenFillPickers::IDC_LINE_COLOR;
    static constexpr unsigned IDC_HATCH_STYLE = 1071;
    static constexpr unsigned IDC_FACE_COLOR = PenFillPickers::IDC_FACE_COLOR;
    static constexpr unsigned IDC_THICKNESS = 1015;
    static constexpr unsigned IDC_BOTTOM = 1016;
    static constexpr unsigned IDC_HEIGHT_METHOD = 1122;
    static constexpr unsigned IDC_COLOR_3D = 1133;
    static constexpr unsigned IDC_BOTTOM_UNIT = 1283;
    static constexpr double kMinThickness = 1.0;
    static constexpr double kMaxThickness = 1000000.0;

    std::uint32_t m_lineColor = 0;
    int m_hatchStyle = 0;
    std::uint32_t m_hatchColor = 0;
    int m_heightMethod = 0; // 0 automatic, 1 manual
    double m_bottom = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_color3D = 0;

protected:
    // The pickers and the 3D colour button put in place, the hatch styles listed.
    void InstallControls(CDialog& dialog, std::function<void()> colorChosen);
    void ExchangeValues(CDataExchange* pDX);

private:
    PenFillPickers m_pickers;
    ColorIndexButtons m_colors;
};

// A ceiling dialog (Slab: the single or the multi one) with the ceiling's height methods.
template <class Slab>
class skCeilingDialog : public Slab
{
protected:
    using Slab::Slab;
    void FillHeightMethods(QComboBox* combo) override;
};

// A beam dialog (Slab: the single or the multi one): the beam's height methods and the
// match-ceiling-colour check, which only an automatic beam has; an automatic beam that
// matches the ceiling has no 3D colour of its own.
template <class Slab>
class skBeamDialog : public Slab
{
public:
    static constexpr unsigned IDC_MATCH_CEILING = 1767;

    int m_followsCeiling = 1;

protected:
    using Slab::Slab;
    bool OnInitDialog() override
    {
        this->MapNotify(IDC_MATCH_CEILING, platform::ui::Notify::Clicked, [this] {
            this->UpdateData(true);
            this->UpdateHeightControls();
        });
        return Slab::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        Slab::DoDataExchange(pDX);
        DDX_Check(pDX, IDC_MATCH_CEILING, m_followsCeiling);
    }
    void FillHeightMethods(QComboBox* combo) override;
    void UpdateHeightControls() override
    {
        Slab::UpdateHeightControls();
        this->EnableItems({IDC_MATCH_CEILING}, this->m_heightMethod == 0);
        this->EnableItems({Slab::IDC_COLOR_3D}, !(this->m_heightMethod == 0 && m_followsCeiling != 0));
    }
};

// The height-method lists of the two kinds.
void FillSlabHeightMethods(QComboBox* combo, bool beam);

template <class Slab>
void skCeilingDialog<Slab>::FillHeightMethods(QComboBox* combo)
{
    FillSlabHeightMethods(combo, false);
}

template <class Slab>
void skBeamDialog<Slab>::FillHeightMethods(QComboBox* combo)
{
    FillSlabHeightMethods(combo, true);
}
