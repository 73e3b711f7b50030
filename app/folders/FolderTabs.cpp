/*
 * Lists the sub-folders of a colour or texture folder as tabs and finds the tab that a stored
 * texture path belongs to. Load fills names and titles in step, so one index serves both lists.
 */
#include "app/folders/FolderTabs.h"

#include "app/folders/DataTextFile.h"

#include <QDir>

#include <algorithm>
#include <numeric>
#include <vector>

QString ReadTabNameFile(const QString& path, const QString& defaultText)
{
    // Content detection is used because a tabname.txt may be UTF-8 or UTF-16 without a mark.
    const auto text = ReadDataTextFile(path, TextDetection::Content);
    if (!text)
        return defaultText;
    QString first = text->section(QLatin1Char('\n'), 0, 0);
    if (first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    return first.isEmpty() ? defaultText : first;
}

void FolderTabs::Load(const QString& folder)
{
    m_names.clear();
    m_titles.clear();
    const QDir dir(folder);
    const QStringList found = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::vector<int> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Sorted here by character code, so the tab order depends neither on the file system nor
        // on the locale.
        return QString::compare(found[a], found[b], Qt::CaseSensitive) < 0;
    });
    for (int i : order) {
        m_names << found[i];
        m_titles << ReadTabNameFile(dir.filePath(found[i] + QStringLiteral("/tabname.txt")), found[i]);
    }
}

int FolderTabs::IndexOf(const QString& folderName) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(folderName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString FolderTabs::TitleOf(const QString& folderName) const
{
    const int index = IndexOf(folderName);
    return index < 0 ? QString() : m_titles[index];
}

int FindColorTabOfEntry(const QString& texturePath, const FolderTabs& colorTabs, const FolderTabs& textureTabs,
                        QString& fileName)
{
    const qsizetype cut = std::max(texturePath.lastIndexOf(QLatin1Char('\\')), texturePath.lastIndexOf(QLatin1Char('/')));
    // Without a folder part fileName is left as the caller gave it; below this point it is set
    // even when no tab matches.
    if (cut < 0)
        return 0;
    fileName = texturePath.mid(cut + 1);
    const QString folder = texturePath.left(cut);
    // When the folder part holds no separator, lastIndexOf gives -1 and the + 1 takes the whole of
    // it.
    const QString folderName = folder.mid(std::max(folder.lastIndexOf(QLatin1Char('\\')), folder.lastIndexOf(QLatin1Char('/'))) + 1);
    // Colour tabs are tried first and win when both lists have the name. With 3 colour tabs,
    // "texture\wood\oak.bmp" and "wood" as texture tab 1 give 3 + 1 = 4.
    if (const int index = colorTabs.IndexOf(folderName); index >= 0)
        return index;
    if (const int index = textureTabs.IndexOf(folderName); index >= 0)
        return colorTabs.Count() + index;
    return 0;
}
