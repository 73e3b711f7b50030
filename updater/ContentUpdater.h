#pragma once
// One run of the content updater: find the edition, unpack the content
// archive into its data folder, move the older edition's parts into place,
// apply the deletion list, and say what failed.

#include <QString>

namespace updater {

// The exit codes of CBUPD.
enum ExitCode : int {
    ExitApplied = 0,      // everything applied
    ExitFailed = 1,       // something was refused or failed (the closing message names it)
    ExitNotInstalled = 2, // no edition to update
    ExitCancelled = 3,    // the edition choice was cancelled
    ExitNoPackage = 4,    // neither CBADD.LZH nor CBDELETE.LST to apply
};

struct UpdateRun {
    QString folder;                  // where CBADD.LZH and CBDELETE.LST are
    bool removePackageFiles = true;  // delete both from `folder` once applied
    bool askEdition = true;          // with both editions installed: ask, or else take PRO 3
    QString package;                 // the package the files came from, named when it holds neither
};

int RunContentUpdate(const UpdateRun &run);

// Unpacks CBADD.LZH and CBDELETE.LST from the package CBDSTRIB.LZH into
// `folder`; any other member is left in the package. False, reported, when the
// package cannot be read.
bool UnpackPackage(const QString &packagePath, const QString &folder);

} // namespace updater
