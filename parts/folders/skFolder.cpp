/*
 * Reads a category folder and its sub-folders into a tree of skFolder nodes and keeps the captions
 * that go with them. BuildPartsFolderTree fills a root owned by the caller, with ReadChildren
 * linking one level at a time; the nodes below are allocated here and must be released through
 * FreeFolderTree, as a node does not delete its children. Paths are not stored but put together
 * from the names up to the root, so a node must be linked before its folder can be read. Counting
 * folders uses the tree, while counting part files lists the disk anew at each call.
 */
#include "parts/folders/skFolder.h"

#include "platform/paths/FileSystemPath.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/Encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

constexpr unsigned kFavoriteCaption = 38115;
constexpr unsigned kSearchCaption = 38092;
const QString kFavorite = QStringLiteral("FAVORITE");
const QString kSearch = QStringLiteral("SEARCH");
// Only the first line is wanted: a caption file is never read beyond this.
constexpr qint64 kCaptionBytes = 64 * 1024;

QString FileSystemFolder(const QString& stored)
{
    return platform::paths::toFileSystemPath(stored);
}

bool IsUserFolder(const QString& name)
{
    // Compares the exact name, case included, unlike MoveToEnd, which looks for the word anywhere
    // in the name.
    return name != kSearch && name != kFavorite;
}

// Moves the first node whose name contains the word to the end, captioned by the string.
void MoveToEnd(std::vector<skFolder*>& nodes, const QString& word, unsigned captionId)
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const skFolder* n) { return n->name.contains(word); });
    if (found == nodes.end())
        return;
    skFolder* node = *found;
    node->caption = platform::resource::loadString(captionId);
    nodes.erase(found);
    nodes.push_back(node);
}

// Reads the sub-folders of the node's folder and links them below it in display order. Folders
// already visited (a link back up the tree) are passed over.
void ReadChildren(skFolder* node, QSet<QString>& visited)
{
    const QDir dir(FileSystemFolder(node->GetPath()));
    std::vector<skFolder*> children;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString canonical = entry.canonicalFilePath();
        // The canonical path is empty for a link whose target is gone. Links that lead to a folder
        // already seen share its canonical path, which keeps a circular link from growing the tree
        // without end.
        if (canonical.isEmpty() || visited.contains(canonical))
            continue;
        visited.insert(canonical);
        auto* child = new skFolder;
        child->name = entry.fileName();
        child->caption = ReadFolderTabName(entry.filePath(), child->name);
        children.push_back(child);
    }
    // Sorted by character code and case-sensitively, so "B" comes before "a".
    std::sort(children.begin(), children.end(), [](const skFolder* a, const skFolder* b) { return a->name < b->name; });
    MoveToEnd(children, kFavorite, kFavoriteCaption);
    // Moving the search folder after the favourites makes it the last: "A", "FAVORITE", "SEARCH",
    // "WALL" ends as "A", "WALL", "FAVORITE", "SEARCH".
    MoveToEnd(children, kSearch, kSearchCaption);
    if (children.empty())
        return;
    node->firstChild = children.front();
    // The first child must have its parent before the loop, because LinkAfter hands the parent on
    // from each sibling to the next.
    children.front()->parent = node;
    for (std::size_t i = 1; i < children.size(); ++i)
        children[i - 1]->LinkAfter(children[i]);
}

} // namespace

QString FixedFolderCaption(const QString& name)
{
    if (name == kFavorite)
        return platform::resource::loadString(kFavoriteCaption);
    if (name == kSearch)
        return platform::resource::loadString(kSearchCaption);
    return {};
}

void skFolder::LinkAfter(skFolder* node)
{
    // Null clears both sides of the link, so the former neighbour no longer points back here.
    if (!node) {
        if (next)
            next->previous = nullptr;
        next = nullptr;
        return;
    }
    // Suits building a chain from front to back; it does not insert a node between two linked
    // siblings.
    next = node;
    node->previous = this;
    node->parent = parent;
}

QString skFolder::GetPath() const
{
    // A root "C:\Parts" with "Doors" and below it "Wood" gives "C:\Parts\Doors\Wood".
    QString path = name;
    for (const skFolder* up = parent; up; up = up->parent)
        path = up->name + QLatin1Char('\\') + path;
    return path;
}

int skFolder::CountChildren() const
{
    int count = 0;
    for (const skFolder* child = firstChild; child; child = child->next)
        ++count;
    return count;
}

