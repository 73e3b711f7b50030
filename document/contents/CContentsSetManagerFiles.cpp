// The import and export of storage-contents and extended-information files.
#include "document/contents/CContentsSetManager.h"

#include "core/util/CsvFields.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentMessages.h"
#include "document/contents/CCsvTable.h"
#include "document/contents/ContentsFields.h"
#include "parts/part/skPart.h"
#include "platform/paths/FileErrorReason.h"
#include "platform/paths/ReplacingFile.h"
#include "platform/text/CodePage.h"
#include "platform/text/Encoding.h"

#include <QHash>

#include <cerrno>
#include <new>

namespace {

// The values go to DocumentMessages as text IDs, so they are fixed numbers and not a sequence that
// can be renumbered.
enum : unsigned {
    ManagementIdCaption = 1033, // "管理ID"
    ContentsRead = 1066,        // "収納内容ファイルを読み込みました。"
    ContentsFailed = 1067,      // "収納内容ファイルの読み込みに失敗しました。\r\n[%s]"
    ExtendedInfoRead = 1068,    // "拡張情報ファイルを読み込みました。"
    ExtendedInfoFailed = 1069,  // "拡張情報ファイルの読み込みに失敗しました。\r\n[%s]"
    RowTaken = 1070,            // "○"
    RowRefused = 1071,          // "×"
    NoSuchPart = 1072,          // "図面上に管理IDを持ったパーツが見つかりませんでした"
    RowRead = 1073,             // "正常に読み込み込まれました"
    NoManagementId = 1074,      // "管理IDが指定されていないため、読み込まれませんでした。"
    CannotOpenCsv = 36354,      // "ＣＳＶファイル %s を開くことができません"
};

bool isExtended(int fieldKind) { return fieldKind == ContentsFields::ExtendedInfo; }

// The object ID of the first live part carrying each management ID, gathered in one pass.
QHash<QString, std::uint64_t> partsByManagementID(const skPrimitiveList* list)
{
    QHash<QString, std::uint64_t> parts;
    if (!list)
        return parts;
    // When two parts share a management ID the first one wins: insert() would overwrite the entry,
    // so contains() is asked first. Parts without an ID may land under the empty key, which
    // importFile never looks up.
    for (skPrimitive* object : list->GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object); part && !parts.contains(part->GetManagementID()))
            parts.insert(part->GetManagementID(), part->m_id.GetValue());
    return parts;
}

