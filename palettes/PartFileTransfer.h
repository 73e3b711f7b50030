// The file steps of the palettes' part commands: moving a part file into another catalogue
// folder, copying it into the favourites and deleting it. Every step is checked; a file of the
// same name at the destination is replaced only when the user agrees, and each failure is
// reported with the file's path. The file system calls go through PartFileSystem so that tests
// can make them fail.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct PartFileSystem
{
    std::function<bool(const QString& path)> makeWritable;
    std::function<bool(const QString& from, const QString& to)> rename;
    std::function<bool(const QString& from, const QString& to)> copy;
    std::function<bool(const QString& path)> remove;

    // The installed calls (the real file system unless a test installed others).
    static PartFileSystem& Current();
    static PartFileSystem Real();
};

enum class TransferResult { Done, Declined, Failed };

// Moves `path` into `folder` under its own name.
TransferResult MovePartFile(const QString& path, const QString& folder, QWidget* owner);
// Copies `path` into `folder` under its own name.
TransferResult CopyPartFile(const QString& path, const QString& folder, QWidget* owner);
// Deletes `path` (its write protection cleared first); false after the failure message.
bool DeletePartFile(const QString& path, QWidget* owner);
