/*
 * Owns the document's contents sets and ties them to parts by 64-bit object ID, with plain scans
 * over the list for finding and removing. It also keeps the open contents dialogs in slots and
 * closes them before the sets are dropped. A search splits the text into lowered keywords, tries
 * each set through findInSet, which turns the set's ID back into a live object, and in the general
 * search then turns to the parts' own attributes.
 */
#include "document/contents/CContentsSetManager.h"

#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/contents/CDlgStorageContents.h"
#include "parts/part/skPart.h"

#include <QLocale>

#include <algorithm>
#include <utility>

#include <unordered_set>

int CContentsSetManager::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return m_sets.LoadSaveOle(storage, save, index);
}

XmlElementPtr CContentsSetManager::WriteXml(IXmlWriter& writer, const XmlElementPtr& parent)
{
    XmlElementPtr element = writer.AddChild(parent, GetXmlTag());
    for (int k = 0; k < m_sets.GetSize(); ++k)
        m_sets.GetSet(k)->WriteXml(writer, element);
    return element;
}

// The dialogs are deleted here, while the sets and the slot list still exist; members are
// destroyed only after this body.
CContentsSetManager::~CContentsSetManager() { CloseContentsDialogs(); }

// Compares addresses without reading through the pointer, so it can also be asked about a set that
// may already be deleted.
bool CContentsSetManager::HoldsSet(const CContentsDataSet* set) const
{
    for (int k = 0; set && k < m_sets.GetSize(); ++k)
        if (m_sets.GetSet(k) == set)
            return true;
    return false;
}

// Dialogs go first, since their rows can point at the sets removed last.
void CContentsSetManager::Reset()
{
    CloseContentsDialogs();
    m_markedPartIDs.clear();
    m_sets.RemoveAll();
}

// Empties the slot instead of erasing it, so the other dialogs keep their positions. An unknown
// dialog changes nothing.
void CContentsSetManager::UnregisterContentsDialog(const CDlgStorageContents* dialog)
{
    const auto slot = std::find(m_dialogs.begin(), m_dialogs.end(), dialog);
    if (slot != m_dialogs.end())
        *slot = nullptr;
}

void CContentsSetManager::CloseContentsDialogs()
{
    // The member list is emptied before any dialog is deleted, so an unregistering during the loop
    // finds nothing and cannot disturb the copy being walked.
    const auto dialogs = std::exchange(m_dialogs, {});
    for (CDlgStorageContents* dialog : dialogs) {
        if (!dialog)
            continue;
        dialog->m_slot = -1; // its slot is already free
        delete dialog;
    }
}

CContentsDataSet* CContentsSetManager::AddSet(std::unique_ptr<CContentsDataSet> set)
{
    CContentsDataSet* added = set.get();
    m_sets.Add(std::move(set));
    return added;
}

// Appends to what the vector already holds. Pass a real ID: 0 would match the extended-information
// sets, whose contents ID is 0.
void CContentsSetManager::FindSetsOfPart(std::uint64_t partID, std::vector<CContentsDataSet*>& sets) const
{
    for (int k = 0; k < m_sets.GetSize(); ++k)
        if (m_sets.GetSet(k)->m_contentsPartID == partID)
            sets.push_back(m_sets.GetSet(k));
}

CContentsDataSet* CContentsSetManager::FindExtendedInfoSet(std::uint64_t partID) const
{
    for (int k = 0; k < m_sets.GetSize(); ++k)
        if (m_sets.GetSet(k)->m_extendedInfoPartID == partID)
            return m_sets.GetSet(k);
    return nullptr;
}

void CContentsSetManager::RemoveSetsOfPart(std::uint64_t partID)
{
    // Runs backwards because a removal moves the later sets down: with matches at 1 and 2, a
    // forward loop would remove 1 and step over the other.
    for (int k = m_sets.GetSize() - 1; k >= 0; --k)
        if (m_sets.GetSet(k)->m_contentsPartID == partID)
            m_sets.RemoveAt(k);
    setModified();
}

void CContentsSetManager::RemoveSetsOfKind(int kind)
{
    for (int k = m_sets.GetSize() - 1; k >= 0; --k) {
        const CContentsDataSet& set = *m_sets.GetSet(k);
        if ((kind == StorageContentsSets && set.m_contentsPartID != 0)
            || (kind == ExtendedInfoSets && set.m_extendedInfoPartID != 0))
            m_sets.RemoveAt(k);
    }
}

