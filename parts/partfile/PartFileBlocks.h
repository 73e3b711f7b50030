#pragma once
// The extension blocks that the program reads and writes in part model files (.m3d), through
// the program's model file access. Every operation takes the part file's full path.
//
// Readers answer 0 (read), 1 (the file cannot be opened for reading), 2 (the block is missing,
// empty or unreadable) or 3 (no memory for it); a reader that fails leaves its target as it was.
// Writers answer 0 (written), 1 (the file cannot be opened or written), 2 (read-only or
// write-protected) or 3 (the file is missing). A writer of several blocks writes them all or
// none: it works on a copy beside the file that replaces the file when every block is in.

#include "core/geometry/skPoint.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CObArray;
class PartFileMaster;
class skDoorMaster;

namespace PartFileBlock {
enum Id : int {
    Definition = 0,
    PlanSymbol = 1,
    BathMerge = 2,
    Outline = 3,
    Properties = 101,
    PlanSymbolRecord = 102, // a door and window model's plan symbol in its archive form
    MovableArea = 104,
    WorkArea = 105,
    SolidArea = 106,
    Size = 107,
    Data = 108,
    ElevationSymbol = 110,
    PickPoints = 122,
    SceneTag = 331, // user data of 3D scene objects
};
} // namespace PartFileBlock

enum PartFileResult : int {
    PartFileOk = 0,
    PartFileCannotOpen = 1,
    PartFileBlockMissing = 2, // readers
    PartFileReadOnly = 2,     // writers
    PartFileNoMemory = 3,     // readers
    PartFileMissing = 3,      // writers
};

// The bath merge surfaces of block 2: wall, ceiling, floor.
struct BathMergeSurfaces
{
    QByteArray surface[3];
};

// Opening outlines of block 3.
enum OutlineKind : int {
    OutlineFront = 0,       // read back: one front outline
    OutlineBack = 1,        // read back: one back outline
    OutlineBothSides = 2,   // one shape for both sides (in the front outline)
    OutlineFrontAndBack = 3 // front and back with their own shapes
};

// --- readers ---
int ReadPartProperties(const QString& path, PartFileMaster& master);
int ReadPartFileInfo(const QString& path, PartFileMaster& master);
int ReadPartPropertyFields(const QString& path, QString& maker, QString& name1, QString& name2, QString& number1,
                           QString& number2, QString& spec, double& price, double& width, double& depth,
                           double& height, QString& sizeInfo);
int ReadPartPropertyStrings(const QString& path, QString& name1);
int ReadPartRecordProperties(const QString& path, skDoorMaster& entry);
int ReadPartSizeBlock(const QString& path, PartFileMaster& master);
int ReadPartMovableAreaBlock(const QString& path, PartFileMaster& master);
int ReadPartWorkAreaBlock(const QString& path, PartFileMaster& master);
int ReadPartSolidAreaBlock(const QString& path, PartFileMaster& master);
int ReadPartDataBlock(const QString& path, PartFileMaster& master);
int ReadPartPickPointBlock(const QString& path, PartFileMaster& master);
int ReadPartBathMergeBlock(const QString& path, BathMergeSurfaces& surfaces);
// kind: OutlineFront, OutlineBack, OutlineBothSides or OutlineFrontAndBack.
int ReadPartOutlineBlock(int& kind, const QString& path, std::vector<skPoint>& front, std::vector<skPoint>& back);

// --- writers ---
// 1 when written; 0 after a failure message or without an application object.
int WritePartDefinitionBlock(PartFileMaster& master, const QString& path, bool fit);
int WritePartPropertiesBlock(const PartFileMaster& master, const QString& path);
int WritePartProperties(const PartFileMaster& master, const QString& path, bool update);
// firstSide: the ninth text is the entry's first-side spec (else its second side's).
int WritePartRecordProperties(const skDoorMaster& entry, const QString& path, bool firstSide);
int WritePartSizeBlock(const PartFileMaster& master, const QString& path);
int WritePartMovableAreaBlock(const QString& path, const PartFileMaster& master);
int WritePartWorkAreaBlock(const QString& path, const PartFileMaster& master);
int WritePartSolidAreaBlock(const QString& path, const PartFileMaster& master);
int WritePartDataBlock(const QString& path, PartFileMaster& master);
int WritePartPickPointBlock(const QString& path, const PartFileMaster& master);
int WritePartBathMergeBlock(const QString& path, const BathMergeSurfaces& surfaces);
// The outlines of kind (OutlineFront, OutlineBack, OutlineBothSides, OutlineFrontAndBack) for a
// part of that width and depth.
int WritePartOutlineBlock(const QString& path, int kind, const std::vector<skPoint>& front,
                          const std::vector<skPoint>& back, double width, double depth);
// symbolKind 0 the plan symbol (block 1), 1 the elevation symbol (block 110). 1 when every
// block was written; 0 after a failure message.
int WritePartFileBlocks(PartFileMaster& master, const QString& path, int modelIndex, int symbolKind, bool fit);

// An area's shapes (block 106, 104 or 105) with the definition, sizes and properties blocks
// of the master, as one change of the file. 1 when every block was written; 0 after a failure
// message.
int WritePartSolidArea(const QString& path, PartFileMaster& master);
int WritePartMovableArea(const QString& path, PartFileMaster& master);
int WritePartWorkArea(const QString& path, PartFileMaster& master);

// The message box of a writer's result (1, 2 or 3); nothing for any other code.
void ShowPartFileError(int code, const QString& path);
