/*
 * Keeps a process-wide set of the string numbers already shown and consults it before opening a
 * message box.
 */
#include "palettes/OncePerRunMessages.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QSet>

namespace {

QSet<unsigned>& shownNotes()
{
    static QSet<unsigned> shown;
    return shown;
}

} // namespace

namespace OncePerRunMessages {

bool Show(unsigned stringId, const QString& text, QWidget* owner)
{
    if (shownNotes().contains(stringId))
        return false;
    // Recorded before the box opens, so a call with the same number made while it is still open is
    // already turned down.
    shownNotes().insert(stringId);
    platform::ui::ShowMessageBox(owner, text, platform::ui::messageBoxCaption(),
                                 platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return true;
}

bool Show(unsigned stringId, QWidget* owner)
{
    return Show(stringId, platform::ui::LoadString(stringId), owner);
}

void Reset()
{
    shownNotes().clear();
}

} // namespace OncePerRunMessages
