/*
 * Runs the property dialogs of a part file and writes their results back into its separate blocks.
 * Each command reads the file into a master, presets a dialog from it, and on OK copies the
 * dialog's values into the same master before writing, so what the dialog does not show keeps the
 * value read. The writes go in a fixed order and stop at the first failure, which leaves earlier
 * blocks already changed. A plan symbol rebuilt while the dialog was being filled is written along
 * with the rest.
 */
#include "palettes/PartFileEditing.h"

#include "palettes/PaletteText.h"
#include "palettes/skAttrChangeDialog.h"
#include "palettes/skAttrChangeDialog3.h"
#include "palettes/skBathMergeDialog.h"

#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

constexpr unsigned kDamagedSymbolBlock = 38995;
constexpr char kStorageLitre[] = "STORAGE_SIZE_LITER";
constexpr char kRemarks1[] = "REMARKS1";
constexpr char kRemarks2[] = "REMARKS2";
// Block 1's box: four reals from byte 28, so the block holds at least 60 bytes.
constexpr qsizetype kSymbolBoxAt = 28;
constexpr qsizetype kSymbolBoxEnd = kSymbolBoxAt + 4 * 8;

// Goes through an integer so that the little-endian bytes give the same number on any host. The
// caller must have checked that eight bytes exist from `at`.
double RealAt(const QByteArray& block, qsizetype at)
{
    double value = 0;
    const quint64 bits = qFromLittleEndian<quint64>(block.constData() + at);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Rebuilds the plan symbol from the file: its symbol block, else the model's outline.
bool RebuildSymbol(const QString& file, skPartMaster& master)
{
    CCWSDKApi& api = ModelFileAccess();
    int handle = 0;
    // Both calls answer 0 on success. The second runs only when the first fails, so false means
    // that neither gave a handle.
    if (api.Mmi_GetSymbolBlockHandle(file, &handle) != 0 && api.Mmi_GetLimitedWireSymbolHandle(file, &handle, 3, 1000) != 0)
        return false;
    skPartMaster::BuildSymbol(handle, master, 1.0);
    master.ComputeBounds();
    return true;
}

// The three areas and the allowed storage of the file into the dialog (the litre figure of its
// key/value data when the dialog shows litres); without a size block the areas stay 0 and the
// plan symbol is rebuilt from the model. True when the symbol was rebuilt.
template <class Dialog>
bool PresetAreas(Dialog& dialog, const QString& file, skPartMaster& master)
{
    bool symbolRead = false;
    if (ReadPartSizeBlock(file, master) == PartFileOk) {
        dialog.m_solidArea = master.SolidArea;
        dialog.m_workArea = master.WorkArea;
        dialog.m_movableArea = master.MovableArea;
        dialog.m_allowedStorage = master.AllowedStorage;
    } else {
        symbolRead = RebuildSymbol(file, master);
    }
    // Read whether or not the size block was there, since the litre figure, and the remarks that
    // EditPartFileProperties fetches afterwards, come from these items.
    ReadPartDataBlock(file, master);
    if (dialog.m_storageUnit != 0) {
        double litres = 0;
        master.GetDataItem(QString::fromLatin1(kStorageLitre), &litres, nullptr);
        dialog.m_allowedStorage = litres;
    }
    return symbolRead;
}

// The dialog's allowed storage into the master: its storage figure in file metres, or the litre
// item of its key/value data.
template <class Dialog>
void TakeAllowedStorage(skPartMaster& master, const Dialog& dialog)
{
    if (dialog.m_storageUnit == 0)
        master.AllowedStorage = dialog.m_allowedStorage;
    else
        master.SetDataItem(QString::fromLatin1(kStorageLitre), 0, dialog.m_allowedStorage, {},
                           CPrimitiveAttribute::TypeDouble);
}

} // namespace

