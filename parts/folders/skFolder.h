// The parts catalogue as folders on disk: below a category folder its tabs, below a tab its
// classes and so on, each captioned by the first line of its "TABNAME.TXT"; the tabs "FAVORITE"
// and "SEARCH" hold the favourites and the search results. skFolder is one folder of such a
// tree in memory, a snapshot that whoever changes the folders rebuilds.
#pragma once

#include <QString>

#include <vector>

class skFolder
{
public:
    skFolder() = default;
    ~skFolder() = default;
    skFolder(const skFolder&) = delete;
    skFolder& operator=(const skFolder&) = delete;

    void SetName(const QString& text) { name = text; }
    void SetCaption(const QString& text) { caption = text; }
    QString GetName() const { return name; }
    QString GetCaption() const { return caption; }

    // Makes node the next sibling (its parent this node's parent); null unlinks the next sibling.
    void LinkAfter(skFolder* node);
    // The names from the root (an absolute folder path) down to this node joined with "\".
    QString GetPath() const;
    int CountChildren() const;
    // The part files (".m3d" as the whole extension, any case) here and below, but not in the
    // "SEARCH" and "FAVORITE" folders; 0 when this folder cannot be listed.
    int CountPartFiles() const;
    // The direct sub-folders other than "SEARCH" and "FAVORITE" (exact names).
    int CountUserFolders() const;
    // This node and every node below it, depth first in sibling order.
    void CollectTree(std::vector<skFolder*>& nodes);

    QString name;    // the folder's own name; the category folder's absolute path for a root
    QString caption; // the text shown for the folder
    skFolder* next = nullptr;
    skFolder* previous = nullptr;
    skFolder* firstChild = nullptr;
    skFolder* parent = nullptr;
};

// Names and captions the root, then reads the whole folder tree below path into it (the root must
// have no children). Null for a null root.
skFolder* BuildPartsFolderTree(skFolder* root, QString path, QString caption);
// Deletes every node below the root; the root keeps its name and caption.
void FreeFolderTree(skFolder* root);
// Given a category folder path ending in "\", the path of its favourites folder ending in "\";
// the folder and its caption file are made when missing (failures are left to the caller's copy).
void EnsureFavoriteFolder(QString& path);

// The caption that always stands for the folder of exactly that name: "お気に入り" for "FAVORITE",
// "検索結果" for "SEARCH"; empty for any other name.
QString FixedFolderCaption(const QString& name);

// The first line of the folder's "TABNAME.TXT" (any case; UTF-16 or UTF-8 by their marks, else
// the ANSI code page), or the fallback when the file is missing or that line is empty.
QString ReadFolderTabName(const QString& folder, const QString& fallback);
