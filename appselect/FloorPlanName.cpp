/*
 * Tests a typed plan name and turns it into a folder below Flyleaf's data folder. The tests run
 * from the cheapest to the one that touches the disk, and the first to fail shows its message and
 * ends the check. Acceptance has a side effect: a new name leaves its folder already created.
 */
#include "appselect/FloorPlanName.h"

#include "appselect/QuaysideApp.h"
#include "appselect/QuaysideStrings.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace quayside {

namespace {
constexpr int kMaxNameLength = 16;
const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

bool refuse(unsigned id)
{
    theApp().Message(QuaysideString(id), platform::ui::MB_OK);
    return false;
}
} // namespace

QString FloorPlanFolder(const QString &name)
{
    return theApp().Slot(Flyleaf).path + QLatin1Char('/') + QuaysideString(IDS_PLAN_FOLDER) + QLatin1Char('/') + name;
}

bool CheckFloorPlanName(const QString &name, int limit)
{
    using namespace platform::ui;
    if (name.isEmpty())
        return refuse(IDS_NAME_EMPTY);
    if (name.size() > kMaxNameLength)
        return refuse(IDS_NAME_OVER_16);
    // The limit includes the terminating zero, so a limit of 10 accepts 9 characters and refuses
    // 10.
    if (name.size() >= limit) {
        theApp().Message(QuaysideString(IDS_NAME_OVER_LIMIT).replace(QLatin1String("%d"), QString::number(limit)),
                         MB_OK);
        return false;
    }
    for (QChar c : name)
        if (kForbidden.contains(c))
            return refuse(IDS_NAME_BAD_CHARACTER);
    // "." and ".." would name the plan folder itself or Flyleaf's data folder.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return refuse(IDS_NAME_NO_FOLDER);
    const QString folder = FloorPlanFolder(name);
    // Agreeing only accepts the name; nothing in the existing folder is changed here.
    if (QFileInfo(folder).isDir())
        return theApp().Message(QuaysideString(IDS_NAME_EXISTS), MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return true;
    return refuse(IDS_NAME_NO_FOLDER);
}

} // namespace quayside
