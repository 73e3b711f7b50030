/*
 * Looks in the machine's registry for installed siblings and returns a data path and a program for
 * each. A key, value or program file that is needed but absent gives an empty entry, and an empty
 * program is how the caller recognizes a sibling that is not installed.
 */
#include "appselect/SiblingScan.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/registry/RegistryKey.h"

#include <QFileInfo>

using platform::registry::Hive;
using platform::registry::Key;

namespace quayside {

namespace {
// Registry texts longer than this count as empty.
constexpr qsizetype kMaxText = 259;

QString readText(const Key &key, QStringView name)
{
    return key.readString(name, kMaxText).value_or(QString());
}
} // namespace

QString ExchangeKey(int type)
{
    return type == 0 ? QStringLiteral("SOFTWARE\\KORVATH\\モザイクス\\ExchangeInfo")
                     : QStringLiteral("SOFTWARE\\KORVATH\\モザイクス体験版\\ExchangeInfo");
}

ExchangeEntry FindBestExchangeEntry(const QString &keyPath)
{
    const std::optional<Key> key = Key::open(Hive::LocalMachine, keyPath);
    if (!key)
        return {};
    ExchangeEntry best;
    bool found = false;
    qint32 bestLevel = 0;
    for (const QString &name : key->subKeyNames()) {
        const std::optional<Key> entry = key->openSubKey(name);
        if (!entry)
            continue;
        // The value is read as signed, so 0xFFFFFFFF becomes -1 and is passed over, as is a
        // missing level, which counts as 0. With levels 3, 5 and 5 the second entry wins, because
        // an equal level does not replace it.
        const qint32 level = static_cast<qint32>(entry->readDword(u"Level").value_or(0));
        if (level <= bestLevel)
            continue;
        const QString exe = readText(*entry, u"Exe");
        if (exe.isEmpty() || !QFileInfo::exists(exe))
            continue;
        // The path is not tested here, so an entry without one can still win. The check after the
        // loop then returns nothing, with no return to a lower level.
        best = {readText(*entry, u"Path"), exe};
        bestLevel = level;
        found = true;
    }
    if (!found)
        return {};
    while (best.path.endsWith(QLatin1Char('\\')))
        best.path.chop(1);
    if (best.path.isEmpty() || best.program.isEmpty())
        return {};
    return best;
}

ExchangeEntry FindFlyerProduct()
{
    const std::optional<Key> key = Key::open(Hive::LocalMachine, u"SOFTWARE\\KORVATH\\Flyleaf\\Directories");
    if (!key)
        return {};
    const QString installDir = readText(*key, u"InstallDir");
    if (installDir.isEmpty())
        return {};
    const QString program = platform::paths::toFileSystemPath(u"Flyleaf\\Flyleaf.exe", installDir);
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return {};
    return {readText(*key, u"CommonDataDir") + QStringLiteral("/Flyleaf"), program};
}

} // namespace quayside
