// The tabs of the colour and texture dialogs: one tab per sub-folder of the colour or texture
// folder, titled by the first line of the sub-folder's tabname.txt.
#pragma once

#include <QString>
#include <QStringList>

// The first line of a tabname.txt (UTF-16, UTF-8 or ANSI), or the default when the file cannot
// be read or its first line is empty.
QString ReadTabNameFile(const QString& path, const QString& defaultText);

class FolderTabs
{
public:
    // Rebuilds the lists from the sub-folders of the folder, ordered by name (ordinal, stable).
    void Load(const QString& folder);

    const QStringList& Names() const { return m_names; }
    const QStringList& Titles() const { return m_titles; }
    int Count() const { return int(m_names.size()); }
    // The index of the sub-folder of that name, compared without case, or -1.
    int IndexOf(const QString& folderName) const;
    // The title of the sub-folder of that name, compared without case; empty when none.
    QString TitleOf(const QString& folderName) const;

private:
    QStringList m_names;
    QStringList m_titles;
};

// The tab of the colour dialog that holds a colour entry's texture file: splits the stored path
// at its last backslash (or slash), gives the file part, and answers the index of the folder
// among the colour tabs, else the colour tab count plus its index among the texture tabs;
// 0 when the path has no folder part or no tab matches.
int FindColorTabOfEntry(const QString& texturePath, const FolderTabs& colorTabs, const FolderTabs& textureTabs,
                        QString& fileName);