// A set stays when either of its IDs belongs to a live object.
void CContentsSetManager::RemoveOrphanSets(const skPrimitiveList& list)
{
    // The live IDs are gathered once, so the removal grows with the sets plus the objects.
    std::unordered_set<std::uint64_t> live;
    for (const skPrimitive* object : list.GetAliveMembers())
        live.insert(object->m_id.GetValue());
    // The index advances only past a set that stays; after a removal the next set stands at the
    // same index.
    for (int k = 0; k < m_sets.GetSize();) {
        const CContentsDataSet& set = *m_sets.GetSet(k);
        if (live.contains(set.m_contentsPartID) || live.contains(set.m_extendedInfoPartID))
            ++k;
        else
            m_sets.RemoveAt(k);
    }
}

// Answers 0 when there is no document, no list or no such part.
std::uint64_t CContentsSetManager::FindPartIDByManagementID(const QString& managementID) const
{
    const skPrimitiveList* list = primitiveList();
    const skPrimitive* part = list ? list->FindPartByManagementID(managementID) : nullptr;
    return part ? part->m_id.GetValue() : 0;
}

// The ideographic space U+3000 separates words like an ordinary one, and runs of spaces yield no
// empty keyword, which would match every value. Text of spaces alone gives no keywords, so a
// search finds nothing.
QStringList CContentsSetManager::PrepareKeywords(const QString& text)
{
    QString spaced = text;
    spaced.replace(QChar(0x3000), QLatin1Char(' '));
    QStringList keywords;
    for (const QString& token : spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        keywords.push_back(LowerForSearch(token));
    return keywords;
}

bool CContentsSetManager::findInSet(const skPrimitiveList& list, const CContentsDataSet& set,
                                    const QStringList& keywords, const QString* fieldName, CSearchResult& hit) const
{
    // The keywords are alternatives: the first one found in the set decides the hit. If the object
    // no longer exists the answer is false although the hit's field and value may be filled, so
    // callers must drop it then.
    for (const QString& keyword : keywords) {
        if (!set.FindKeyword(keyword, fieldName, hit))
            continue;
        const bool contents = set.m_contentsPartID != 0;
        const std::uint64_t id = contents ? set.m_contentsPartID : set.m_extendedInfoPartID;
        // The list takes the ID as low and high halves: 0x0000000200000005 is looked up as 5 and
        // 2.
        if (skPrimitive* part = list.FindByID(std::uint32_t(id), std::uint32_t(id >> 32))) {
            hit.object = part;
            hit.kind = contents ? CSearchResult::StorageContents : CSearchResult::ExtendedInfo;
            return true;
        }
    }
    return false;
}

void CContentsSetManager::Search(const skPrimitiveList& list, const QString& text,
                                 std::vector<CSearchResult>& results) const
{
    const QStringList keywords = PrepareKeywords(text);
    std::unordered_set<const skPrimitive*> found;
    // Parts already in the results count as found, so a repeated call adds no second hit for them.
    for (const CSearchResult& earlier : results)
        found.insert(earlier.object);
    // One hit per part: the first, contents before attributes and in list order, stays.
    for (int k = 0; k < m_sets.GetSize(); ++k) {
        CSearchResult hit;
        if (findInSet(list, *m_sets.GetSet(k), keywords, nullptr, hit) && found.insert(hit.object).second)
            results.push_back(hit);
    }
    const std::vector<skPrimitive*> live = list.GetAliveMembers();
    // Keywords form the outer loop: parts matching the first keyword come first, in list order,
    // then those matching only a later one.
    for (const QString& keyword : keywords)
        for (skPrimitive* object : live) {
            auto* part = dynamic_cast<skPart*>(object);
            CSearchResult hit;
            if (part && !found.contains(part) && part->FindKeyword(keyword, hit.field, hit.value)) {
                hit.object = part;
                hit.kind = CSearchResult::PartAttribute;
                found.insert(part);
                results.push_back(hit);
            }
        }
}

// Unlike Search, this gives one hit per set, so a part with three matching rows appears three
// times, and part attributes are not looked at. An empty field name searches every field.
void CContentsSetManager::SearchInField(const skPrimitiveList& list, const QString& fieldName, const QString& text,
                                        std::vector<CSearchResult>& results) const
{
    const QStringList keywords = PrepareKeywords(text);
    const QString* field = fieldName.isEmpty() ? nullptr : &fieldName;
    for (int k = 0; k < m_sets.GetSize(); ++k) {
        CSearchResult hit;
        if (findInSet(list, *m_sets.GetSet(k), keywords, field, hit))
            results.push_back(hit);
    }
}

// Keywords and stored values must both pass through here: lowering depends on the system's locale,
// and two different ways could leave equal words unequal.
QString LowerForSearch(const QString& text)
{
    return QLocale::system().toLower(text);
}

skPrimitiveList* CContentsSetManager::primitiveList() const
{
    return m_document ? m_document->GetPrimitiveList() : nullptr;
}

void CContentsSetManager::setModified() const
{
    if (m_document)
        m_document->SetModifiedFlag(true);
}
