/*
 * Goes through the registered installations once, remembering the best candidate so far, and hands
 * it over only after the winner's folder has passed its own test. The caller's struct is emptied
 * first, so an early return leaves nothing stale in it.
 */
#include "app/services/ExchangeApp.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/Strings.h"

#include <QFileInfo>

namespace {

constexpr unsigned kExchangeInfoKeyString = 37000;
// The values are read as the program's 520-byte buffers hold them.
constexpr qsizetype kMaxValueChars = 259;

} // namespace

bool FindExchangeApp(ExchangeApp& out)
{
    using platform::registry::Hive;
    using platform::registry::Key;
    out = {};
    const std::optional<Key> info = Key::open(Hive::LocalMachine, platform::ui::LoadString(kExchangeInfoKeyString));
    if (!info)
        return false;
    quint32 bestLevel = 0;
    ExchangeApp best;
    for (const QString& name : info->subKeyNames()) {
        const std::optional<Key> entry = info->openSubKey(name);
        if (!entry)
            continue;
        // The level is a DWORD compared signed: a negative one never counts.
        const auto level = static_cast<qint32>(entry->readDword(u"Level").value_or(0));
        // The best level rises only after the executable was found on disk, so a high level with a
        // missing file does not shut out a lower one. With valid levels 2, 5, 5 the second entry
        // wins and the third is skipped.
        if (level <= 0 || quint32(level) <= bestLevel)
            continue;
        const QString exe = entry->readString(u"Exe", kMaxValueChars).value_or(QString());
        if (exe.isEmpty() || !QFileInfo(platform::paths::toFileSystemPath(exe)).isFile())
            continue;
        best = {exe, entry->readString(u"Path", kMaxValueChars).value_or(QString())};
        bestLevel = quint32(level);
    }
    // A folder of nothing but backslashes ends up empty here and then counts as none.
    while (best.folder.endsWith(u'\\'))
        best.folder.chop(1);
    if (best.folder.isEmpty() || best.executable.isEmpty())
        return false;
    out = best;
    return true;
}
