/*
 * Runs the pages of a step-by-step wizard, each a modal dialog whose result code tells the caller
 * to go back, go on or stop. The values live in public members: set before a page opens, sent to
 * the controls when it starts, and read back through DoDataExchange when next is clicked. The
 * shape page and the size page each turn a shape and an orientation into a picture number through
 * their own table, then hand it to ShowPicture. Shape and orientation are plain indices, and a
 * value out of range counts as 0.
 */
#include "app/startmenu/skWizardPages.h"

#include "uikit/bars/PictureFile.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Strings.h"

#include <QLabel>
#include <QPixmap>

namespace {

// The unit label ("mm", without a number of its own) to the right of an edit on its row.
QLabel* UnitBeside(CDialog& dialog, const QWidget* edit)
{
    // The match is by position alone. Only direct children are searched, because their geometry is
    // in the same coordinates as the edit's. With an edit at left 100, top 20 and 50 by 20 in
    // size, right() is 149 and bottom() is 39, so a label fits when it starts at 149 or later and
    // its centre lies between 20 and 39. The first fit in child order is taken, not the nearest.
    if (!edit)
        return nullptr;
    const QRect field = edit->geometry();
    for (QLabel* label : dialog.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect place = label->geometry();
        if (place.left() >= field.right() && place.center().y() >= field.top() && place.center().y() <= field.bottom())
            return label;
    }
    return nullptr;
}

void ShowPicture(CDialog& dialog, unsigned bitmap)
{
    auto* picture = dialog.GetDlgItemAs<QLabel>(WizardPage::kPicture);
    if (!picture)
        return;
    const QImage image = LoadResourceBitmap(bitmap);
    picture->setAlignment(Qt::AlignCenter);
    // An image that could not be loaded gives an empty pixmap, which clears the previous picture
    // instead of leaving one that no longer matches the choice.
    picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

int Clamped(int value, int count)
{
    // An index out of range becomes 0, not the nearest end: Clamped(7, 5) and Clamped(-1, 5) are
    // both 0.
    return value >= 0 && value < count ? value : 0;
}

} // namespace

skWizardPage::skWizardPage(unsigned templateId, QWidget* parent) : CDialog(templateId, parent)
{
    // Back closes without UpdateData, so edits made on the page since it opened are not read into
    // the members.
    MapNotify(WizardPage::kBack, platform::ui::Notify::Clicked, [this] { EndDialog(WizardPage::kBack); });
    MapNotify(WizardPage::kNext, platform::ui::Notify::Clicked, [this] {
        // A failed exchange or range check makes UpdateData return false, and the page then stays
        // open for a correction.
        if (UpdateData(true))
            EndDialog(WizardPage::kNext);
    });
}

// --- page 2: shape and orientation ---

skWizardDialog2::skWizardDialog2(QWidget* parent) : skWizardShapePage(parent)
{
    // Both button groups call the same update, because the picture depends on shape and
    // orientation together.
    for (unsigned id : kShapeControls)
        MapNotify(id, platform::ui::Notify::Clicked, [this] { UpdateShapeControls(); });
    for (unsigned id : kOrientationControls)
        MapNotify(id, platform::ui::Notify::Clicked, [this] { UpdateShapeControls(); });
}

unsigned skWizardDialog2::PictureOf(int shape, int orientation)
{
    // Rows are shapes and columns are orientations, in the order of kShapeControls and
    // kOrientationControls. PictureOf(1, 2) is 216; PictureOf(9, 2) falls back to row 0 and gives
    // 213, as that row does for each orientation.
    static constexpr unsigned pictures[5][4] = {
        {213, 213, 213, 213}, {215, 219, 216, 218}, {220, 222, 223, 221}, {209, 225, 226, 224}, {227, 229, 230, 228},
    };
    return pictures[Clamped(shape, 5)][Clamped(orientation, 4)];
}

void skWizardDialog2::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, kShapeControls[0], m_shape);
    DDX_Radio(pDX, kOrientationControls[0], m_orientation);
    // Clamping after the exchange keeps both members usable as indices even when a group has no
    // button checked.
    m_shape = Clamped(m_shape, 5);
    m_orientation = Clamped(m_orientation, 4);
}

bool skWizardDialog2::OnInitDialog()
{
    // The base call sends the members to the radio buttons, so they must be in range before it.
    // UpdateShapeControls reads the buttons back and therefore has to come after it.
    m_shape = Clamped(m_shape, 5);
    m_orientation = Clamped(m_orientation, 4);
    CDialog::OnInitDialog();
    UpdateShapeControls();
    return true;
}

