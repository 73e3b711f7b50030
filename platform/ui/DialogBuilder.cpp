/*
 * Creates a template's controls on a host widget and then links them to each other. buildDialog
 * first creates and places the controls one by one, undoing everything if one cannot be made.
 * Separate passes then set up radio groups, label access keys, spin buddies and tab order. Those
 * passes take their meaning from neighbouring entries, so layout.controls must keep the template's
 * order and be complete before they run.
 */
#include "platform/ui/DialogBuilder.h"

#include "platform/ui/ControlFactory.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/StaticText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

using resource::ControlKind;
namespace st = resource::style;

// Template values are bounded so that a broken template cannot ask for absurd windows.
constexpr int kMaxDialogUnits = 8192;

// For positions, which may be negative: -9000 becomes -8192.
int bounded(int v)
{
    return std::clamp(v, -kMaxDialogUnits, kMaxDialogUnits);
}

// For extents, where a negative value becomes 0.
int boundedSize(int v)
{
    return std::clamp(v, 0, kMaxDialogUnits);
}

bool isLabel(ControlKind k)
{
    return k == ControlKind::LText || k == ControlKind::CText || k == ControlKind::RText;
}

// Decides by the template kind, not the widget's focus policy, so a Custom control counts as
// focusable.
bool takesFocus(const BuiltControl& c)
{
    return !isLabel(c.kind) && c.kind != ControlKind::GroupBox && c.kind != ControlKind::Picture;
}

void groupRadios(const DialogLayout& layout, QWidget* host)
{
    QButtonGroup* group = nullptr;
    for (const BuiltControl& c : layout.controls) {
        // Both a Group flag and any control of another kind end the current group. Radio A, radio
        // B, a check box, radio C gives the groups {A, B} and {C}.
        if (c.kind != ControlKind::AutoRadioButton || (c.style & st::Group))
            group = nullptr;
        if (c.kind != ControlKind::AutoRadioButton)
            continue;
        if (!group) {
            group = new QButtonGroup(host);
            group->setExclusive(true);
        }
        // The unchecked cast relies on createControl making a QAbstractButton for each
        // AutoRadioButton.
        group->addButton(static_cast<QAbstractButton*>(c.widget));
    }
}

// A static's access key moves the focus to the next control that can take it, whether its text
// comes from the template or is set later.
void attachLabelBuddies(const DialogLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout.controls[i].widget);
        if (!label || !isLabel(layout.controls[i].kind))
            continue;
        QWidget* buddy = nullptr;
        // Other labels, group boxes and pictures are passed over, so two labels in a row before an
        // edit field both lead to that field. The buddy stays null when nothing follows.
        for (size_t j = i + 1; j < layout.controls.size() && !buddy; ++j)
            if (takesFocus(layout.controls[j]))
                buddy = layout.controls[j].widget;
        attachStaticBuddy(label, buddy);
    }
}

void attachSpinBuddies(const DialogLayout& layout)
{
    // Starts at 1 because the buddy is the control just before the spin button, and the first
    // control has none.
    for (size_t i = 1; i < layout.controls.size(); ++i)
        if (auto* spin = qobject_cast<SpinButton*>(layout.controls[i].widget))
            if (layout.controls[i].style & SpinButton::AutoBuddy)
                spin->SetBuddy(layout.controls[i - 1].widget);
}

void setTabOrder(const DialogLayout& layout)
{
    QWidget* previous = nullptr;
    for (const BuiltControl& c : layout.controls) {
        if (!takesFocus(c))
            continue;
        // Without a tab stop the control is skipped by Tab but can still be clicked into. A widget
        // that refuses focus altogether is left that way.
        if (!(c.style & st::TabStop) && c.widget->focusPolicy() != Qt::NoFocus)
            c.widget->setFocusPolicy(Qt::ClickFocus);
        if (previous)
            QWidget::setTabOrder(previous, c.widget);
        previous = c.widget;
    }
}

void place(const BuiltControl& built, const resource::DialogControl& c, const DialogBaseUnits& units)
{
    QRect r = units.toPixels(bounded(c.x), bounded(c.y), boundedSize(c.cx), boundedSize(c.cy));
    if (auto* combo = qobject_cast<QComboBox*>(built.widget)) {
        // A combo box's template height includes its drop-down list.
        const int editHeight = combo->sizeHint().height();
        const int itemHeight = std::max(1, combo->fontMetrics().height());
        // The list gets what remains below the edit part: 120 pixels with an edit height of 24 and
        // rows of 16 shows (120 - 24) / 16 = 6 rows. A template height smaller than the edit part
        // still leaves one row.
        combo->setMaxVisibleItems(std::max(1, (r.height() - editHeight) / itemHeight));
        r.setHeight(editHeight);
    }
    built.widget->setGeometry(r);
    // Sent behind its siblings so that it does not cover controls it frames that were created
    // earlier.
    if (built.kind == ControlKind::GroupBox)
        built.widget->lower();
}

}  // namespace

bool buildDialog(const resource::DialogTemplate& dialogTemplate, QWidget* host, DialogLayout& layout,
                 QString* error, const ResourceSource* module)
{
    // Discards the previous contents without deleting their widgets, which remain children of
    // their host.
    layout = DialogLayout{};
    layout.font = dialogFont(dialogTemplate.fontName, std::clamp(dialogTemplate.pointSize, 1, 72));
    layout.units = dialogBaseUnits(layout.font);
    layout.size = QSize(layout.units.toPixelsX(boundedSize(dialogTemplate.cx)),
                        layout.units.toPixelsY(boundedSize(dialogTemplate.cy)));
    // Set before any control is created, so they inherit the font and the combo box size hints in
    // place() are measured with it.
    host->setFont(layout.font);

    for (const resource::DialogControl& c : dialogTemplate.controls) {
        QWidget* widget = createControl(c, host, module);
        if (!widget) {
            if (error)
                *error = QStringLiteral("dialog %1: control %2 has the unregistered class \"%3\"")
                             .arg(dialogTemplate.id)
                             .arg(c.id)
                             .arg(c.className);
            // Deletes the controls made so far and clears the list, so the caller holds no
            // dangling pointers. The host keeps the new font.
            for (const BuiltControl& built : layout.controls)
                delete built.widget;
            layout.controls.clear();
            return false;
        }
        layout.controls.push_back({c.id, widget, c.style, c.kind});
        place(layout.controls.back(), c, layout.units);
    }
    groupRadios(layout, host);
    attachLabelBuddies(layout);
    attachSpinBuddies(layout);
    setTabOrder(layout);
    return true;
}

}  // namespace platform::ui
