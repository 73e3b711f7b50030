#pragma once
// Message boxes. Every box of the program goes through one handler, which shows a QMessageBox
// unless a test has installed a recorder in its place.

#include <QString>

#include <functional>

class QWidget;

namespace platform::ui {

// Box types: buttons in the low four bits, icon, default button.
enum MessageBoxType : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// Answers (also the numbers of the standard buttons in dialog templates).
enum DialogAnswer : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    unsigned type = MB_OK;
    unsigned helpId = 0;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs `handler` (an empty one restores the on-screen box) and returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// Told of every box before it shows or goes to the handler (the daily log writes them down);
// returns the previous observer.
using MessageBoxObserver = std::function<void(const MessageBoxRequest&)>;
MessageBoxObserver setMessageBoxObserver(MessageBoxObserver observer);

// The caption of boxes that name none: the application's title.
void setMessageBoxCaption(const QString& caption);
QString messageBoxCaption();

// The answer of the box's default button (as a user pressing Enter gives).
int defaultAnswer(unsigned type);

// Every box passes here: the installed handler, or the on-screen box.
int dispatchMessageBox(const MessageBoxRequest& request);

// Shows a box and returns the answer (IDOK, IDYES...).
int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type = MB_OK);
// A box whose text and caption are string numbers.
int ShowMessageBox(QWidget* owner, unsigned textId, unsigned captionId, unsigned type = MB_OK);

}  // namespace platform::ui

// The application's box: caption from setMessageBoxCaption, owner the active window.
int AfxMessageBox(const QString& text, unsigned type = platform::ui::MB_OK, unsigned helpId = 0);
// The same with the text of string `textId`; the help id defaults to the string number.
int AfxMessageBox(unsigned textId, unsigned type = platform::ui::MB_OK, unsigned helpId = ~0u);
