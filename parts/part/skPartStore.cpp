// The part's two stored forms: the archive of the older layout files and of
// the object sets read and written through an archive, and the storages
// "Part.%d" and "Part2.%d" of the document image.
//
// In the image the storage "Part.%d" holds the drawing-object base, the
// attribute label's and the named values' own storages and two streams:
//   Part.%d       placement, attribute texts, scales, colour, label texts
//   Part.%d._1    current storage, depreciation and lease figures (96 bytes)
// and "Part2.%d" beside it holds the management ID.
//
// The layout-data-only switch of the cursor (CCompoundStorage::m_flag) blanks
// the attribute texts and leaves out Part.%d._1 on saving only: it belongs to
// the one save that asked for it, and a file is always read whole.
#include "parts/part/skPart.h"

#include "core/geometry/ReadLimits.h"
#include "core/persist/CCompoundStorage.h"
#include "core/persist/ClassWords.h"
#include "core/persist/ElementNames.h"
#include "platform/classlib/Archive.h"
#include "platform/storage/Stream.h"

#include <cmath>
#include <memory>

TESSARO_REGISTER_CLASS_WORD("Part", skPart)

namespace {

// Archive schemas from which fields are present.
constexpr std::uint32_t kSchemaText3AndColor = 2;
constexpr std::uint32_t kSchemaLabel = 3;
constexpr std::uint32_t kSchemaHeightScale = 4;
constexpr std::uint32_t kSchemaAutoHeight = 6;
constexpr std::uint32_t kSchemaLabelTexts = 20;
constexpr std::uint32_t kSchemaAccounting = 21;

// Plausible accounting figures; a stream outside them is taken as damaged.
constexpr double kMaxCurrentStorage = 9999999999999.0;

bool layoutDataOnly(const CCompoundStorage& storage, bool save) { return save && storage.m_flag != 0; }

// The part's numbers that its place on the plan leaves out, as a reader takes them: a turn
// that is not a number is none and whole turns are dropped, a height beyond the plan's reach
// is the floor's, and a height scale that is not a positive number within the plan's scales
// is 1. (The place and the plan scales give the part's bounds, which the layout checks with
// every object's.)
void keepHeightsUsable(double& angle, double& bottomHeight, double& heightScale)
{
    constexpr double kLargestScale = 10000.0;
    angle = AngleAsRead(angle);
    if (!(std::fabs(bottomHeight) <= kPlanReach))
        bottomHeight = 0.0;
    if (!(heightScale > 0.0 && heightScale <= kLargestScale))
        heightScale = 1.0;
}

} // namespace

void skPart::Serialize(CArchive& ar)
{
    skPrimitive::Serialize(ar);
    const bool storing = ar.IsStoring();
    // Both directions go by the schema the archive carries for the class, so
    // that what a save under an older schema writes is exactly what a reader
    // of that schema takes.
    std::uint32_t schema = 0;
    if (storing) {
        schema = GetRuntimeClass()->GetSchemaNumber();
    } else {
        schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
    }
    const auto io = [&](auto& value) {
        if (storing)
            ar << value;
        else
            ar >> value;
    };
    // A field the schema lacks: nothing written, the default when read.
    const auto since = [&](std::uint32_t first, auto& value, auto fallback) {
        if (schema >= first)
            io(value);
        else if (!storing)
            value = fallback;
    };
    io(m_masterIndex);
    io(m_position.x);
    io(m_position.y);
    io(m_angle);
    io(m_bottomHeight);
    io(m_reverse);
    for (int i = 0; i < kAttribTextCount; ++i)
        since(i == 2 ? kSchemaText3AndColor : 0, m_attribText[std::size_t(i)], QString());
    io(m_watt);
    io(m_price);
    io(m_widthScale);
    io(m_depthScale);
    since(kSchemaHeightScale, m_heightScale, 1.0);
    since(kSchemaText3AndColor, m_color, kNoColor);
    if (schema < kSchemaLabel) {
        if (!storing)
            m_attrDisp.ResetToDefaults(m_layer);
    } else if (storing) {
        ar.WriteObject(&m_attrDisp);
    } else {
        // The part keeps a copy of the label it reads: nothing read later may refer back to it.
        std::unique_ptr<skAttrDisp> label(static_cast<skAttrDisp*>(ar.ReadNewObject(RUNTIME_CLASS(skAttrDisp))));
        if (label) {
            m_attrDisp = *label;
            ar.ForgetObject(label.get());
        }
    }
    since(kSchemaAutoHeight, m_autoHeight, 1);
    if (!storing) {
        keepHeightsUsable(m_angle, m_bottomHeight, m_heightScale);
        UpdateTransform();
        ClearDerived();
    }
    // The version-18 format ends here; without a document both directions do.
    const IModelDocument* document = ModelServices::Document();
    if (!document || (storing && document->GetSaveFormatSelector() == SaveFormatVersion18) ||
        schema < kSchemaLabelTexts)
        return;
    io(m_dispText1);
    io(m_dispText2);
    io(m_tableNumber);
    if (schema < kSchemaAccounting)
        return;
    io(m_dispPartsString);
    io(m_managementID);
    io(m_currentStorage);
    for (std::int32_t* value : {&m_acquisitionPrice, &m_acquisitionYear, &m_acquisitionMonth, &m_acquisitionDay,
                                &m_depreciationMethod, &m_usefulLife, &m_residualPercent, &m_leaseMonths})
        io(*value);
    io(m_leaseRate);
    m_extData.Serialize(ar);
}

