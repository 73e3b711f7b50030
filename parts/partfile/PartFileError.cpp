/*
 * Turns a writer's result code into a message box: codes 1 to 3 pick a string resource by
 * position, and the path in native form replaces its %s.
 */
#include "parts/partfile/PartFileBlocks.h"

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

void ShowPartFileError(int code, const QString& path)
{
    // 1 "cannot open", 2 "write-protected", 3 "does not exist".
    static constexpr unsigned kStrings[] = {36343, 36344, 36342};
    if (code < 1 || code > 3)
        return;
    QString text = platform::resource::loadString(kStrings[code - 1]);
    text.replace(QStringLiteral("%s"), QDir::toNativeSeparators(path));
    AfxMessageBox(text, platform::ui::MB_OK);
}
