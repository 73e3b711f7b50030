/*
 * Carries the catalogue texts of one door or window file, or of a left and right pair, from disk
 * through a dialog and back. Each file is read into an entry of its own, five texts are lifted out
 * of it for the dialog, and on OK they are put back into that same entry, which is then written. A
 * file's position in the list doubles as its side index, 0 for left and 1 for right, and selects
 * which name and number of the entry are used.
 */
#include "palettes/FittingFileEditing.h"

#include "palettes/skAttrChangeFitCssDialog.h"
#include "palettes/skAttrChangeFitDialog.h"

#include "core/PartModelSummary.h"
#include "elements/door/skDoorMaster.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// The five texts one side of a dialog shows.
struct FittingTexts
{
    QString maker, name, number, spec, price;
};

// A pair's left file holds its product name and number in the first fields, the right file in
// the second ones (each file keeps both hands' names); a single file uses the first ones. The
// product details are the block's one details text.
FittingTexts TextsOf(const skDoorMaster& entry, int side)
{
    return {entry.Maker, entry.Name[size_t(side)], entry.Number[size_t(side)], entry.Spec[0], entry.PriceText};
}

// The reverse of TextsOf. It must be given the same side, because the other side's name and number
// are left as they were read and go back to the file with the entry.
void TakeTexts(skDoorMaster& entry, int side, const FittingTexts& texts)
{
    entry.Maker = texts.maker;
    entry.Name[size_t(side)] = texts.name;
    entry.Number[size_t(side)] = texts.number;
    entry.Spec[0] = texts.spec;
    entry.PriceText = texts.price;
}

// Runs the dialog for one or two files; false when cancelled.
bool AskTexts(const QStringList& files, std::vector<FittingTexts>& texts, QWidget* parent)
{
    if (files.size() == 1) {
        skAttrChangeFitDialog dialog(parent);
        FittingTexts& t = texts[0];
        dialog.m_maker = t.maker, dialog.m_name = t.name, dialog.m_spec = t.spec;
        dialog.m_number = t.number, dialog.m_price = t.price;
        if (dialog.DoModal() != platform::ui::IDOK)
            return false;
        // The values follow the member order of FittingTexts. All five are strings, so a swapped
        // pair would still compile.
        t = {dialog.m_maker, dialog.m_name, dialog.m_number, dialog.m_spec, dialog.m_price};
        return true;
    }
    skAttrChangeFitCssDialog dialog(parent);
    for (int i = 0; i < 2; ++i) {
        const FittingTexts& t = texts[size_t(i)];
        dialog.m_file[i] = QFileInfo(files[i]).fileName();
        dialog.m_maker[i] = t.maker, dialog.m_name[i] = t.name, dialog.m_number[i] = t.number;
        dialog.m_spec[i] = t.spec, dialog.m_price[i] = t.price;
    }
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    for (int i = 0; i < 2; ++i)
        texts[size_t(i)] = {dialog.m_maker[i], dialog.m_name[i], dialog.m_number[i], dialog.m_spec[i], dialog.m_price[i]};
    return true;
}

} // namespace

bool ReadFittingProperties(const QString& path, skDoorMaster& entry)
{
    const QString file = platform::paths::toFileSystemPath(path);
    // Held until the function returns, so the lock covers the fallback read of the model as well
    // as the first read.
    std::lock_guard lock(ModelLoadMutex());
    if (ReadPartRecordProperties(file, entry) == PartFileOk)
        return true;
    PartModelSummary model;
    if (!ReadPartModelSummary(file, model))
        return false;
    entry.Maker = model.maker;
    // The model yields a single name and number, so both sides receive them and either side index
    // finds the same text.
    entry.Name = {model.fields[0], model.fields[0]};
    entry.Number = {model.fields[1], model.fields[1]};
    entry.Width = model.width;
    entry.Depth = model.depth;
    entry.Height = model.height;
    return true;
}

FittingEditResult EditFittingFileProperties(const QStringList& files, QWidget* parent)
{
    FittingEditResult result;
    if (files.isEmpty() || files.size() > 2)
        return result;
    std::vector<std::unique_ptr<skDoorMaster>> entries;
    std::vector<FittingTexts> texts;
    for (const QString& file : files) {
        auto entry = std::make_unique<skDoorMaster>();
        ReadFittingProperties(file, *entry);
        // The size is taken before this entry is added, so it is the index of the current file: 0
        // for the first and 1 for the second.
        texts.push_back(TextsOf(*entry, int(entries.size())));
        entries.push_back(std::move(entry));
    }
    if (!AskTexts(files, texts, parent)) {
        result.cancelled = true;
        return result;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        skDoorMaster& entry = *entries[size_t(i)];
        TakeTexts(entry, int(i), texts[size_t(i)]);
        const QString file = platform::paths::toFileSystemPath(files[i]);
        // A failure does not end the loop. A pair whose left file fails and whose right file
        // succeeds ends with failed 1 and written 1.
        if (const int code = WritePartRecordProperties(entry, file, true); code != PartFileOk) {
            ShowPartFileError(code, files[i]);
            ++result.failed;
        } else {
            ++result.written;
        }
    }
    return result;
}
