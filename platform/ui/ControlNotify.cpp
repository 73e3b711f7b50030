#include "platform/ui/ControlNotify.h"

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

namespace {

class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, unsigned id, NotifySink sink) : QObject(parent), m_id(id), m_sink(std::move(sink)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_sink(m_id, Notify::SetFocus);
        else if (event->type() == QEvent::FocusOut)
            m_sink(m_id, Notify::KillFocus);
        return QObject::eventFilter(watched, event);
    }

private:
    unsigned m_id;
    NotifySink m_sink;
};

}  // namespace

void connectNotifications(QWidget* control, unsigned id, NotifySink sink)
{
    auto send = [id, sink](Notify code) { return [id, sink, code] { sink(id, code); }; };
    control->installEventFilter(new FocusWatcher(control, id, sink));

    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, control, send(Notify::Clicked));
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textEdited, control, send(Notify::Change));
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(e, &QPlainTextEdit::textChanged, control, send(Notify::Change));
    } else if (auto* e = qobject_cast<QTextEdit*>(control)) {
        QObject::connect(e, &QTextEdit::textChanged, control, send(Notify::Change));
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::activated, control, send(Notify::SelChange));
        if (auto* dropping = qobject_cast<ComboBox*>(c)) {
            QObject::connect(dropping, &ComboBox::dropDown, control, send(Notify::DropDown));
            QObject::connect(dropping, &ComboBox::closeUp, control, send(Notify::CloseUp));
        }
        if (c->lineEdit()) {
            c->lineEdit()->installEventFilter(new FocusWatcher(c->lineEdit(), id, sink));
            QObject::connect(c->lineEdit(), &QLineEdit::textEdited, control, send(Notify::Change));
        }
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, control, send(Notify::SelChange));
        QObject::connect(l, &QListWidget::itemDoubleClicked, control, send(Notify::DoubleClicked));
    } else if (auto* t = qobject_cast<QTreeWidget*>(control)) {
        QObject::connect(t, &QTreeWidget::itemSelectionChanged, control, send(Notify::SelChange));
        QObject::connect(t, &QTreeWidget::itemDoubleClicked, control, send(Notify::DoubleClicked));
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        QObject::connect(tabs, &QTabBar::currentChanged, control, send(Notify::SelChange));
    } else if (auto* s = qobject_cast<QAbstractSlider*>(control)) {
        QObject::connect(s, &QAbstractSlider::valueChanged, control, send(Notify::Scroll));
    } else if (auto* spin = qobject_cast<SpinButton*>(control)) {
        QObject::connect(spin, &SpinButton::deltaPos, control, send(Notify::DeltaPos));
        QObject::connect(spin, &SpinButton::posChanged, control, send(Notify::Scroll));
    }
}

}  // namespace platform::ui
