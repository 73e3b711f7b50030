// The recent-file list of the File menu: the last four layouts opened or saved, newest first,
// kept per user in the registry under "Recent File List" of the company's program key (beside
// the application key), as values File1 to File4.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CCmdUI;

class RecentFileList
{
public:
    static constexpr int kDefaultSize = 4;
    static constexpr unsigned kFirstCommand = 57616;
    static constexpr unsigned kLastCommand = 57631;

    // keyPath: "Software\<company>\<application name>".
    RecentFileList(QString keyPath, int size = kDefaultSize);

    void ReadList();
    void WriteList() const;
    // Puts the file at the head (an entry of the same file moves there); the oldest falls out.
    void Add(const QString& path);
    void Remove(int index);
    const QStringList& Files() const { return m_files; }
    int GetSize() const { return m_size; }

    // The menu text of entry `index`: "&1 " and the file's name, shortened to fit where long.
    QString MenuText(int index) const;
    // The File menu's first recent-file item: the entries are shown from there on (the others
    // triggering `open` with their index); an empty list shows the item's own text, disabled.
    void UpdateMenu(CCmdUI* ui, const std::function<void(int index)>& open) const;

    static constexpr const char* kSection = "Recent File List";

private:
    QString m_keyPath;
    int m_size;
    QStringList m_files;
};
