/*
 * Keeps the parts of a pattern in parallel arrays, where one index means the same part in the
 * masters, positions, angles, heights, scales, places and reversed flags. SetPartCount resizes
 * them together, and code that adds or removes a part must keep them the same length. Each pattern
 * master owns its part masters, so a copy clones them. The text getters look a part up through
 * PartMasterAt, which turns a bad index or an empty slot into empty text.
 */
#include "parts/island/skLayoutMaster.h"

#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "platform/classlib/Archive.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/text/NumberFormat.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>

namespace {
constexpr unsigned kYenString = 38001;
}

TESSARO_IMPLEMENT_SERIAL(skLayoutMaster, CObject, VERSIONABLE_SCHEMA | 5)

skLayoutMaster::skLayoutMaster()
{
    // The header opens like a bitmap file: the letters BM, then a little-endian 32-bit size at
    // byte 2, here that of the header alone.
    m_previewHeader[0] = 'B';
    m_previewHeader[1] = 'M';
    qToLittleEndian<quint32>(quint32(kPreviewHeaderSize), m_previewHeader.data() + 2);
}

// Members are listed by hand because the part masters need cloning; a new field must be added here
// too, or copies silently lose it.
skLayoutMaster::skLayoutMaster(const skLayoutMaster& other)
    : CObject(),
      m_spanX(other.m_spanX), m_spanY(other.m_spanY),
      m_gapLeft(other.m_gapLeft), m_gapTop(other.m_gapTop), m_gapRight(other.m_gapRight), m_gapBottom(other.m_gapBottom),
      m_extTop(other.m_extTop), m_extBottom(other.m_extBottom), m_extLeft(other.m_extLeft), m_extRight(other.m_extRight),
      m_name(other.m_name), m_preview(other.m_preview), m_previewHeader(other.m_previewHeader),
      m_autoThumbnail(other.m_autoThumbnail), m_reserved(other.m_reserved),
      m_partPositions(other.m_partPositions), m_partAngles(other.m_partAngles), m_partHeights(other.m_partHeights),
      m_partScaleX(other.m_partScaleX), m_partScaleY(other.m_partScaleY), m_partScaleZ(other.m_partScaleZ),
      m_partPlaces(other.m_partPlaces), m_partReversed(other.m_partReversed), m_boundary(other.m_boundary)
{
    // An empty slot is copied as an empty slot, which keeps the indices in step with the other
    // arrays.
    for (const auto& master : other.m_partMasters)
        m_partMasters.emplace_back(master ? master->Clone() : nullptr);
}

skLayoutMaster::~skLayoutMaster() = default;

skLayoutMaster* skLayoutMaster::Clone() const
{
    return new skLayoutMaster(*this);
}

void skLayoutMaster::AssertValid() const {}

void skLayoutMaster::Dump(QDebug& dc) const
{
    dc << "skLayoutMaster" << m_name << GetPartCount();
}

// Drops the parts and the preview only; the name, spans, gaps and boundary stay.
void skLayoutMaster::Clear()
{
    SetPartCount(0);
    m_preview.clear();
}

void skLayoutMaster::SetPartCount(qsizetype n)
{
    // A negative count is taken as 0. Parts below the new count keep their values, while added
    // ones start without a master, with the EveryCell place and with scales of 0, so the caller
    // must fill in the scales.
    const size_t count = size_t(std::max<qsizetype>(n, 0));
    m_partMasters.resize(count);
    m_partPositions.resize(count);
    for (std::vector<double>* values : {&m_partAngles, &m_partHeights, &m_partScaleX, &m_partScaleY, &m_partScaleZ})
        values->resize(count, 0.0);
    m_partPlaces.resize(count, EveryCell);
    m_partReversed.resize(count, 0);
}

