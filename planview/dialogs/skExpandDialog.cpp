/*
 * Keeps a ratio and a size in step for each axis of a selection. The caller sets m_width and
 * m_height before the dialog opens, since every conversion uses them. Leaving an edit reads all
 * fields, recalculates its partner and shows everything again.
 */
#include "planview/dialogs/skExpandDialog.h"

#include "planview/modes/TransformArithmetic.h"

#include "platform/ui/ControlNotify.h"
#include "platform/ui/DataExchange.h"

using namespace TransformArithmetic;

skExpandDialog::skExpandDialog(QWidget* parent) : CDialog(IDD, parent)
{
    for (const unsigned id : {IDC_RATIO_X, IDC_RATIO_Y, IDC_SIZE_X, IDC_SIZE_Y})
        MapNotify(id, platform::ui::Notify::KillFocus, [this, id] { OnEditLeft(id); });
}

// The sizes are derived before the base call so that the first display already matches the ratios.
bool skExpandDialog::OnInitDialog()
{
    m_sizeX = SizeForRatio(m_width, m_ratioX);
    m_sizeY = SizeForRatio(m_height, m_ratioY);
    return CDialog::OnInitDialog();
}

void skExpandDialog::OnEditLeft(unsigned id)
{
    // A refused value keeps the dialog as it is (the refusal says why).
    if (!UpdateData(true))
        return;
    // One rule for both axes, working through references. An extent of 200 with ratio 1.5 gives
    // size 300; size 50 gives ratio 0.25. When no ratio can be formed, the ratio stays and the
    // size returns to 0.
    const auto follow = [](double extent, double& ratio, double& size, bool fromRatio) {
        if (fromRatio) {
            size = SizeForRatio(extent, ratio);
        } else if (const auto r = RatioForSize(extent, size)) {
            ratio = *r;
        } else {
            size = 0.0;
        }
    };
    if (id == IDC_RATIO_X || id == IDC_SIZE_X)
        follow(m_width, m_ratioX, m_sizeX, id == IDC_RATIO_X);
    else
        follow(m_height, m_ratioY, m_sizeY, id == IDC_RATIO_Y);
    UpdateData(false);
}

void skExpandDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_RATIO_X, m_ratioX);
    DDV_MinMaxDouble(pDX, m_ratioX, kMinScaleRatio, kMaxScaleRatio);
    DDX_Text(pDX, IDC_RATIO_Y, m_ratioY);
    DDV_MinMaxDouble(pDX, m_ratioY, kMinScaleRatio, kMaxScaleRatio);
    DDX_Text(pDX, IDC_SIZE_X, m_sizeX);
    DDV_MinMaxDouble(pDX, m_sizeX, 0.0, kMaxSize);
    DDX_Text(pDX, IDC_SIZE_Y, m_sizeY);
    DDV_MinMaxDouble(pDX, m_sizeY, 0.0, kMaxSize);
}