bool skPart::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    const bool layoutOnly = layoutDataOnly(storage, save);
    if (EnterStorage(storage, IndexedElementName(u"Part", index), save)) {
        skPrimitive::LoadSaveOle(storage, save, index);
        if (const auto stream = OpenStream(storage, IndexedElementName(u"Part", index), save)) {
            if (save) {
                stream->WriteInt32(m_masterIndex);
                for (double value : {m_position.x, m_position.y, m_angle, m_bottomHeight})
                    stream->WriteDouble(value);
                stream->WriteInt32(m_reverse);
                for (const QString& text : m_attribText)
                    storage.WriteText(*stream, layoutOnly ? QString() : text);
                for (double value : {m_watt, m_price, m_widthScale, m_depthScale, m_heightScale})
                    stream->WriteDouble(value);
                stream->WriteInt32(m_color);
                m_attrDisp.LoadSaveOle(storage, true, index);
                stream->WriteInt32(m_autoHeight);
                for (const QString* text : {&m_dispText1, &m_dispText2, &m_tableNumber})
                    storage.WriteText(*stream, *text);
                stream->WriteInt32(m_dispPartsString);
                m_extData.LoadSaveOle(storage, true, index);
            } else {
                stream->ReadInt32(m_masterIndex);
                for (double* value : {&m_position.x, &m_position.y, &m_angle, &m_bottomHeight})
                    stream->ReadDouble(*value);
                stream->ReadInt32(m_reverse);
                for (QString& text : m_attribText)
                    storage.ReadText(*stream, text);
                for (double* value : {&m_watt, &m_price, &m_widthScale, &m_depthScale, &m_heightScale})
                    stream->ReadDouble(*value);
                stream->ReadInt32(m_color);
                m_attrDisp.LoadSaveOle(storage, false, index);
                stream->ReadInt32(m_autoHeight);
                // A text cut off by the end of the stream leaves its member as it was.
                for (QString* text : {&m_dispText1, &m_dispText2, &m_tableNumber}) {
                    QString read;
                    if (storage.ReadText(*stream, read))
                        *text = read;
                }
                stream->ReadInt32(m_dispPartsString);
                keepHeightsUsable(m_angle, m_bottomHeight, m_heightScale);
                UpdateTransform();
                m_extData.LoadSaveOle(storage, false, index);
            }
        }
        if (!layoutOnly) {
            if (const auto stream = OpenStream(storage, IndexedElementName(u"Part", index, u"._1"), save)) {
                std::array<std::int32_t*, 8> ints{&m_acquisitionPrice, &m_acquisitionYear, &m_acquisitionMonth,
                                                  &m_acquisitionDay,   &m_depreciationMethod, &m_usefulLife,
                                                  &m_residualPercent,  &m_leaseMonths};
                if (save) {
                    stream->WriteDouble(m_currentStorage);
                    for (std::int32_t* value : ints)
                        stream->WriteInt32(*value);
                    for (int i = 0; i < 4; ++i)
                        stream->WriteInt32(0);
                    stream->WriteDouble(m_leaseRate);
                    stream->WriteDouble(m_leaseInterestRate);
                    for (int i = 0; i < 3; ++i)
                        stream->WriteDouble(0.0);
                } else {
                    std::int32_t reserved = 0;
                    double reservedDouble = 0.0;
                    stream->ReadDouble(m_currentStorage);
                    for (std::int32_t* value : ints)
                        stream->ReadInt32(*value);
                    for (int i = 0; i < 4; ++i)
                        stream->ReadInt32(reserved);
                    stream->ReadDouble(m_leaseRate);
                    stream->ReadDouble(m_leaseInterestRate);
                    for (int i = 0; i < 3; ++i)
                        stream->ReadDouble(reservedDouble);
                    if (!(m_currentStorage >= 0.0 && m_currentStorage <= kMaxCurrentStorage))
                        m_currentStorage = 0.0;
                    const bool damaged = m_depreciationMethod < 0 || m_depreciationMethod > 9 || m_usefulLife > 1000 ||
                                         m_acquisitionPrice < 0 ||
                                         (m_acquisitionYear != 0 && (m_acquisitionYear < 1900 || m_acquisitionYear > 3000)) ||
                                         m_acquisitionMonth < 0 || m_acquisitionMonth > 12 || m_acquisitionDay < 0 ||
                                         m_acquisitionDay > 31;
                    if (damaged) {
                        m_leaseRate = 0.0;
                        for (std::int32_t* value : ints)
                            *value = 0;
                    }
                }
            }
        }
        CommitAndLeave(storage);
    }
    if (EnterStorage(storage, IndexedElementName(u"Part2", index), save)) {
        if (const auto stream = OpenStream(storage, IndexedElementName(u"Part2", index), save)) {
            if (save)
                storage.WriteText(*stream, m_managementID);
            else
                storage.ReadText(*stream, m_managementID);
        }
        if (!save)
            UpdateTransform();
        CommitAndLeave(storage);
    }
    ClearDerived();
    return true;
}