// False covers both a cancelled dialog and a failed write. The properties, size and data blocks
// are written in that order, each only if the one before succeeded.
bool ChangePartFileProperties(const QString& path, QWidget* palette)
{
    const QString file = platform::paths::toFileSystemPath(path);
    skPartMaster master;
    skAttrChangeDialog dialog(palette);
    PresetCatalogueTexts(dialog, master, ReadPartProperties(file, master) == PartFileOk, path);
    const bool symbolRead = PresetAreas(dialog, file, master);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    master.Maker = dialog.m_maker;
    master.Name1 = master.Name2 = dialog.m_name;
    master.Number1 = master.Number2 = dialog.m_number;
    master.Spec = dialog.m_spec;
    master.Price = dialog.m_price;
    master.SolidArea = dialog.m_solidArea;
    master.WorkArea = dialog.m_workArea;
    master.MovableArea = dialog.m_movableArea;
    TakeAllowedStorage(master, dialog);
    int result = WritePartProperties(master, file, false);
    if (!result)
        result = WritePartSizeBlock(master, file);
    // The litre figure is the only value of this dialog kept in the data block, so with the other
    // storage unit the block is left alone.
    if (!result && dialog.m_storageUnit != 0)
        result = WritePartDataBlock(file, master);
    if (result) {
        ShowPartFileError(result, path);
        return false;
    }
    // With no rebuilt symbol there is nothing more to write and the change counts as done.
    return !symbolRead || WritePartFileBlocks(master, file, -1, 0, false);
}

// Takes the leading whole number of a price: " 1200.50" gives "1200", "-5x" gives "-5" and "+007"
// gives "7". Text without leading digits, a lone sign, or a number too large for 64 bits gives an
// empty string.
QString WholePriceText(const QString& price)
{
    const QString text = price.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    const qsizetype digits = end;
    // isDigit also accepts digits of other scripts, so the code limit keeps the scan to ASCII 0 to
    // 9.
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end == digits)
        return {};
    bool ok = false;
    const qlonglong value = text.left(end).toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

QString PartFileBaseName(const QString& path)
{
    // Backslashes are turned round first because QFileInfo does not split on them on every
    // platform. Only the last suffix is dropped, so "a\sink.v2.x" gives "sink.v2".
    return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
}

// Sets the box only when it answers Read. The stored corners are in the model's own unit and are
// scaled by its factor.
SymbolBoxRead ReadPlanSymbolBox(const QString& path, skRect& box)
{
    const QString file = platform::paths::toFileSystemPath(path);
    CCWSDKApi& api = ModelFileAccess();
    Mmt_PartsDefInfo info;
    if (api.Mmi_GetPartsDefInfo(file, -1, &info) != 0)
        return SymbolBoxRead::Missing;
    const double factor = ModelUnitFactor(info.unitCode);
    std::uint32_t size = 0;
    QByteArray block;
    if (api.Mmi_GetExtendBlock(file, -1, PartFileBlock::PlanSymbol, &size) != 0 || size == 0
        || api.Mmi_GetExtendBlockData(file, -1, PartFileBlock::PlanSymbol, &block) != 0 || block.isEmpty())
        return SymbolBoxRead::Missing;
    // The four reals start at bytes 28, 36, 44 and 52 and the last ends at 60, so a block of 59
    // bytes is Damaged and one of 60 is read.
    if (block.size() < kSymbolBoxEnd)
        return SymbolBoxRead::Damaged;
    const double x1 = RealAt(block, kSymbolBoxAt), y1 = RealAt(block, kSymbolBoxAt + 8);
    const double x2 = RealAt(block, kSymbolBoxAt + 16), y2 = RealAt(block, kSymbolBoxAt + 24);
    box = skRect(x1 * factor, y1 * factor, x2 * factor, y2 * factor);
    return SymbolBoxRead::Read;
}

void ReportDamagedSymbolBlock(const QString& path)
{
    AfxMessageBox(FormatTableString(kDamagedSymbolBlock, {QDir::toNativeSeparators(path)}));
}

