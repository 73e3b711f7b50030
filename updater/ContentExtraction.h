#pragma once
// Unpacking the content archive CBADD.LZH into the data folder, each member
// at its stored path.

#include "platform/lha/LhaReader.h"

#include <QString>

#include <optional>
#include <vector>

namespace updater {

class UpdateReport;

// An archive whose every member has been checked, with the place each goes to.
struct ContentPlan {
    QString archivePath;
    std::vector<platform::lha::Member> members;
    std::vector<QString> targets;
};

// Reads every member's header and checks it before anything is written: a member
// that would leave `base` (a rooted path, "..", a symbolic link, a device), or
// that meets a folder where it is a file or a file where it needs a folder (on
// disk or in the archive itself), refuses the package, as does a damaged
// header. Nothing, reported, when refused.
std::optional<ContentPlan> CheckContent(const QString &archivePath, const QString &base, UpdateReport &report);

// Each file is written beside its target and only renamed into place once the
// whole archive has been read without fault, so a damaged archive changes
// nothing. False when the archive was damaged or a file could not be written.
bool ExtractContent(const ContentPlan &plan, const QString &base, UpdateReport &report);

} // namespace updater
