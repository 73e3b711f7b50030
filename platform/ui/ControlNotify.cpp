/*
 * Turns the signals and focus events of Qt widgets into calls of one sink, each with a control
 * number and a Notify code. connectControl takes a built control, registers it for focus, then
 * tests its type and connects the signals that fit it. Focus takes another path, through
 * eventFilter and the map m_focusIds, which watchFocus fills and the destroyed signal clears. The
 * sink is called without a check, so an empty one would throw.
 */
#include "platform/ui/ControlNotify.h"

#include "platform/ui/ColorButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpinButton.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeWidget>

namespace platform::ui {

bool NotifyRelay::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        // An object without an entry is passed over. The event is only observed: the base class
        // returns false, so it still reaches the widget.
        if (const auto it = m_focusIds.find(watched); it != m_focusIds.end())
            m_sink(it->second, in ? Notify::SetFocus : Notify::KillFocus);
    }
    return QObject::eventFilter(watched, event);
}

void NotifyRelay::watchFocus(QWidget* widget, unsigned id)
{
    m_focusIds[widget] = id;
    widget->installEventFilter(this);
    // The dying object serves only as a key. Without the erase the map would keep entries for dead
    // widgets.
    QObject::connect(widget, &QObject::destroyed, this, [this](QObject* gone) { m_focusIds.erase(gone); });
}

void NotifyRelay::connectControl(QWidget* control, unsigned id)
{
    // The relay is the context of every connection, so its deletion ends them.
    auto send = [this, id](Notify code) { return [this, id, code] { m_sink(id, code); }; };
    watchFocus(control, id);

    // The first match ends the chain, so this test stays ahead of QAbstractButton: a ColorButton
    // relays colorChosen and its clicks are not connected.
    if (auto* colour = qobject_cast<ColorButton*>(control)) {
        QObject::connect(colour, &ColorButton::colorChosen, this, send(Notify::ColorChosen));
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, this, send(Notify::Clicked));
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        // textEdited fires for typing but not for setText, so filling the edit from the program
        // sends no Change.
        QObject::connect(e, &QLineEdit::textEdited, this, send(Notify::Change));
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(e, &QPlainTextEdit::textChanged, this, send(Notify::Change));
    } else if (auto* e = qobject_cast<QTextEdit*>(control)) {
        QObject::connect(e, &QTextEdit::textChanged, this, send(Notify::Change));
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // activated follows a user's choice and not setCurrentIndex, so writing a value into the
        // combo sends no SelChange.
        QObject::connect(c, &QComboBox::activated, this, send(Notify::SelChange));
        if (auto* dropping = qobject_cast<ComboBox*>(c)) {
            QObject::connect(dropping, &ComboBox::dropDown, this, send(Notify::DropDown));
            QObject::connect(dropping, &ComboBox::closeUp, this, send(Notify::CloseUp));
        }
        // lineEdit() is null unless the combo is editable by now. The inner edit shares the
        // combo's number, so the sink sees both as one control.
        if (c->lineEdit()) {
            watchFocus(c->lineEdit(), id);
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, this, send(Notify::Change));
        }
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, this, send(Notify::SelChange));
        QObject::connect(l, &QListWidget::itemDoubleClicked, this, send(Notify::DoubleClicked));
    } else if (auto* t = qobject_cast<QTreeWidget*>(control)) {
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, this, send(Notify::SelChange));
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, this, send(Notify::DoubleClicked));
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        QObject::connect(tabs, &QTabBar::currentChanged, this, send(Notify::SelChange));
    } else if (auto* s = qobject_cast<QAbstractSlider*>(control)) {
        QObject::connect(s, &QAbstractSlider::valueChanged, this, send(Notify::Scroll));
    } else if (auto* spin = qobject_cast<SpinButton*>(control)) {
        QObject::connect(spin, &SpinButton::deltaPos, this, send(Notify::DeltaPos));
        QObject::connect(spin, &SpinButton::posChanged, this, send(Notify::Scroll));
    }
}

}  // namespace platform::ui