// A field as the import reads it back: quoted when it holds a comma, a quote or a line break,
// and also when it begins or ends with white space, which the reader trims from a line's ends.
QString csvField(const QString& text)
{
    const QString quoted = QuoteCsvField(text);
    // A result that differs from the text is already quoted, and a second pair of quotes would
    // change the value. Empty text has to be ruled out before front() and back(), which need at
    // least one character. If " A1" comes back unchanged, its leading space takes it on to the
    // last line, which puts it in quotes.
    if (quoted != text || text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return quoted;
    return u'"' + text + u'"';
}

// CP932 when every character survives it, else UTF-8 with a byte-order mark.
QByteArray encodeFile(const QString& text)
{
    // The round trip reveals any loss: a character the code page lacks comes back different, and
    // one such character is enough to send the whole file out as UTF-8.
    const QByteArray ansi = platform::text::toAnsi(text);
    if (platform::text::fromAnsi(ansi) == text)
        return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

bool CContentsSetManager::ImportText(const QString& path, QStringList& resultLines)
{
    return importFile(path, ContentsFields::StorageContents, resultLines);
}

bool CContentsSetManager::ImportExtendedInfo(const QString& path, QStringList& resultLines)
{
    return importFile(path, ContentsFields::ExtendedInfo, resultLines);
}

bool CContentsSetManager::ExportCsv(const QString& path)
{
    return exportFile(path, ContentsFields::StorageContents);
}

bool CContentsSetManager::ExportExtendedInfoCsv(const QString& path)
{
    return exportFile(path, ContentsFields::ExtendedInfo);
}

// Both failing returns come before the first change to the definitions or sets. From there on a
// refused row only gets its own result line; it neither stops the import nor turns the return
// value to false.
bool CContentsSetManager::importFile(const QString& path, int fieldKind, QStringList& resultLines)
{
    resultLines.clear();
    const bool extended = isExtended(fieldKind);
    // The whole file is read before anything changes.
    CCsvTable table;
    try {
        if (!table.ReadFile(path)) {
            DocumentMessages::Report(CannotOpenCsv, path);
            return false;
        }
    } catch (const std::bad_alloc&) {
        // Holding and splitting a large file can run out of memory. Catching that here, while the
        // old definitions and sets are still in place, makes it an ordinary failed read.
        DocumentMessages::Report(extended ? ExtendedInfoFailed : ContentsFailed, platform::paths::FileErrorReason(ENOMEM));
        return false;
    }
    const bool hasRows = table.GetRowCount() > 0;

    // An existing definition of a column's name (in any case) gives the column its type.
    std::vector<std::uint16_t> types = table.m_types;
    // This has to run before the definitions are freed below, because it reads their types. A
    // match overrides the suffix in the file: with an existing real field "price", the column
    // "Price:N" stays real. If several definitions match, the last one decides.
    for (int column = 0; column < table.GetColumnCount(); ++column)
        for (const auto& field : ContentsFields::Array(fieldKind))
            if (field->m_name.compare(table.m_header[column], Qt::CaseInsensitive) == 0)
                types[std::size_t(column)] = field->m_type;

    StorageContentsFieldArray& fields = ContentsFields::Array(fieldKind);
    FreeStorageContentsFields(fields);
    // The first column holds the management IDs; a file of a header only defines every column.
    for (int column = hasRows ? 1 : 0; column < table.GetColumnCount(); ++column)
        fields.push_back(std::make_unique<CStorageContentsField>(table.m_header[column], types[std::size_t(column)]));
    // The old sets must go before the rows are added, since removal by kind would take the new
    // sets as well.
    RemoveSetsOfKind(extended ? ExtendedInfoSets : StorageContentsSets);

    const QHash<QString, std::uint64_t> parts = partsByManagementID(primitiveList());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const QString managementID = table.GetCell(row, 0);
        // The row starts out refused for want of an ID, and each test it passes moves the outcome
        // on: an ID no live part carries gives NoSuchPart, a found part gives RowRead with the
        // mark RowTaken.
        unsigned mark = RowRefused;
        unsigned outcome = NoManagementId;
        if (!managementID.isEmpty()) {
            const std::uint64_t partID = parts.value(managementID, 0);
            outcome = NoSuchPart;
            if (partID != 0) {
                // One of the two part IDs is set and the other stays 0. exportFile relies on that
                // 0 to leave out sets of the other kind. Two rows with the same management ID make
                // two sets for the part.
                auto set = std::make_unique<CContentsDataSet>(extended ? 0 : partID, extended ? partID : 0);
                // Column 0 is the management ID and is not stored as a value. A row shorter than
                // the header still gets an entry for each remaining column, with empty text.
                // Extended information is stored as text here, whatever type its definition has.
                for (int column = 1; column < table.GetColumnCount(); ++column)
                    set->SetData(std::make_unique<CStorageContentsData>(
                        table.m_header[column], extended ? std::uint16_t(ContentsText) : types[std::size_t(column)],
                        table.GetCell(row, column)));
                AddSet(std::move(set));
                setModified();
                mark = RowTaken;
                outcome = RowRead;
            }
        }
        // The three texts are filled in by a single arg() call, so a management ID that contains
        // something like "%4" is not taken for a placeholder. Rows count from 1 without the header
        // and blank lines.
        resultLines << QStringLiteral("%1\t%2\t%3\t%4")
                           .arg(row + 1)
                           .arg(DocumentMessages::Text(mark), managementID, DocumentMessages::Text(outcome));
    }
    // Needed even when every row was refused, because the definitions and the sets have been
    // replaced by then.
    setModified();
    if (!hasRows)
        DocumentMessages::Inform(extended ? ExtendedInfoRead : ContentsRead);
    return true;
}

bool CContentsSetManager::exportFile(const QString& path, int fieldKind)
{
    const bool extended = isExtended(fieldKind);
    const StorageContentsFieldArray& fields = ContentsFields::Array(fieldKind);
    QString text = csvField(DocumentMessages::Text(ManagementIdCaption));
    for (const auto& field : fields)
        text += u',' + csvField(field->m_name);
    text += QStringLiteral("\r\n");
    const skPrimitiveList* list = primitiveList();
    // Each set gives one line, so a part with three storage-contents sets appears three times
    // under the same management ID. Without a list only the header line is written.
    for (int k = 0; list && k < m_sets.GetSize(); ++k) {
        const CContentsDataSet& set = *m_sets.GetSet(k);
        const std::uint64_t id = extended ? set.m_extendedInfoPartID : set.m_contentsPartID;
        if (id == 0)
            continue;
        // FindByID takes the ID in two halves, the low 32 bits first: 0x0000000200000005 is passed
        // as 5 and 2. A set whose part is not found, or is no skPart, is left out of the file.
        auto* part = dynamic_cast<skPart*>(list->FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
        if (!part)
            continue;
        text += csvField(part->GetManagementID());
        for (const auto& field : fields)
            text += u',' + csvField(set.GetValue(field->m_name));
        text += QStringLiteral("\r\n");
    }
    QString reason;
    if (!platform::paths::WriteFileReplacing(path, encodeFile(text), &reason)) {
        DocumentMessages::ReportCannotCreate(path, reason);
        return false;
    }
    // Reached only after the file was written; a failed export returns before the document is
    // marked.
    setModified();
    return true;
}
