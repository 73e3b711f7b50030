/*
 * Runs the save dialog and moves the movie settings between its public members and the panel's
 * controls. The first show fixes the time limit from m_endTime and fills the panel; accept() has
 * the panel read its controls back and lets the file dialog go on only when that succeeds. The
 * caller therefore sets the members before DoModal() and reads them after it returns.
 */
#include "view3d/CAviOutFileDialog.h"

#include "platform/paths/DialogFolders.h"
#include "platform/text/NumberParse.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalFocus.h"
#include "platform/ui/Strings.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

constexpr int kRateChars = 2;

// Up to 15 significant digits without trailing zeros: 5.0 is shown as 5, 12.5 as 12.5.
QString number(double value) { return QString::number(value, 'g', 15); }

// A range refusal of the exchange: the message names the range, the focus goes to the control.
[[noreturn]] void refuse(CDataExchange* pDX, double low, double high)
{
    AfxMessageBox(platform::ui::FormatString(platform::ui::IDS_PARSE_REAL_RANGE, number(low), number(high)),
                  platform::ui::MB_ICONEXCLAMATION);
    // Fail() has to leave the exchange without returning: the callers have no return of their own
    // after a refusal.
    pDX->Fail();
}

} // namespace

CAviOutPanel::CAviOutPanel(CAviOutFileDialog& owner, QWidget* parent) : CDialog(IDD, parent), m_owner(owner) {}

void CAviOutPanel::EnableUserSize()
{
    const bool user = IsDlgButtonChecked(IDC_USER_SIZE) != 0;
    for (const unsigned id : {IDC_WIDTH, IDC_HEIGHT})
        if (QWidget* edit = GetDlgItem(id))
            edit->setEnabled(user);
}

void CAviOutPanel::DoDataExchange(CDataExchange* pDX)
{
    CAviOutFileDialog& d = m_owner;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_START, number(d.m_startTime));
        SetDlgItemText(IDC_END, number(d.m_endTime));
        SetDlgItemText(IDC_RATE, d.m_frameRateText);
        if (auto* rate = GetDlgItemAs<QLineEdit>(IDC_RATE))
            rate->setMaxLength(kRateChars);
        CheckDlgButton(IDC_CURRENT_SIZE, d.m_currentSize);
        CheckDlgButton(IDC_SMALL_SIZE, d.m_smallSize);
        CheckDlgButton(IDC_LARGE_SIZE, d.m_largeSize);
        CheckDlgButton(IDC_USER_SIZE, d.m_userSize);
        SetDlgItemInt(IDC_WIDTH, d.m_width);
        SetDlgItemInt(IDC_HEIGHT, d.m_height);
        return;
    }
    // Read everything first: a refused value keeps what the dialog held before.
    const double limit = d.m_limit;
    pDX->PrepareEditCtrl(IDC_START);
    const QString startText = GetDlgItemText(IDC_START).trimmed();
    const double start = platform::text::toDouble(startText);
    // A result of 0 is accepted only when the text is exactly 0, so 0.0 is refused although it has
    // the same value.
    if ((start == 0 && startText != QStringLiteral("0")) || start < 0 || start > limit)
        refuse(pDX, 0, limit);
    pDX->PrepareEditCtrl(IDC_END);
    double end = platform::text::toDouble(GetDlgItemText(IDC_END).trimmed());
    // An end past the walk is shortened, not refused: with a limit of 12.5, an entry of 20 becomes
    // 12.5. If the start is 12.5 as well, the next test refuses the pair, because the end must lie
    // after the start.
    if (end > limit)
        end = limit;
    if (end <= 0 || end <= start)
        refuse(pDX, start, limit);
    int rate = 0;
    DDX_Text(pDX, IDC_RATE, rate);
    DDV_MinMaxInt(pDX, rate, 1, 99);
    const int user = IsDlgButtonChecked(IDC_USER_SIZE) != 0;
    // Without the user size the earlier numbers stay, and whatever the two disabled fields contain
    // cannot cause a refusal.
    int width = d.m_width, height = d.m_height;
    if (user) {
        DDX_Text(pDX, IDC_WIDTH, width);
        DDV_MinMaxInt(pDX, width, 1, 16384);
        DDX_Text(pDX, IDC_HEIGHT, height);
        DDV_MinMaxInt(pDX, height, 1, 16384);
    }
    // All checks have passed by now, so the members change together or not at all.
    d.m_startTime = start;
    d.m_endTime = end;
    d.m_frameRate = rate;
    d.m_frameRateText = GetDlgItemText(IDC_RATE);
    d.m_currentSize = IsDlgButtonChecked(IDC_CURRENT_SIZE) != 0;
    d.m_smallSize = IsDlgButtonChecked(IDC_SMALL_SIZE) != 0;
    d.m_largeSize = IsDlgButtonChecked(IDC_LARGE_SIZE) != 0;
    d.m_userSize = user;
    d.m_width = width, d.m_height = height;
}

CAviOutFileDialog::CAviOutFileDialog(const QString& fileName, QWidget* parent) : QFileDialog(parent)
{
    // Qt's own dialog is required: a native one has no widget layout into which the panel could be
    // placed.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setDefaultSuffix(QStringLiteral("avi"));
    setNameFilter(QStringLiteral("AVI (*.avi *.AVI)"));
    setDirectory(platform::paths::DialogStartFolder());
    selectFile(fileName);
    connect(this, &QFileDialog::fileSelected, this, [](const QString& path) { platform::paths::RememberDialogChoice(path); });
    m_panel = new CAviOutPanel(*this, this);
    if (m_panel->Create(this)) {
        for (const unsigned id : {CAviOutPanel::IDC_CURRENT_SIZE, CAviOutPanel::IDC_SMALL_SIZE,
                                  CAviOutPanel::IDC_LARGE_SIZE, CAviOutPanel::IDC_USER_SIZE})
            m_panel->MapNotify(id, platform::ui::Notify::Clicked, [this] { m_panel->EnableUserSize(); });
    }
    // As a plain child widget the panel sits inside the dialog instead of opening as a window of
    // its own.
    m_panel->setWindowFlags(Qt::Widget);
    // rowCount() is the first free row, so the panel goes below the existing widgets and spans all
    // columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_panel, grid->rowCount(), 0, 1, grid->columnCount());
}

void CAviOutFileDialog::showEvent(QShowEvent* event)
{
    // A negative limit marks the first show. Showing the dialog again keeps the limit and what the
    // user has entered.
    if (m_limit < 0) {
        m_limit = m_endTime;
        m_panel->UpdateData(false);
        m_panel->EnableUserSize();
        m_panel->show();
    }
    QFileDialog::showEvent(event);
}

int CAviOutFileDialog::DoModal()
{
    const platform::ui::ModalFocus focus(parentWidget());
    return exec();
}

QString CAviOutFileDialog::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

bool CAviOutFileDialog::OnFileNameOK()
{
    // Covers an accept before the first show: with the limit still at -1, any start time from 0 up
    // would lie beyond it.
    if (m_limit < 0)
        m_limit = m_endTime;
    return m_panel->UpdateData(true);
}

void CAviOutFileDialog::accept()
{
    // The panel is checked first, so a refused value stops the accept before QFileDialog tests the
    // name or asks about overwriting.
    if (OnFileNameOK())
        QFileDialog::accept();
}
