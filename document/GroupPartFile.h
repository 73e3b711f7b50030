// Group part files (.q3p): the selected objects of a layout, stored to be brought into
// another one. The file is the head (signature, version, preview offset), then, from version
// 3.0 on, the size of a compound-file image and the image (storage "OnEditPartSave" with its
// stream of four unused doubles and the selection's compound form), then the preview metafile
// to the end of the file. Older files hold the selection's archive form instead of the image
// (after four unused doubles from version 2.0) and layer indexes of the older twelve layers.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class CCorbelDoc;

namespace GroupPartFile {

constexpr double kVersion = 10.0;
constexpr double kFirstStorageVersion = 3.0;
constexpr double kFirstReservedVersion = 2.0;

// The whole file of the document's selection with the preview metafile's bytes; empty when the
// selection cannot be stored. The document is not changed.
QByteArray Build(CCorbelDoc& document, const QByteArray& preview);

enum class Outcome {
    Loaded,
    NotGroupFile, // another signature: nothing read
    Damaged,      // a head, size, storage or object that does not hold together: nothing changed
};

struct LoadResult
{
    Outcome outcome = Outcome::Damaged;
    int objects = 0;
    bool olderForm = false; // the objects wait in the document's paste list for the user to place
    int outOfPlan = 0;      // objects left out: their places are no number or beyond any plan
};

// Reads the file's objects into the document's list in one new undo step, selected in place of
// the previous selection (the first as the primary selection). Objects of the older forms go to
// the document's paste list instead, their upper-left corner at the origin and the block's size
// noted, for the paste mode. Everything is checked before the document changes: a file that is
// not a group file or is damaged leaves the document and its selection as they were.
LoadResult Load(QByteArrayView bytes, CCorbelDoc& document);

// The layer of an older file's layer index; -1 for an index the older scheme did not have.
int LayerOfOlderIndex(int index);

} // namespace GroupPartFile