// Answers 1 when everything was written and 0 when cancelled or failed. The path is replaced by
// the dialog's after OK, even if the writing then fails, and is untouched on cancel.
int EditPartFileProperties(QString& path, QWidget* palette)
{
    const QString file = platform::paths::toFileSystemPath(path);
    skPartMaster master;
    skAttrChangeDialog3 dialog(palette);
    const bool read = ReadPartFileInfo(file, master) == PartFileOk;
    PresetCatalogueTexts(dialog, master, read, path);
    // When the information could not be read, the dialog keeps its own initial values for these
    // three fields.
    if (read) {
        dialog.m_heightMethod = master.PlacementKind;
        dialog.m_baseHeight = master.PlacementHeight;
        dialog.m_watt = master.Watt;
    }
    const bool symbolRead = PresetAreas(dialog, file, master);
    master.GetDataItem(QString::fromLatin1(kRemarks1), nullptr, &dialog.m_remarks1);
    master.GetDataItem(QString::fromLatin1(kRemarks2), nullptr, &dialog.m_remarks2);
    dialog.m_sizeInfo = master.SizeInfo;
    dialog.m_total = master.Total ? 1 : 0;
    dialog.m_path = file;
    // The dialog owns this copy. The master here changes only after OK, when the dialog's values
    // are taken over.
    dialog.m_master.reset(master.Clone());
    dialog.m_symbolRead = symbolRead;
    if (dialog.DoModal() != platform::ui::IDOK)
        return 0;
    path = dialog.m_path;
    return ApplyPartFileAttrChange(master, dialog, dialog.m_path, symbolRead);
}

// Leaves out the allowed storage, which depends on the unit in use and is taken over by
// TakeAllowedStorage. The single name and number of the dialog fill both fields of the master.
void TakeRegistrationValues(skPartMaster& master, const skAttrChangeDialog3& dialog)
{
    master.Maker = dialog.m_maker;
    master.Name1 = master.Name2 = dialog.m_name;
    master.Number1 = master.Number2 = dialog.m_number;
    master.Spec = dialog.m_spec;
    master.Price = dialog.m_price;
    master.PlacementKind = dialog.GetHeightMethod();
    master.PlacementHeight = dialog.m_baseHeight;
    master.SolidArea = dialog.m_solidArea;
    master.WorkArea = dialog.m_workArea;
    master.MovableArea = dialog.m_movableArea;
    master.Watt = dialog.m_watt;
    master.SizeInfo = dialog.m_sizeInfo;
    master.SetDataItem(QString::fromLatin1(kRemarks1), 0, 0, dialog.m_remarks1, CPrimitiveAttribute::TypeText);
    master.SetDataItem(QString::fromLatin1(kRemarks2), 0, 0, dialog.m_remarks2, CPrimitiveAttribute::TypeText);
    master.Total = dialog.m_total ? 1 : 0;
}

int ApplyPartFileAttrChange(skPartMaster& master, const skAttrChangeDialog3& dialog, const QString& path,
                            bool symbolRead)
{
    TakeRegistrationValues(master, dialog);
    // Must come before the writes, as the storage figure may land in the master or among its data
    // items, and these are saved by different steps below.
    TakeAllowedStorage(master, dialog);

    const QString file = platform::paths::toFileSystemPath(path);
    // Every failure stops and is reported, a file that cannot be written (1) too.
    int result = WritePartProperties(master, file, true);
    if (!result)
        result = WritePartSizeBlock(master, file);
    if (result) {
        ShowPartFileError(result, path);
        return 0;
    }
    if (symbolRead && !WritePartFileBlocks(master, file, -1, 0, false))
        return 0;
    // Written whatever the storage unit, because both remarks are data items too.
    if (const int written = WritePartDataBlock(file, master)) {
        ShowPartFileError(written, path);
        return 0;
    }
    return 1;
}

// Only the surfaces are written back. The catalogue texts are preset for the dialog and never
// saved from here.
bool EditPartBathMerge(const QString& path)
{
    const QString file = platform::paths::toFileSystemPath(path);
    skBathMergeDialog dialog;
    dialog.m_path = file;
    ReadPartBathMergeBlock(file, dialog.m_surfaces);
    skPartMaster master;
    PresetCatalogueTexts(dialog, master, ReadPartProperties(file, master) == PartFileOk, path);
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    if (const int result = WritePartBathMergeBlock(file, dialog.m_surfaces)) {
        ShowPartFileError(result, path);
        return false;
    }
    return true;
}