void skWizardDialog2::UpdateShapeControls()
{
    // The state comes from the buttons, not from m_shape and m_orientation, which are not changed
    // here. A group without a checked button counts as index 0. With the third shape and the
    // second orientation checked, the picture is PictureOf(2, 1), which is 222.
    int shape = 0, orientation = 0;
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(kShapeControls[i]))
            shape = i;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kOrientationControls[i]))
            orientation = i;
    ShowPicture(*this, PictureOf(shape, orientation));
    const bool turned = shape != StartWizardAnswers::Rectangle;
    if (QWidget* group = GetDlgItem(kOrientationGroup))
        group->setEnabled(turned);
    for (unsigned id : kOrientationControls)
        if (QWidget* button = GetDlgItem(id))
            button->setEnabled(turned);
}

// --- page 3: sizes ---

std::array<double, 6> skWizardDialog3::DefaultSizes(int shape)
{
    // The values stand in the order of the page's edits, whose meaning depends on the shape. For
    // LShape the third value is D1, not W3: W1 8000, W2 7000, D1 8000, D2 7000. An unknown shape
    // gets the two sizes of the default case.
    switch (shape) {
    case StartWizardAnswers::UShape: return {5000, 5000, 5000, 10000, 4000, 3000};
    case StartWizardAnswers::DShape: return {5000, 5000, 5000, 7000, 4000, 4000};
    case StartWizardAnswers::LShape: return {8000, 7000, 8000, 7000, 0, 0};
    case StartWizardAnswers::TShape: return {5000, 5000, 5000, 7000, 3000, 4000};
    default: return {15000, 10000, 0, 0, 0, 0};
    }
}

unsigned skWizardDialog3::PictureOf(int shape, int orientation)
{
    static constexpr unsigned pictures[5][4] = {
        {253, 253, 253, 253}, {252, 250, 251, 249}, {244, 242, 243, 257}, {248, 246, 247, 245}, {241, 255, 256, 254},
    };
    return pictures[Clamped(shape, 5)][Clamped(orientation, 4)];
}

void skWizardDialog3::DoDataExchange(CDataExchange* pDX)
{
    // The edits must have consecutive numbers, 1054 to 1059, in the order of m_sizes. The edits
    // hidden for a shape take part in the exchange too.
    for (unsigned i = 0; i < 6; ++i)
        DDX_Text(pDX, kFirstEdit + i, m_sizes[i]);
    DDX_Check(pDX, kInnerCheck, m_inner);
}

bool skWizardDialog3::OnInitDialog()
{
    CDialog::OnInitDialog();
    static const QStringList six{"W1:", "W2:", "W3:", "D1:", "D2:", "D3:"};
    QStringList labels;
    // The number of labels decides how many rows are visible. LShape has four, so rows 0 to 3 are
    // shown and rows 4 and 5 lose their label, edit and unit.
    switch (m_shape) {
    case StartWizardAnswers::Rectangle: labels = {"W:", "D:"}; break;
    case StartWizardAnswers::LShape: labels = {"W1:", "W2:", "D1:", "D2:"}; break;
    default: labels = six; break;
    }
    for (unsigned i = 0; i < 6; ++i) {
        const bool shown = i < unsigned(labels.size());
        if (shown)
            SetDlgItemText(kFirstLabel + i, labels[int(i)]);
        for (unsigned id : {kFirstLabel + i, kFirstEdit + i})
            if (QWidget* control = GetDlgItem(id))
                control->setVisible(shown);
        if (QLabel* unit = UnitBeside(*this, GetDlgItem(kFirstEdit + i)))
            unit->setVisible(shown);
    }
    ShowPicture(*this, PictureOf(m_shape, m_orientation));
    return true;
}

// --- page 35: environment ---

void skWizardDialog35::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kCeilingEdit, m_ceilingHeight);
    // Each range check follows the exchange of its own value, so it tests what was just read. A
    // height of 5 fails here and keeps the page open.
    DDV_MinMaxDouble(pDX, m_ceilingHeight, 10.0, 100000.0);
    DDX_Text(pDX, kGridEdit, m_gridWidth);
    DDV_MinMaxDouble(pDX, m_gridWidth, 10.0, 100000.0);
}

// --- page 4: confirmation ---

bool skWizardDialog4::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kText, platform::ui::LoadString(kTextString));
    return true;
}
