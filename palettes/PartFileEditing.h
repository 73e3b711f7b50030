// The edits of one part file that the part commands of the thumbnail palettes run: its
// properties in the registration dialog, and the plan box its plan symbol block records.
#pragma once

#include "core/geometry/skRect.h"
#include "parts/partfile/PartFileMaster.h"

#include <QString>

class QWidget;
class skAttrChangeDialog3;
class skPartMaster;

// The property change dialog on the part file: its catalogue texts, areas and allowed storage
// written back into the file on OK (with its plan symbol when that had to be rebuilt from the
// model). True when written; false when cancelled or after a failure message.
bool ChangePartFileProperties(const QString& path, QWidget* palette);
// The registration dialog on the part file: its texts, height setting, areas, storage and
// remarks; on OK (or after the dialog saved a copy) the values are written into the file that
// the dialog last named, which `path` then holds. 1 when written, 0 when cancelled or after a
// failure message.
int EditPartFileProperties(QString& path, QWidget* palette);
// Writes the dialog's values through the master into the file's properties, sizes and key/value
// data (and its plan symbol when symbolRead): 1 when written, 0 after a failure message.
int ApplyPartFileAttrChange(skPartMaster& master, const skAttrChangeDialog3& dialog, const QString& path,
                            bool symbolRead);

// The extended property dialog on the part file: the part's height and the size its plan
// symbol is scaled to. 1 when the symbol block was rewritten, else 0 (after a message when
// something could not be read or written).
int ChangePartFileExtAttributes(const QString& path);
// Scales the shape records of a plan symbol block (line points and text positions) by sx and sy
// and sets its box to the width and depth (model units) centred on the origin. False for a
// block too short for its box or whose records reach past its end (left as it was).
bool RescaleSymbolBlock(QByteArray& block, double width, double depth, double sx, double sy);

// The opening merge dialog on the part file (or the left and right files of a pair path with
// "?"): the polylines selected on the plan stored as the opening shape. 1 when written.
int EditPartOpeningMerge(const QString& path, bool pair);
// The opening shape in the mode (0 front, 1 back, 2 both sides with one shape, 3 front and
// back) from the polylines selected in the open document: 0 written, 2 read-only or not
// written, 3 missing file, 10 refused after a message.
int WritePartOutlineBlock(const QString& path, int mode);

// The bath merge dialog on the part file: the patterns of the faces its openings show (block
// 2). True when the block was written.
bool EditPartBathMerge(const QString& path);

// The plan box that a part file's plan symbol block (block 1) records, in millimetres: the
// block's four reals at bytes 28, 36, 44 and 52 (x1, y1, x2, y2) times the model's unit factor.
enum class SymbolBoxRead { Read, Missing, Damaged };
SymbolBoxRead ReadPlanSymbolBox(const QString& path, skRect& box);
// The message of a block 1 too short for its box (string 38995 with the path).
void ReportDamagedSymbolBlock(const QString& path);

// The price text as a whole number: the digits at its start ("%d"), an empty text for none.
QString WholePriceText(const QString& price);
// The file name without folder and extension.
QString PartFileBaseName(const QString& path);

// The dialog values every part-file editor writes into the master: texts, height setting,
// power consumption, size information, the three areas, remarks and the tallies flag (not the
// allowed storage, whose unit the callers treat apart).
void TakeRegistrationValues(skPartMaster& master, const skAttrChangeDialog3& dialog);

// The catalogue texts of a part-file dialog (maker, name, number, product details, whole price)
// from the master; only the file's name as the name when its properties could not be read.
template <class Dialog>
void PresetCatalogueTexts(Dialog& dialog, const PartFileMaster& master, bool read, const QString& path)
{
    if (!read) {
        dialog.m_name = PartFileBaseName(path);
        return;
    }
    dialog.m_maker = master.Maker;
    dialog.m_name = master.Name1;
    dialog.m_number = master.Number1;
    dialog.m_spec = master.Spec;
    dialog.m_price = WholePriceText(master.Price);
}

