// The catalogue texts of door and window model files edited in the fitting registration dialogs:
// one file in skAttrChangeFitDialog, the left-hand and right-hand files of a pair side by side in
// skAttrChangeFitCssDialog. Each file's texts are written into its properties block as one
// change of that file.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class skDoorMaster;

// The properties of a door or window model file as a catalogue entry: its properties block, or,
// when the block cannot be read, the maker, names, product number and sizes the model itself
// holds. False when neither could be read (the entry then holds nothing of the file).
bool ReadFittingProperties(const QString& path, skDoorMaster& entry);

// What a registration of fitting files came to.
struct FittingEditResult
{
    bool cancelled = false;
    int written = 0; // files whose texts were written
    int failed = 0;  // files whose writing failed (each reported)
};

// The registration dialog on one file or on the two files of a pair (left first); on OK each
// file's texts are written back, a failure reported naming the file while the other file is
// still written.
FittingEditResult EditFittingFileProperties(const QStringList& files, QWidget* parent);
