/*
 * Moves offsets, counts and distances between the edits and the dialogs' fields. Derived dialogs
 * call the base exchange for the shared edits and add their own, with each range check right after
 * the edit it belongs to.
 */
#include "planview/dialogs/skOffsetDialogs.h"

#include "platform/ui/DataExchange.h"
#include "uikit/DataExchange.h"

namespace {
// Applies to each direction by itself, so a matrix can reach 9999 x 9999 = 99980001, which still
// fits a 32-bit int.
constexpr int kMaxCount = 9999;
}

// Offsets have no range check here, so zero and negative values are accepted.
void skOffsetsDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_X, m_values.dx);
    DDX_Text(pDX, IDC_Y, m_values.dy);
}

void skCopyNumberDialog::DoDataExchange(CDataExchange* pDX)
{
    skOffsetsDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COUNT, m_values.countX);
    DDV_MinMaxInt(pDX, m_values.countX, 1, kMaxCount);
}

void skCopyMatrixDialog::DoDataExchange(CDataExchange* pDX)
{
    skOffsetsDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_COUNT_X, m_values.countX);
    DDV_MinMaxInt(pDX, m_values.countX, 1, kMaxCount);
    DDX_Text(pDX, IDC_COUNT_Y, m_values.countY);
    DDV_MinMaxInt(pDX, m_values.countY, 1, kMaxCount);
}

void skParaMoveDialog::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_DISTANCE, m_distance); }

void skParaCopyDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, kMaxCount);
    skParaMoveDialog::DoDataExchange(pDX);
}

bool skMoveDirDialog::OnInitDialog()
{
    setWindowTitle(m_caption);
    return CDialog::OnInitDialog();
}

// The limits are symmetric, so a negative distance is valid.
void skMoveDirDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DISTANCE, m_distance);
    DDV_MinMaxDouble(pDX, m_distance, -kLimit, kLimit);
}

// IDD here is this class's own 1785, which hides the inherited 1557; the exchange and caption
// handling are inherited.
skIntervalCopyDialog::skIntervalCopyDialog(QWidget* parent) : skMoveDirDialog(IDD, parent) {}

void skMoveAdjustDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_TextScaled(IDC_AFTER_X, 1.0, pDX, m_values.afterX);
    DDX_TextScaled(IDC_BEFORE_X, 1.0, pDX, m_values.beforeX);
    DDX_TextScaled(IDC_AFTER_Y, 1.0, pDX, m_values.afterY);
    DDX_TextScaled(IDC_BEFORE_Y, 1.0, pDX, m_values.beforeY);
}