// Numbers are compared exactly, without a tolerance. The preview, its header, m_autoThumbnail and
// m_reserved are left out, so masters that differ only in their picture count as equal.
bool skLayoutMaster::IsEqual(const skLayoutMaster& o) const
{
    if (m_spanX != o.m_spanX || m_spanY != o.m_spanY || m_gapLeft != o.m_gapLeft || m_gapTop != o.m_gapTop
        || m_gapRight != o.m_gapRight || m_gapBottom != o.m_gapBottom || m_name != o.m_name || m_extTop != o.m_extTop
        || m_extBottom != o.m_extBottom || m_extLeft != o.m_extLeft || m_extRight != o.m_extRight
        || m_boundary != o.m_boundary || GetPartCount() != o.GetPartCount())
        return false;
    for (size_t i = 0; i < m_partMasters.size(); ++i) {
        const skPartMaster* a = m_partMasters[i].get();
        const skPartMaster* b = o.m_partMasters[i].get();
        // Two empty slots match, but an empty one never matches a filled one; that test also
        // ensures b is not null when it is dereferenced.
        if ((a == nullptr) != (b == nullptr) || (a && !a->Equals(*b)))
            return false;
    }
    // The sizes are compared first because std::equal reads as many positions from the other
    // master as this one has.
    return m_partPositions.size() == o.m_partPositions.size()
        && std::equal(m_partPositions.begin(), m_partPositions.end(), o.m_partPositions.begin(),
                      [](const skPoint& p, const skPoint& q) { return p.x == q.x && p.y == q.y; })
        && m_partAngles == o.m_partAngles && m_partHeights == o.m_partHeights && m_partScaleX == o.m_partScaleX
        && m_partScaleY == o.m_partScaleY && m_partScaleZ == o.m_partScaleZ && m_partPlaces == o.m_partPlaces
        && m_partReversed == o.m_partReversed;
}

void skLayoutMaster::SetBoundaryFromSpans()
{
    // The order is lower y, upper y, left x, right x, centred on the origin: spans of 600 x 400
    // give -200, 200, -300, 300. The gaps do not count.
    m_boundary = {-m_spanY / 2, m_spanY / 2, -m_spanX / 2, m_spanX / 2};
}

const skPartMaster* skLayoutMaster::PartMasterAt(qsizetype i) const
{
    return i >= 0 && i < GetPartCount() ? m_partMasters[size_t(i)].get() : nullptr;
}

// The member pointer selects the field, so the getters for maker, name, colour and spec share one
// lookup and its null check.
QString skLayoutMaster::PartText(qsizetype i, QString PartFileMaster::*field) const
{
    const skPartMaster* master = PartMasterAt(i);
    return master ? master->*field : QString();
}

QString skLayoutMaster::GetPartMaker(qsizetype i) const
{
    return PartText(i, &PartFileMaster::Maker);
}

QString skLayoutMaster::GetPartName(qsizetype i) const
{
    return PartText(i, &PartFileMaster::Name1);
}

QString skLayoutMaster::GetPartColorText(qsizetype i) const
{
    return PartText(i, &PartFileMaster::Color);
}

QString skLayoutMaster::GetPartSpec(qsizetype i) const
{
    return PartText(i, &PartFileMaster::Spec);
}

QString skLayoutMaster::GetPartPriceText(qsizetype i) const
{
    const skPartMaster* master = PartMasterAt(i);
    if (!master)
        return {};
    // The zero test comes after rounding to a whole number, so a price of 0.4 also becomes "0" and
    // shows as empty text. The unit is appended only afterwards, as it would spoil the comparison.
    const QString price = platform::text::format(u"%.0lf", PriceOfText(master->Price));
    if (price.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0)
        return {};
    return price + platform::resource::loadString(kYenString);
}

QString skLayoutMaster::GetWidthText() const
{
    // One decimal is always shown: a span of 910 reads "910.0mm".
    return platform::text::format(u"%.1fmm", m_spanX);
}

QString skLayoutMaster::GetDepthText() const
{
    return platform::text::format(u"%.1fmm", m_spanY);
}
