/*
 * Runs the two small dialogs opened from the light dialog: one exchanges a name, the other edits
 * three attenuation factors, each through an edit field and a slider that follow one another by
 * way of m_factors.
 */
#include "view3d/skViewLightSmallDialogs.h"

#include "platform/ui/DataExchange.h"

#include <QSlider>

void skViewLightNameDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_name);
}

skViewLightDialog2::skViewLightDialog2(QWidget* parent) : CDialog(IDD, parent) {}

void skViewLightDialog2::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, kEdits[i], m_factors[i]);
        DDV_MinMaxFloat(pDX, m_factors[i], 0.0f, 1.0f);
    }
}

bool skViewLightDialog2::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The sliders work in hundredths: 0.25 stands at 25, while 0.002 stands at 0. The flag keeps
    // such a truncated position from being written back over the finer typed factor.
    const auto moveSliders = [this] {
        m_syncing = true;
        for (int i = 0; i < 3; ++i)
            if (auto* slider = GetDlgItemAs<QSlider>(kSliders[i]))
                slider->setValue(int(m_factors[i] * 100.0f));
        m_syncing = false;
    };
    for (int i = 0; i < 3; ++i) {
        if (auto* slider = GetDlgItemAs<QSlider>(kSliders[i])) {
            slider->setRange(0, 100);
            slider->setTickInterval(20);
        }
        MapNotify(kSliders[i], platform::ui::Notify::Scroll, [this, i] {
            if (m_syncing)
                return;
            if (auto* slider = GetDlgItemAs<QSlider>(kSliders[i]))
                m_factors[i] = slider->value() / 100.0f;
            UpdateData(false);
        });
        MapNotify(kEdits[i], platform::ui::Notify::Change, [this, moveSliders] {
            if (UpdateData(true))
                moveSliders();
        });
    }
    // Shows the factors the caller put into m_factors before DoModal.
    moveSliders();
    return true;
}
