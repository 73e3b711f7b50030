// The sample catalogue's files that moved: its parts left their English folders for Japanese ones
// and its doors and windows the fit folder for tabs, classes and kinds below it. Layouts and
// interchange files written before name the old places; these find where the files lie now.
#pragma once

#include <QString>

namespace ShippedFolderMoves {

// Where the shipped file that path once named lies now: the data folder joined with its new place
// below it (backslashes); empty when path does not lie in the data folder or names no moved file.
// The old places are matched without regard to case and to the kind of slash. A file name names
// its pair as well: "fit\DoorSingle.M3D" moves with DoorSingleL.M3D and DoorSingleR.M3D.
QString MovedPath(const QString& path, const QString& dataFolder);

// The path of a model file to read: path itself when that file exists, else where the shipped file
// it names lies now when that one exists, else path unchanged.
QString LocateModelFile(const QString& path, const QString& dataFolder);

} // namespace ShippedFolderMoves
