/*
 * Brings every kind of message box call down to one MessageBoxRequest, which dispatchMessageBox
 * shows to the observer and then gives to the installed handler or to showOnScreen. The type word
 * is taken apart by buttonsOf and iconOf. showOnScreen and defaultAnswer share the button lists,
 * so both number the default button in the same way. Handler, observer and caption are global to
 * the program and stay until they are replaced.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/ModalFocus.h"
#include "platform/ui/Strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

MessageBoxHandler g_handler;
MessageBoxObserver g_observer;
QString g_caption;

struct ButtonSet {
    QMessageBox::StandardButton button;
    int answer;
};

// The order within a set matters: the default button is given as an index into this list. A kind
// not named here gets a lone OK.
std::vector<ButtonSet> buttonsOf(unsigned type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int showOnScreen(const MessageBoxRequest& request)
{
    // Made before the box and so destroyed after it: the keyboard goes back once the box is gone.
    const ModalFocus focus(request.owner);
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton, focus.Owner());
    const std::vector<ButtonSet> buttons = buttonsOf(request.type);
    // The index of the default button sits in bits 8 to 11. MB_YESNO with MB_DEFBUTTON2 is 0x104,
    // which gives 1, the No button. An index beyond the set matches no button, and the choice is
    // left to Qt.
    const size_t defaultIndex = (request.type >> 8) & 0xF;
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(buttons[i].button);
        if (i == defaultIndex)
            box.setDefaultButton(b);
    }
    box.exec();
    // Without a clicked button this is NoButton, which no set contains, so the loop finds nothing.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonSet& b : buttons)
        if (b.button == clicked)
            return b.answer;
    // Closed by Escape or the close box: the cancelling answer of the set.
    const unsigned kind = request.type & 0xF;
    if (kind == MB_YESNO)
        return IDNO;
    return kind == MB_OK ? IDOK : (kind == MB_ABORTRETRYIGNORE ? IDABORT : IDCANCEL);
}

}  // namespace

int defaultAnswer(unsigned type)
{
    const std::vector<ButtonSet> buttons = buttonsOf(type);
    const size_t index = (type >> 8) & 0xF;
    // MB_YESNOCANCEL with MB_DEFBUTTON3 is 0x203: index 2, so IDCANCEL. An index beyond the set
    // counts as the first button.
    return buttons[index < buttons.size() ? index : 0].answer;
}

int dispatchMessageBox(const MessageBoxRequest& request)
{
    if (g_observer)
        g_observer(request);
    return g_handler ? g_handler(request) : showOnScreen(request);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    // The previous handler is handed back so that the caller can reinstall it afterwards.
    return std::exchange(g_handler, std::move(handler));
}

MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer)
{
    return std::exchange(g_observer, std::move(observer));
}

void setMessageBoxCaption(const QString& caption)
{
    g_caption = caption;
}

QString messageBoxCaption()
{
    // Looked up at each call, so an application name set later still counts.
    return g_caption.isEmpty() ? QCoreApplication::applicationName() : g_caption;
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type)
{
    return dispatchMessageBox({owner, text, caption, type, 0});
}

int ShowMessageBox(QWidget* owner, unsigned textId, unsigned captionId, unsigned type)
{
    return ShowMessageBox(owner, LoadString(textId), LoadString(captionId), type);
}

}  // namespace platform::ui

int AfxMessageBox(const QString& text, unsigned type, unsigned helpId)
{
    using namespace platform::ui;
    return dispatchMessageBox({QApplication::activeWindow(), text, messageBoxCaption(), type, helpId});
}

int AfxMessageBox(unsigned textId, unsigned type, unsigned helpId)
{
    // The value ~0u stands for no help id given: text 120 then passes 120, while an explicit 0
    // stays 0.
    return AfxMessageBox(platform::ui::LoadString(textId), type, helpId == ~0u ? textId : helpId);
}
