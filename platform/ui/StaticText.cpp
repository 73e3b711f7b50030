#include "platform/ui/StaticText.h"

#include "platform/ui/ControlFactory.h"

#include <QLabel>

namespace platform::ui {

namespace {

using resource::ControlKind;

constexpr unsigned SS_NOPREFIX = 0x80;

bool marksAccessKey(const QLabel* label)
{
    const ControlKind kind = controlKind(label);
    const bool text = kind == ControlKind::LText || kind == ControlKind::CText || kind == ControlKind::RText;
    return text && !(controlStyle(label) & SS_NOPREFIX);
}

}  // namespace

void attachStaticBuddy(QLabel* label, QWidget* buddy)
{
    if (!marksAccessKey(label))
        return;
    const QString text = label->text();
    label->setBuddy(buddy);
    setStaticText(label, text);
}

void setStaticText(QLabel* label, const QString& text)
{
    // A label with a buddy draws the letter after "&" underlined and grabs Alt+letter itself; one
    // without a buddy has no key to offer, so only the marks go.
    label->setText(marksAccessKey(label) && !label->buddy() ? stripMnemonic(text) : text);
}

}  // namespace platform::ui
