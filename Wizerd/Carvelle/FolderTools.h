#pragma once
// The program's own folder, double-byte aware splitting of texts, and deleting
// a folder with everything in it.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace carvelle {

// Kind of the byte at `position` of a Shift-JIS text: 0 single byte, 1 lead
// byte, 2 trail byte of a double-byte character; 0 past the end.
int GetSjisByteKind(QByteArrayView text, qsizetype position);

// The number of bytes of `text` that may be kept within `limit` without
// cutting a double-byte character in two.
qsizetype SjisCutLength(QByteArrayView text, qsizetype limit);

// The parts of a path between its separators (backslash or slash); returns
// their count.
int SplitPath(const QString &text, QStringList &parts);

// The folder of the running program with a trailing separator.
QString GetProgramFolder();

// Deletes the folder and everything in it, depth first. Symbolic links are
// removed as links: what they point to is never touched. Returns 1 when the
// folder could be listed, 0 (nothing changed) otherwise.
int DeleteFolderTree(const QString &folder);

} // namespace carvelle
