/*
 * Moves the values of the underlay's calibration dialogs between their controls and members and
 * checks the ranges. The length dialogs share one exchange in their base class and differ in the
 * template, display factor and minimum they pass to its constructor. The other dialogs carry their
 * own exchange. A caller sets the public members beforehand and reads them back afterwards.
 */
#include "planview/modes/RasterDialogs.h"

#include "platform/ui/DataExchange.h"
#include "uikit/DataExchange.h"

namespace {

constexpr double kMaxLength = 1000000.0;
constexpr double kMinFactor = 0.0001;
constexpr double kMaxFactor = 10000.0;

} // namespace

skRasterLengthDialog::skRasterLengthDialog(unsigned templateId, double factor, double minimum, QWidget* parent)
    : CDialog(templateId, parent), m_factor(factor), m_minimum(minimum)
{
}

void skRasterLengthDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextScaled(IDC_LENGTH, m_factor, pDX, m_length);
    // The limits apply to m_length itself, not to the text: with factor 1000 and minimum 10, a
    // typed 2.5 is checked as 2500, and 0.01 is the smallest entry. The check names no control, so
    // it stays right behind its exchange.
    DDV_MinMaxDouble(pDX, m_length, m_minimum, kMaxLength);
}

skRasterAdjustDialog::skRasterAdjustDialog(QWidget* parent) : skRasterLengthDialog(IDD, 1000.0, 10.0, parent) {}

skRasterAdjust2Dialog::skRasterAdjust2Dialog(QWidget* parent) : skRasterLengthDialog(IDD, 1.0, 1.0, parent)
{
    // This button also needs a length that passes the exchange; otherwise the dialog stays open.
    MapCommand(kLater, [this] {
        if (UpdateData(true))
            EndDialog(kLater);
    });
}

skRasterDistanceDialog::skRasterDistanceDialog(QWidget* parent) : skRasterLengthDialog(IDD, 1.0, 1.0, parent) {}

skRasterPositionDialog::skRasterPositionDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skRasterPositionDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 1072, m_scale);
    DDV_MinMaxDouble(pDX, m_scale, kMinFactor, kMaxFactor);
    DDX_Text(pDX, 1023, m_x);
    DDX_Text(pDX, 1024, m_y);
}

skRasterRatioDialog::skRasterRatioDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skRasterRatioDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 1023, m_x);
    DDV_MinMaxDouble(pDX, m_x, kMinFactor, kMaxFactor);
    DDX_Text(pDX, 1024, m_y);
    DDV_MinMaxDouble(pDX, m_y, kMinFactor, kMaxFactor);
}

skRasterRotateDialog::skRasterRotateDialog(QWidget* parent) : CDialog(IDD, parent) {}

void skRasterRotateDialog::DoDataExchange(CDataExchange* pDX) { DDX_Angle(m_angle, pDX); }
