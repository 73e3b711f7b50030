// The symbol's archive form (also the content of a model file's symbol block) and its
// structured-storage form.
#include "elements/symbol/skSymbol.h"

#include "core/persist/ElementNames.h"
#include "elements/symbol/OwnedArray.h"

#include "core/persist/CCompoundStorage.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

// The archive's plain array: the count, then the records as they lie in memory. Loading checks
// the whole length before anything is allocated.
template <class Record>
void StoreRecords(CArchive& ar, const std::vector<Record>& records)
{
    ar.WriteCount(records.size());
    for (const Record& r : records)
        ar.Write(&r, sizeof r);
}

template <class Record>
void LoadRecords(CArchive& ar, std::vector<Record>& records)
{
    const std::uint32_t count = ar.ReadCount();
    const QByteArray bytes = ar.ReadBytes(std::uint64_t(count) * sizeof(Record));
    records.assign(count, Record());
    if (count)
        std::memcpy(static_cast<void*>(records.data()), bytes.constData(), bytes.size());
}

// Bound points keep their offsets first in both forms of the symbol itself.
void StoreBound(CArchive& ar, const skSymbolPoint& p)
{
    ar << p.xOffset << p.xRatio << p.yOffset << p.yRatio;
}

void LoadBound(CArchive& ar, skSymbolPoint& p)
{
    ar >> p.xOffset >> p.xRatio >> p.yOffset >> p.yRatio;
}

using StreamPtr = std::shared_ptr<platform::storage::Stream>;

// A "SymbolPoint.%d" stream: the four doubles in field order.
void PointStream(CCompoundStorage& storage, bool save, int index, skSymbolPoint& p)
{
    const StreamPtr s = skData::OpenStream(storage, IndexedElementName(u"SymbolPoint", index), save);
    if (!s)
        return;
    double* fields[4] = {&p.xRatio, &p.xOffset, &p.yRatio, &p.yOffset};
    for (double* f : fields)
        save ? s->WriteDouble(*f) : s->ReadDouble(*f);
}

// Pen style, pen width and colour, as every element stream holds them.
void PenFields(platform::storage::Stream& s, bool save, std::uint8_t& style, std::uint8_t& width, std::int32_t& color)
{
    if (save) {
        s.WriteByte(style);
        s.WriteByte(width);
        s.WriteInt32(color);
    } else {
        s.ReadByte(style);
        s.ReadByte(width);
        s.ReadInt32(color);
    }
}

// Enters the element's storage "Word.%d" and hands its stream of the same name to fields; an
// element whose storage can be neither opened nor created is skipped.
template <class Fields>
void ElementStorage(CCompoundStorage& storage, bool save, const QString& word, int index, Fields&& fields)
{
    const QString name = QStringLiteral("%1.%2").arg(word).arg(index);
    if (!skData::EnterStorage(storage, name, save))
        return;
    if (const StreamPtr s = skData::OpenStream(storage, name, save))
        fields(*s);
    skData::CommitAndLeave(storage);
}

void RectStorage(CCompoundStorage& storage, bool save, int index, skSymbolRect& r)
{
    ElementStorage(storage, save, QStringLiteral("SymbolRect"), index, [&](platform::storage::Stream& s) {
        PenFields(s, save, r.penStyle, r.penWidth, r.penColor);
        PenFields(s, save, r.fillKind, r.fillExtra, r.fillColor);
        for (int i = 0; i < 4; ++i)
            PointStream(storage, save, i, r.corners[i]);
    });
}

void LineStorage(CCompoundStorage& storage, bool save, int index, skSymbolLine& l)
{
    ElementStorage(storage, save, QStringLiteral("SymbolLine"), index, [&](platform::storage::Stream& s) {
        PenFields(s, save, l.penStyle, l.penWidth, l.color);
        PointStream(storage, save, 0, l.begin);
        PointStream(storage, save, 1, l.end);
    });
}

void ArcStorage(CCompoundStorage& storage, bool save, int index, skSymbolArc& a)
{
    ElementStorage(storage, save, QStringLiteral("SymbolArc"), index, [&](platform::storage::Stream& s) {
        for (double* f : {&a.radiusRatio, &a.startAngle, &a.endAngle})
            save ? s.WriteDouble(*f) : s.ReadDouble(*f);
        PenFields(s, save, a.penStyle, a.penWidth, a.color);
        PointStream(storage, save, 0, a.centre);
    });
}

// The elements of one kind: saving writes the count and each element; loading reads the count
// (no more than the storage holds entries) and appends an element per index, zero where its
// storage is missing.
template <class Record, class Element>
void Elements(CCompoundStorage& storage, platform::storage::Stream& main, bool save, std::vector<Record>& records,
              Element&& element)
{
    std::int32_t count = std::int32_t(records.size());
    if (save) {
        main.WriteInt32(count);
    } else {
        main.ReadInt32(count);
        records.assign(std::size_t(BoundedCount(storage, count)), Record());
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        element(storage, save, int(i), records[i]);
}

} // namespace

void skSymbol::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_name << m_type;
        for (const skSymbolPoint& p : m_bound)
            StoreBound(ar, p);
        StoreRecords(ar, m_rects);
        StoreRecords(ar, m_lines);
        StoreRecords(ar, m_arcs);
        return;
    }
    ar >> m_name >> m_type;
    for (skSymbolPoint& p : m_bound)
        LoadBound(ar, p);
    LoadRecords(ar, m_rects);
    LoadRecords(ar, m_lines);
    LoadRecords(ar, m_arcs);
}

bool skSymbol::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const IndexedName name = IndexedElementName(u"Symbol", index);
    if (!skData::EnterStorage(storage, name, save))
        return true;
    if (const StreamPtr main = skData::OpenStream(storage, name, save)) {
        if (save) {
            storage.WriteText(*main, m_name);
            main->WriteInt32(m_type);
        } else {
            storage.ReadText(*main, m_name);
            main->ReadInt32(m_type);
        }
        for (skSymbolPoint& p : m_bound)
            for (double* f : {&p.xOffset, &p.xRatio, &p.yOffset, &p.yRatio})
                save ? main->WriteDouble(*f) : main->ReadDouble(*f);
        Elements(storage, *main, save, m_rects, RectStorage);
        Elements(storage, *main, save, m_lines, LineStorage);
        Elements(storage, *main, save, m_arcs, ArcStorage);
    }
    skData::CommitAndLeave(storage);
    return true;
}
