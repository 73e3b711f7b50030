// The document's single owner of contents sets of both kinds: it stores them with the layout,
// writes them into the XML export, finds and removes sets by part and by kind, drops the sets
// whose parts are gone for good, and runs the keyword searches over their values.
#pragma once

#include "core/ModelServices.h"
#include "document/contents/CContentDataList.h"
#include "document/contents/CSearchResult.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class CCorbelDoc;
class CDlgStorageContents;
class skPrimitive;
class skPrimitiveList;

class CContentsSetManager
{
public:
    // The kinds RemoveSetsOfKind takes.
    enum Kind { ExtendedInfoSets = 1, StorageContentsSets = 2 };

    CContentsSetManager() = default;
    CContentsSetManager(const CContentsSetManager&) = delete;
    CContentsSetManager& operator=(const CContentsSetManager&) = delete;
    virtual ~CContentsSetManager();

    // The list's storage "SimpleDataList" in the current storage (the document passes index -1).
    virtual int LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // Adds the element "contents" with one "item" per set, in list order.
    virtual XmlElementPtr WriteXml(IXmlWriter& writer, const XmlElementPtr& parent);
    virtual void ReadXml(const XmlElementPtr& element) { (void)element; }
    virtual QString GetXmlTag() const { return QStringLiteral("contents"); }

    // The document the manager marks modified (none: nothing is marked).
    void SetDocument(CCorbelDoc* document) { m_document = document; }
    CContentDataList& Sets() { return m_sets; }
    const CContentDataList& Sets() const { return m_sets; }
    // Appends a set (the list owns it).
    CContentsDataSet* AddSet(std::unique_ptr<CContentsDataSet> set);

    // Appends to `sets`, in list order, every storage-contents set of the part.
    void FindSetsOfPart(std::uint64_t partID, std::vector<CContentsDataSet*>& sets) const;
    // The part's extended information: its first extended-information set, or null.
    CContentsDataSet* FindExtendedInfoSet(std::uint64_t partID) const;
    // Deletes the part's storage-contents sets and marks the document modified (also when there were none).
    void RemoveSetsOfPart(std::uint64_t partID);
    // Deletes every set of the kind (2 storage contents, 1 extended information); the document is not marked.
    void RemoveSetsOfKind(int kind);
    // Deletes every set whose part is no live member of the list.
    void RemoveOrphanSets(const skPrimitiveList& list);
    // The object ID of the first live part whose management ID is exactly the text, or 0.
    std::uint64_t FindPartIDByManagementID(const QString& managementID) const;

    // Whether the set is still one of the list's (a dialog's row may outlive its set).
    bool HoldsSet(const CContentsDataSet* set) const;
    // The model's reset: the dialogs close, the marks are forgotten and every set is deleted.
    void Reset();

    // The open storage-contents dialogs, one slot each (null when free).
    static constexpr int kDialogSlots = 10;
    std::array<CDlgStorageContents*, kDialogSlots>& ContentsDialogs() { return m_dialogs; }
    // Frees the dialog's slot (the dialog going away).
    void UnregisterContentsDialog(const CDlgStorageContents* dialog);
    // Closes and deletes every open storage-contents dialog.
    void CloseContentsDialogs();

    // Marks the document modified (nothing without a document).
    void MarkDocumentModified() const { setModified(); }

    // The object IDs of the parts the last contents search marked on the plan.
    std::vector<std::uint64_t>& MarkedPartIDs() { return m_markedPartIDs; }
    const std::vector<std::uint64_t>& MarkedPartIDs() const { return m_markedPartIDs; }

    // The keywords of a search text: ideographic spaces count as spaces, runs of spaces as one,
    // each keyword lower-cased by the user's locale.
    static QStringList PrepareKeywords(const QString& text);
    // Searches the values of every set and then the parts' own attributes; one hit per part.
    void Search(const skPrimitiveList& list, const QString& text, std::vector<CSearchResult>& results) const;
    // Searches the values of every set, of one field (ignoring case) or of all when the name is
    // empty; one hit per set, so a part may be found once per row.
    void SearchInField(const skPrimitiveList& list, const QString& fieldName, const QString& text,
                       std::vector<CSearchResult>& results) const;

    // The storage-contents and extended-information files. An import reads and checks the whole
    // file first: a file that cannot be read changes nothing and says so. Then the definitions of
    // the file's kind and every set of that kind are replaced by the file's; `resultLines` gets
    // one line per data row for the import result dialog (no data rows: a message says the file
    // was read). An export writes every live part's sets of its kind, in CP932 when every
    // character fits and else in UTF-8 with a byte-order mark; a file that cannot be written is
    // reported. Each returns whether the file was processed.
    bool ImportText(const QString& path, QStringList& resultLines);
    bool ImportExtendedInfo(const QString& path, QStringList& resultLines);
    bool ExportCsv(const QString& path);
    bool ExportExtendedInfoCsv(const QString& path);

private:
    bool importFile(const QString& path, int fieldKind, QStringList& resultLines);
    bool exportFile(const QString& path, int fieldKind);
    // The set's live part and the kind of the hit, when the set's values hold one of the keywords.
    bool findInSet(const skPrimitiveList& list, const CContentsDataSet& set, const QStringList& keywords,
                   const QString* fieldName, CSearchResult& hit) const;
    skPrimitiveList* primitiveList() const;
    void setModified() const;

    CContentDataList m_sets;
    std::vector<std::uint64_t> m_markedPartIDs;
    std::array<CDlgStorageContents*, kDialogSlots> m_dialogs{};
    CCorbelDoc* m_document = nullptr;
};
