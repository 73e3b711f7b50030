#include "platform/ui/JapaneseInterface.h"

#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLocale>

namespace platform::ui {

namespace {

// Every file dialog, whoever opens it (the static QFileDialog functions too), gets the Japanese
// columns when it first shows: its widgets exist only from then on.
class FileDialogWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                UseJapaneseColumns(*dialog);
        return false;
    }
};

} // namespace

void StartJapaneseInterface()
{
    InstallQtTranslations();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString name = QStringLiteral("FileDialogWatcher");
    if (application && !application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        auto* watcher = new FileDialogWatcher(application);
        watcher->setObjectName(name);
        application->installEventFilter(watcher);
    }
}

} // namespace platform::ui
