/*
 * Looks up in the machine-wide registry which editions are installed and where their data folders
 * are. A missing key and an unreadable value both come back as an empty string, which counts as
 * not installed.
 */
#include "updater/Editions.h"

#include "platform/registry/RegistryKey.h"

namespace updater {

namespace {
// Longer values than any path are not taken.
constexpr qsizetype kMaxValue = 32767;
const char16_t kPro2Updater[] = u"SOFTWARE\\Korvath\\Corbel PRO 2\\Updater";
const char16_t kPro3Updater[] = u"SOFTWARE\\Korvath\\Corbel PRO 3\\Updater";
const char16_t kPro3Directories[] = u"SOFTWARE\\Korvath\\Corbel PRO 3\\Directories";
} // namespace

QString ReadRegistryString(QStringView subkey, QStringView valueName)
{
    using namespace platform::registry;
    const std::optional<Key> key = Key::open(Hive::LocalMachine, subkey);
    if (!key)
        return {};
    return key->readString(valueName, kMaxValue).value_or(QString());
}

InstalledEditions FindInstalledEditions()
{
    return {!ReadRegistryString(kPro2Updater, u"InstallPath").isEmpty(),
            !ReadRegistryString(kPro3Updater, u"InstallPath").isEmpty()};
}

QString BaseFolder(Edition edition)
{
    // Pro3 takes its folder from another key than the one that shows it installed, so the result
    // can be empty for an installed edition; the caller must check.
    return edition == Edition::Pro2 ? ReadRegistryString(kPro2Updater, u"InstallPath")
                                    : ReadRegistryString(kPro3Directories, u"CommonDataDir");
}

} // namespace updater
