/*
 * Swaps the resource library's word for "floor" in window captions and control texts for a word
 * the caller passes in. FloorDispString fetches the application's word, and the two replace
 * functions do nothing when given an empty one or a null widget.
 */
#include "elements/floor/FloorWord.h"

#include "core/ModelServices.h"
#include "elements/floor/IFloorDocument.h"
#include "platform/ui/Strings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace {

constexpr unsigned kFloorString = 38006;

QString Replaced(QString text, const QString& word)
{
    QString floor = platform::ui::LoadString(kFloorString);
    // An empty search text would match between all the characters, so the literal stands in for a
    // missing string.
    if (floor.isEmpty())
        floor = QStringLiteral("床");
    return text.replace(floor, word);
}

} // namespace

QString FloorDispString()
{
    const auto* application = dynamic_cast<const IFloorApplication*>(ModelServices::Application());
    return application ? application->GetFloorDispString() : QString();
}

void ReplaceFloorWordInTitle(QWidget* window, const QString& word)
{
    if (window && !word.isEmpty())
        window->setWindowTitle(Replaced(window->windowTitle(), word));
}

void ReplaceFloorWordInControl(QWidget* control, const QString& word)
{
    if (!control || word.isEmpty())
        return;
    // Button types such as check boxes and radio buttons come in through QAbstractButton. Widgets
    // of other types keep their text.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Replaced(label->text(), word));
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(Replaced(button->text(), word));
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(Replaced(group->title(), word));
}
