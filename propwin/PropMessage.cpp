#include "propwin/PropMessage.h"

#include "platform/resource/ResourceLibrary.h"

#include <QApplication>

namespace {
PropMessageSink& propMessageSink()
{
    static PropMessageSink sink;
    return sink;
}
} // namespace

void ShowPropMessage(int stringId, QMessageBox::Icon icon, const QString& caption)
{
    if (propMessageSink()) {
        propMessageSink()(stringId, icon, caption);
        return;
    }
    QMessageBox box(icon, caption, platform::resource::loadString(platform::resource::ResourceId(stringId)),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

PropMessageSink SetPropMessageSink(PropMessageSink sink)
{
    return std::exchange(propMessageSink(), std::move(sink));
}
