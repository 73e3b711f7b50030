#pragma once
// What went wrong during one run: one line per problem, each naming its file,
// member or list entry; the closing message and the exit code come from it.

#include <QString>
#include <QStringList>

namespace platform::lha {
struct Failure;
}

namespace updater {

// What an archive's failure means, in the user's words.
QString DamageText(const platform::lha::Failure &failure);

class UpdateReport
{
public:
    // A problem: the text of string `stringId` with `subject` in place of %1.
    void Add(unsigned stringId, const QString &subject);
    bool IsClean() const { return m_lines.isEmpty(); }
    // What a clean run did, for its closing message.
    void CountWritten(int files) { m_written += files; }
    void CountDeleted(int entries) { m_deleted += entries; }
    const QStringList &Lines() const { return m_lines; }
    // The closing message: a heading and the problems, one a line; without problems, what was applied.
    QString Text() const;

private:
    QStringList m_lines;
    int m_written = 0;
    int m_deleted = 0;
};

} // namespace updater
