/*
 * Moves, copies and deletes single files for the palettes, reporting each failure in a message
 * box. Moving and copying first go through PrepareTarget, which works out the destination and
 * clears it of a file with the same name once the user agrees. An empty target ends the operation,
 * and the declined flag tells a refusal by the user from a failure. Changes to files run through
 * the replaceable calls in PartFileSystem::Current, while the checks for existing files ask Qt
 * directly.
 */
#include "palettes/PartFileTransfer.h"

#include "palettes/PaletteText.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr unsigned kMoveFailedString = 38990;
constexpr unsigned kCopyFailedString = 38991;
constexpr unsigned kDeleteFailedString = 38992;
constexpr unsigned kReplaceQuestionString = 38993;

void Report(QWidget* owner, unsigned textId, const QString& path)
{
    platform::ui::ShowMessageBox(owner, FormatTableString(textId, {QDir::toNativeSeparators(path)}),
                                 platform::ui::messageBoxCaption(),
                                 platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
}

// The destination of `path` in `folder`; asks before a same-named file is replaced and removes
// it when the user agrees. Empty when declined or when the old file cannot go.
QString PrepareTarget(const QString& path, const QString& folder, QWidget* owner, unsigned failedId, bool& declined)
{
    declined = false;
    QString dir = QDir::fromNativeSeparators(folder);
    const QString target = QDir(dir).filePath(QFileInfo(path).fileName());
    // Must come before the question about replacing: with source and destination the same,
    // agreeing would delete the very file to be transferred.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
        Report(owner, failedId, path);
        return {};
    }
    if (!QFileInfo::exists(target))
        return target;
    if (platform::ui::ShowMessageBox(owner, FormatTableString(kReplaceQuestionString, {QDir::toNativeSeparators(target)}),
                                     platform::ui::messageBoxCaption(),
                                     platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2)
        != platform::ui::IDYES) {
        declined = true;
        return {};
    }
    PartFileSystem& fs = PartFileSystem::Current();
    // The result is not checked, because the removal that follows decides whether the old file
    // could go.
    fs.makeWritable(target);
    if (!fs.remove(target)) {
        Report(owner, failedId, path);
        return {};
    }
    return target;
}

} // namespace

PartFileSystem PartFileSystem::Real()
{
    PartFileSystem fs;
    // Adds the owner's write permission to the existing ones and leaves the rest unchanged.
    fs.makeWritable = [](const QString& path) {
        return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    };
    // QFile::rename and QFile::copy do not overwrite an existing file, which is why PrepareTarget
    // removes the old one beforehand.
    fs.rename = [](const QString& from, const QString& to) { return QFile::rename(from, to); };
    fs.copy = [](const QString& from, const QString& to) { return QFile::copy(from, to); };
    fs.remove = [](const QString& path) { return QFile::remove(path); };
    return fs;
}

PartFileSystem& PartFileSystem::Current()
{
    // Created with the real calls on first use. The reference lets a caller exchange single calls,
    // and an exchange stays in force until it is set back.
    static PartFileSystem current = Real();
    return current;
}

TransferResult MovePartFile(const QString& path, const QString& folder, QWidget* owner)
{
    bool declined = false;
    const QString target = PrepareTarget(path, folder, owner, kMoveFailedString, declined);
    if (target.isEmpty())
        return declined ? TransferResult::Declined : TransferResult::Failed;
    PartFileSystem& fs = PartFileSystem::Current();
    fs.makeWritable(path);
    if (fs.rename(path, target))
        return TransferResult::Done;
    // Another file system: copy, then remove the source; a source that stays takes the copy back.
    if (fs.copy(path, target)) {
        // The source goes only after the copy has succeeded, so a failed copy never costs the
        // file.
        if (fs.remove(path))
            return TransferResult::Done;
        fs.remove(target);
    }
    Report(owner, kMoveFailedString, path);
    return TransferResult::Failed;
}

TransferResult CopyPartFile(const QString& path, const QString& folder, QWidget* owner)
{
    bool declined = false;
    const QString target = PrepareTarget(path, folder, owner, kCopyFailedString, declined);
    if (target.isEmpty())
        return declined ? TransferResult::Declined : TransferResult::Failed;
    PartFileSystem& fs = PartFileSystem::Current();
    // The source is only read, so its write protection is left alone, unlike in a move.
    if (fs.copy(path, target))
        return TransferResult::Done;
    Report(owner, kCopyFailedString, path);
    return TransferResult::Failed;
}

// Asks no question itself; a confirmation has to come before the call.
bool DeletePartFile(const QString& path, QWidget* owner)
{
    PartFileSystem& fs = PartFileSystem::Current();
    fs.makeWritable(path);
    if (fs.remove(path))
        return true;
    Report(owner, kDeleteFailedString, path);
    return false;
}