int skFolder::CountUserFolders() const
{
    int count = 0;
    for (const skFolder* child = firstChild; child; child = child->next)
        count += IsUserFolder(child->name) ? 1 : 0;
    return count;
}

int skFolder::CountPartFiles() const
{
    int count = 0;
    for (const skFolder* child = firstChild; child; child = child->next)
        if (IsUserFolder(child->name))
            count += child->CountPartFiles();
    const QDir dir(FileSystemFolder(GetPath()));
    if (!dir.exists() || !dir.isReadable())
        return 0;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const qsizetype dot = file.indexOf(QLatin1Char('.'));
        // The extension is taken from the first dot: "a.M3D" counts, "a.b.m3d" does not, as its
        // ".b.m3d" differs.
        if (dot >= 0 && file.mid(dot).compare(QLatin1String(".m3d"), Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

void skFolder::CollectTree(std::vector<skFolder*>& nodes)
{
    // Pre-order without recursion, so a deep tree cannot exhaust the stack.
    nodes.push_back(this);
    for (skFolder* node = firstChild; node;) {
        nodes.push_back(node);
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        // After a leaf, climbs until a node has a next sibling. Stopping at this node keeps the
        // walk inside its own subtree, even when the node has siblings itself. A root with A
        // (holding A1) and B gives root, A, A1, B.
        while (node && node != this && !node->next)
            node = node->parent;
        node = node && node != this ? node->next : nullptr;
    }
}

skFolder* BuildPartsFolderTree(skFolder* root, QString path, QString caption)
{
    if (!root)
        return nullptr;
    root->name = path;
    root->caption = caption;
    QSet<QString> visited;
    const QString rootFolder = QFileInfo(FileSystemFolder(path)).canonicalFilePath();
    // The root counts as visited from the start, so a link back to it is passed over as well.
    if (!rootFolder.isEmpty())
        visited.insert(rootFolder);
    std::vector<skFolder*> pending{root};
    while (!pending.empty()) {
        skFolder* node = pending.back();
        pending.pop_back();
        ReadChildren(node, visited);
        // Children in reverse onto the stack, so the first is read first (pre-order).
        std::vector<skFolder*> children;
        for (skFolder* child = node->firstChild; child; child = child->next)
            children.push_back(child);
        // The reading order decides which of two routes to the same folder gets the node, as the
        // later one finds it already visited.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return root;
}

void FreeFolderTree(skFolder* root)
{
    if (!root)
        return;
    // All nodes are gathered before the first delete, since the walk follows links inside them.
    // Index 0 is the root, which belongs to the caller and is kept.
    std::vector<skFolder*> nodes;
    root->CollectTree(nodes);
    for (std::size_t i = 1; i < nodes.size(); ++i)
        delete nodes[i];
    root->firstChild = nullptr;
}

void EnsureFavoriteFolder(QString& path)
{
    path += kFavorite;
    const QString folder = FileSystemFolder(path);
    // mkdir makes a single level, so the category folder must exist. The caption file is written
    // only along with a new folder; an existing folder is left as it is.
    if (!folder.isEmpty() && !QFileInfo::exists(folder) && QDir().mkdir(folder)) {
        QFile file(QDir(folder).filePath(QStringLiteral("Tabname.txt")));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            using platform::text::TextEncoding;
            // The mark goes first, as ReadFolderTabName chooses the encoding by it.
            file.write(platform::text::byteOrderMark(TextEncoding::Utf16LE));
            file.write(platform::text::encodeText(platform::resource::loadString(kFavoriteCaption),
                                                  TextEncoding::Utf16LE));
        }
    }
    // Added whether or not the folder could be made: "C:\Parts\" always becomes
    // "C:\Parts\FAVORITE\".
    path += QLatin1Char('\\');
}

QString ReadFolderTabName(const QString& folder, const QString& fallback)
{
    const QString name = platform::paths::findEntryIgnoringCase(folder, u"TABNAME.TXT");
    QFile file(QDir(folder).filePath(name));
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fallback;
    const QByteArray bytes = file.read(kCaptionBytes);
    const platform::text::TextEncoding encoding = platform::text::encodingFromMark(bytes);
    QString line = platform::text::decodeText(bytes, encoding);
    // Without a line break indexOf gives -1, for which left() returns the whole text, so a
    // one-line file works too.
    line = line.left(line.indexOf(QLatin1Char('\n'))).remove(QLatin1Char('\r'));
    return line.isEmpty() ? fallback : line;
}
