/*
 * Reads and writes the text and check state of a control by trying one Qt type after another with
 * qobject_cast; the first match decides which property is used. A widget of no listed type falls
 * back to its window title. Nothing is stored here, and a null control fails the casts, so reading
 * gives an empty text or 0 and writing does nothing.
 */
#include "platform/ui/ControlText.h"

#include "platform/ui/StaticText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::ui {

QString controlText(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(control))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(control))
        return e->toPlainText();
    // A combo that is not editable has a text only while an item is selected; index -1 gives an
    // empty string.
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->isEditable() ? c->currentText() : (c->currentIndex() >= 0 ? c->currentText() : QString());
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (auto* d = qobject_cast<const QDateTimeEdit*>(control))
        return d->text();
    return control ? control->windowTitle() : QString();
}

void setControlText(QWidget* control, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // The test sits inside the branch, so a combo that is not editable ignores the text
        // instead of passing it on to its window title.
        if (c->isEditable())
            c->setEditText(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        setStaticText(l, text);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(text);
    else if (control)
        control->setWindowTitle(text);
}

int buttonCheck(const QWidget* control)
{
    // isChecked() is also true for a partially checked box, so without this branch state 2 would
    // be read as 1.
    if (auto* box = qobject_cast<const QCheckBox*>(control); box && box->isTristate())
        return box->checkState() == Qt::PartiallyChecked ? 2 : box->checkState() == Qt::Checked ? 1 : 0;
    auto* button = qobject_cast<const QAbstractButton*>(control);
    return button && button->isChecked() ? 1 : 0;
}

void setButtonCheck(QWidget* control, int check)
{
    if (auto* box = qobject_cast<QCheckBox*>(control); box && box->isTristate()) {
        // A nonzero value other than 2 counts as checked. On a two-state button, below, 2 also
        // means checked.
        box->setCheckState(check == 2 ? Qt::PartiallyChecked : check ? Qt::Checked : Qt::Unchecked);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return;
    QButtonGroup* group = button->group();
    // Qt ignores setChecked(false) on the checked button of an exclusive group. Exclusivity is
    // lifted for that one call and then restored, which leaves the group with no button checked.
    if (!check && group && group->exclusive() && button->isChecked()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(check != 0);
}

void setTextLimit(QWidget* control, int maxChars)
{
    // setMaxLength also cuts a text that is already longer, so the limit acts on the present
    // content and not just on later typing.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setMaxLength(maxChars);
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        c->lineEdit()->setMaxLength(maxChars);
}

void selectAllText(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->selectAll();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

}  // namespace platform::ui
