/*
 * Translates between part folders and their class components, and walks folder trees on disk.
 * ClassComponentsOf and JoinRelativePartPath work on the path text, while FindPartFile goes down
 * the real folders one component at a time. It passes every name through IsPlainPathComponent
 * before looking it up, so the search cannot leave the root through a name such as "..".
 */
#include "exchange/partsdata/PartsFolders.h"

#include "platform/paths/FileSystemPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

ClassComponents ClassComponentsOf(const QString& root, const QString& folder)
{
    ClassComponents classes;
    const QString relative = QDir(root).relativeFilePath(folder);
    // The root itself and folders outside it have no classes.
    if (relative.isEmpty() || relative == u"." || relative.startsWith(QStringLiteral("..")))
        return classes;
    QStringList names = relative.split(u'/', Qt::SkipEmptyParts);
    // The outermost names go first: a/b/c/d/e leaves c, d and e, while a/b fills two components
    // and leaves the third empty.
    while (names.size() > 3)
        names.removeFirst();
    for (qsizetype i = 0; i < names.size(); ++i)
        classes[std::size_t(i)] = names[i];
    return classes;
}

QString JoinRelativePartPath(const QString& base, const QString& class1, const QString& class2,
                             const QString& class3, const QString& fileName)
{
    QString path = base;
    for (const QString* component : {&class1, &class2, &class3})
        if (!component->isEmpty())
            path += u'\\' + *component;
    return path + u'\\' + fileName;
}

bool IsPlainPathComponent(const QString& name)
{
    if (name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QString FindPartFile(const QString& root, const ClassComponents& classes, const QString& fileName)
{
    if (fileName.isEmpty() || !IsPlainPathComponent(fileName))
        return {};
    QString folder = root;
    for (const QString& component : classes) {
        if (component.isEmpty())
            continue;
        if (!IsPlainPathComponent(component))
            return {};
        // The result is the name as spelled on disk. The path is built from that spelling, so it
        // also opens where the file system tells upper from lower case.
        const QString found = platform::paths::findEntryIgnoringCase(folder, component);
        if (found.isEmpty() || !QFileInfo(QDir(folder).filePath(found)).isDir())
            return {};
        folder = QDir(folder).filePath(found);
    }
    const QString found = platform::paths::findEntryIgnoringCase(folder, fileName);
    if (found.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(found);
    return QFileInfo(path).isFile() ? path : QString();
}

int CountFolderPartFiles(const QString& folder, bool withText)
{
    // Name filters match without regard to case.
    QStringList patterns{QStringLiteral("*.m3d")};
    if (withText)
        patterns << QStringLiteral("*.txt");
    int count = 0;
    QDirIterator files(folder, patterns, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

QStringList CollectFolderTree(const QString& root)
{
    QStringList folders;
    if (!QFileInfo(root).isDir())
        return folders;
    // A stack instead of recursion. Links to folders are not followed, so a link back to a parent
    // cannot make the walk endless.
    std::vector<QString> pending{root};
    while (!pending.empty()) {
        const QString folder = pending.back();
        pending.pop_back();
        folders.append(folder);
        const QStringList children =
            QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
        // Pushed in reverse because the last one pushed is taken first: for children A and B, B
        // goes on before A, and A's whole subtree comes out ahead of B.
        for (auto child = children.crbegin(); child != children.crend(); ++child)
            pending.push_back(QDir(folder).filePath(*child));
    }
    return folders;
}
