/*
 * Delivers the property window's messages, given as a string number or as ready text. Both ways
 * meet in one helper, which hands the message to the installed sink or, when none is set, to the
 * program's message box over the active window. The sink is a single static object shared by
 * showing and replacing.
 */
#include "propwin/PropMessage.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

namespace {
PropMessageSink& propMessageSink()
{
    static PropMessageSink sink;
    return sink;
}
} // namespace

namespace {
void showPropBox(int stringId, const QString& text, QMessageBox::Icon icon, const QString& caption)
{
    if (propMessageSink()) {
        propMessageSink()(stringId, text, icon, caption);
        return;
    }
    // Through the program's one message box handler, which also answers in unattended runs.
    const unsigned type = icon == QMessageBox::Critical ? platform::ui::MB_ICONSTOP
                          : icon == QMessageBox::Warning ? platform::ui::MB_ICONEXCLAMATION
                                                          : platform::ui::MB_OK;
    platform::ui::ShowMessageBox(QApplication::activeWindow(), text, caption, type);
}
} // namespace

void ShowPropMessage(int stringId, QMessageBox::Icon icon, const QString& caption)
{
    showPropBox(stringId, platform::resource::loadString(platform::resource::ResourceId(stringId)), icon, caption);
}

void ShowPropText(const QString& text, QMessageBox::Icon icon, const QString& caption)
{
    showPropBox(0, text, icon, caption);
}

PropMessageSink SetPropMessageSink(PropMessageSink sink)
{
    // The previous sink is moved out to the caller, who can pass it back later to restore it.
    return std::exchange(propMessageSink(), std::move(sink));
}
