/*
 * Finds where a model file lies when a layout still names its old folder. LocateModelFile takes
 * the stored path if a file is there, and otherwise asks MovedPath for a candidate and checks that
 * one on disk too. MovedPath works on text alone: it cuts the path into folder and file name below
 * the data folder and looks both up in a fixed table.
 */
#include "core/persist/ShippedFolderMoves.h"

#include "platform/paths/FileSystemPath.h"

#include <QFileInfo>

namespace ShippedFolderMoves {

namespace {

// One row of the table. Both folders are relative to the data folder, with backslashes and no
// slash at either end, because MovedPath compares the whole folder text and adds the separators
// itself.
struct Move
{
    const char16_t* from; // the old folder below the data folder
    const char16_t* file; // the file title (a pair's without its hand) that moved; null for every file
    const char16_t* to;   // the folder it lies in now
};

// The English folders of the parts, small items and partitions, and the doors and windows that lay
// straight in the fit folder.
constexpr Move kMoves[] = {
    {u"parts\\Desk\\Flat\\Standard", nullptr, u"parts\\デスク\\平机\\奥行700"},
    {u"parts\\Desk\\Flat\\Wide", nullptr, u"parts\\デスク\\平机\\奥行800"},
    {u"parts\\Desk\\Side\\Wagon", nullptr, u"parts\\デスク\\脇机\\ワゴン"},
    {u"parts\\Chair\\Task\\Swivel", nullptr, u"parts\\チェア\\事務用\\回転椅子"},
    {u"parts\\Chair\\Meeting\\Stacking", nullptr, u"parts\\チェア\\会議用\\スタッキング"},
    {u"parts\\Table\\Meeting\\Rectangle", nullptr, u"parts\\テーブル\\会議用\\角型"},
    {u"parts\\Table\\Meeting\\Round", nullptr, u"parts\\テーブル\\会議用\\丸型"},
    {u"parts\\Storage\\Cabinet\\Double", nullptr, u"parts\\収納\\書庫\\両開き"},
    {u"parts\\Storage\\Cabinet\\Drawer", nullptr, u"parts\\収納\\書庫\\引出し"},
    {u"parts\\Storage\\Shelf\\Open", nullptr, u"parts\\収納\\棚\\オープン"},
    {u"parts\\Storage\\Locker\\Personal", nullptr, u"parts\\収納\\ロッカー\\個人用"},
    {u"parts\\Sofa\\Lounge\\Sofa", nullptr, u"parts\\ソファ\\応接\\ソファ"},
    {u"acssry\\Green\\Plant\\Floor", nullptr, u"acssry\\グリーン\\観葉植物\\床置き"},
    {u"acssry\\Machine\\Copier\\Floor", nullptr, u"acssry\\OA機器\\複合機\\床置き"},
    {u"acssry\\Machine\\Shredder\\Floor", nullptr, u"acssry\\OA機器\\シュレッダー\\床置き"},
    {u"acssry\\Machine\\Printer\\Desktop", nullptr, u"acssry\\OA機器\\プリンタ\\卓上"},
    {u"acssry\\Machine\\Computer\\Desktop", nullptr, u"acssry\\OA機器\\パソコン\\卓上"},
    {u"partition\\Panel\\Fabric\\H1600", nullptr, u"partition\\パネル\\布張り\\H1600"},
    {u"partition\\Panel\\Fabric\\H1200", nullptr, u"partition\\パネル\\布張り\\H1200"},
    {u"fit", u"DoorSingle", u"fit\\ドア\\開き戸\\片開き"},
    {u"fit", u"DoorDouble", u"fit\\ドア\\開き戸\\両開き"},
    {u"fit", u"DoorSliding", u"fit\\ドア\\引戸\\引違い"},
    {u"fit", u"WindowSliding", u"fit\\窓\\引違い窓\\腰窓"},
    {u"fit", u"WindowCasement", u"fit\\窓\\開き窓\\小窓"},
};

QString WithBackslashes(QString path)
{
    return path.replace(u'/', u'\\');
}

// Whether the file title is the moved one's, or one hand of that pair.
bool SameTitle(const QString& title, const QString& moved)
{
    if (title.compare(moved, Qt::CaseInsensitive) == 0)
        return true;
    // "DoorSingleL" is one character longer than "DoorSingle" and ends in a hand letter, so it
    // matches; "DoorSingleX" does not.
    return title.size() == moved.size() + 1 && title.startsWith(moved, Qt::CaseInsensitive)
        && QStringLiteral("LlRr").contains(title.back());
}

bool IsFile(const QString& path)
{
    const QString file = platform::paths::toFileSystemPath(path);
    return !file.isEmpty() && QFileInfo(file).isFile();
}

} // namespace

QString MovedPath(const QString& path, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return {};
    // The closing backslash keeps a sibling such as "C:\DataOld" from passing as part of
    // "C:\Data". The data folder is expected without a slash at its end, as a doubled one would
    // match nothing.
    const QString prefix = WithBackslashes(dataFolder) + u'\\';
    const QString stored = WithBackslashes(path);
    if (!stored.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    const QString relative = stored.mid(prefix.size());
    const qsizetype slash = relative.lastIndexOf(u'\\');
    if (slash < 0)
        return {};
    // "fit\DoorSingleL.M3D" splits into the folder "fit", the name "DoorSingleL.M3D" and the title
    // "DoorSingleL".
    const QString folder = relative.left(slash), name = relative.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString title = dot < 0 ? name : name.left(dot);
    // The folder must match as a whole, so a subfolder of a listed folder is not moved. Several
    // rows share "fit", so a title that differs goes on to the next row.
    for (const Move& move : kMoves) {
        if (folder.compare(QString::fromUtf16(move.from), Qt::CaseInsensitive) != 0)
            continue;
        if (move.file && !SameTitle(title, QString::fromUtf16(move.file)))
            continue;
        // The full name is put back with its hand, extension and letter case; only the folder
        // changes.
        return dataFolder + u'\\' + QString::fromUtf16(move.to) + u'\\' + name;
    }
    return {};
}

QString LocateModelFile(const QString& path, const QString& dataFolder)
{
    if (IsFile(path))
        return path;
    const QString moved = MovedPath(path, dataFolder);
    return !moved.isEmpty() && IsFile(moved) ? moved : path;
}

} // namespace ShippedFolderMoves
