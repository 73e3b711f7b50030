// Folder helpers of the parts data tools: the class components that name a part folder below its
// tree's root, joining them back into a path, checking a component that comes from outside, and
// counting part files.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// CLASS1 to CLASS3 of a folder below a tree's root: up to the three innermost folder names
// (a folder deeper than three levels keeps its three innermost names).
using ClassComponents = std::array<QString, 3>;
ClassComponents ClassComponentsOf(const QString& root, const QString& folder);

// The base, a backslash and every non-empty class component, then a backslash and the name.
QString JoinRelativePartPath(const QString& base, const QString& class1, const QString& class2,
                             const QString& class3, const QString& fileName);

// A single folder or file name that stays where it is put: not ".", not "..", and without a
// separator, a drive colon or a control character. Empty names are left to the caller.
bool IsPlainPathComponent(const QString& name);

// The folder below root named by the components (empty ones add no level), each found without
// regard to case; then the file in it. Empty when a component or the file does not exist, or a
// component is not plain.
QString FindPartFile(const QString& root, const ClassComponents& classes, const QString& fileName);

// The "*.m3d" files (and with withText "*.txt") of the folder and all its sub-folders; folders
// named like part files are not counted, what they hold is.
int CountFolderPartFiles(const QString& folder, bool withText);

// The folder and every folder below it, the folder first, then depth first in name order.
QStringList CollectFolderTree(const QString& root);
