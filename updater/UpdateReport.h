#pragma once
// What went wrong during one run: one line per problem, each naming its file,
// member or list entry; the closing message and the exit code come from it.

#include <QString>
#include <QStringList>

namespace updater {

class UpdateReport
{
public:
    // A problem: the text of string `stringId` with `subject` in place of %1.
    void Add(unsigned stringId, const QString &subject);
    bool IsClean() const { return m_lines.isEmpty(); }
    const QStringList &Lines() const { return m_lines; }
    // The closing message: a heading and the problems, one a line.
    QString Text() const;

private:
    QStringList m_lines;
};

} // namespace updater
