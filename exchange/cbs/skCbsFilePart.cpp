// The [Part] section of the CBS reader: a placed part of a [PartTable] entry with its sizes,
// attributes and label.
#include "exchange/cbs/skCbsFile.h"

#include "core/PartAttrChange.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "exchange/cbs/CbsValues.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"

#include <array>

namespace {

// The label height is written in plan units and kept in drawing millimetres.
constexpr double kLabelScale = 100.0;
// Highest number looked for in an "Attrib" key, which has room for two digits. Only numbers below
// the size of the attributes array are stored.
constexpr int kAttribKeys = 99;

} // namespace

// Gathers the section into locals and a PartAttrChange first, and creates the part only once the
// table number has led to a master. A section that is refused therefore adds nothing to target,
// though its lines have been taken from the reader.
void skCbsFile::ReadPart(skPrimitiveList& target)
{
    LineValues values;
    std::int32_t number = 0;
    skPoint position;
    std::int32_t autoHeight = 1;
    // A size of -1 means "not given": only sizes above 0 are put into the change further down, so
    // 0 in the file counts as not given too.
    double bottom = 0.0, angle = 0.0, width = -1.0, height = -1.0, depth = -1.0;
    // All bits set, which becomes -1 in the change when the section gives no PartColor.
    platform::gdi::COLORREF color = platform::gdi::COLORREF(-1);
    PartAttrChange change;
    // A reference into change, so every label key read below lands directly in what
    // ApplyAttrChange receives.
    skAttrDisp& label = change.attrDisp;
    label.m_display1 = label.m_display2 = 0;
    label.m_fontName = QStringLiteral("ＭＳ Ｐゴシック");
    // The default is in the file's units like AttribHeight: 315 / 100 gives 3.15 mm.
    label.m_size = 315.0 / kLabelScale;
    label.m_color = 0;
    label.m_style = 0;
    label.m_display2Mode = 0;
    label.m_position = 0;
    std::array<QString, 16> attributes;
    QString value;
    const auto flag = [&](std::uint8_t bit, const QString& text) {
        // Sets or clears one style bit and leaves the others alone: with style 3, "AttribBold=0"
        // gives 3 & ~2 = 1, so italic stays on.
        label.m_style = std::uint8_t(CbsInt(text) != 0 ? label.m_style | bit : label.m_style & ~bit);
    };
    for (const QString& line : TakeSection()) {
        // Layer and group keys are gathered in values and used after the loop by DocumentLayer and
        // MapGroupNumber.
        if (ReadLayerGroupKey(line, values))
            continue;
        platform::gdi::COLORREF read = 0;
        if (MatchCbsKey(u"Number=", value, line))
            number = CbsInt(value);
        else if (MatchCbsKey(u"Position=", value, line))
            CbsPoint(value, position);
        else if (MatchCbsKey(u"AutoHeight=", value, line))
            autoHeight = CbsInt(value) != 0 ? 1 : 0;
        else if (MatchCbsKey(u"BottomHeight=", value, line))
            bottom = CbsReal(value);
        else if (MatchCbsKey(u"Angle=", value, line))
            angle = CbsReal(value);
        else if (MatchCbsKey(u"Width=", value, line))
            width = CbsReal(value);
        else if (MatchCbsKey(u"Height=", value, line))
            height = CbsReal(value);
        else if (MatchCbsKey(u"Depth=", value, line))
            depth = CbsReal(value);
        else if (MatchCbsKey(u"PartColor=", value, line))
            CbsColor(value, color);
        else if (MatchCbsKey(u"AttribDisp1=", value, line))
            label.m_display1 = CbsInt(value);
        else if (MatchCbsKey(u"AttribDisp2=", value, line))
            label.m_display2 = CbsInt(value);
        else if (MatchCbsKey(u"AttribFont=", value, line))
            label.m_fontName = value;
        else if (MatchCbsKey(u"AttribHeight=", value, line))
            label.m_size = CbsReal(value) / kLabelScale;
        else if (MatchCbsKey(u"AttribColor=", value, line) && CbsColor(value, read))
            label.m_color = std::int32_t(read);
        else if (MatchCbsKey(u"AttribItalic=", value, line))
            flag(1, value);
        else if (MatchCbsKey(u"AttribBold=", value, line))
            flag(2, value);
        else if (MatchCbsKey(u"AttribUnderline=", value, line))
            flag(4, value);
        else if (MatchCbsKey(u"AttribDispStyle=", value, line))
            label.m_display2Mode = CbsInt(value);
        else if (MatchCbsKey(u"AttribDispPosition=", value, line))
            label.m_position = CbsInt(value);
        else {
            // "Attrib01=" to "Attrib99=": the number is read from the key.
            const QString key = line.trimmed();
            bool numeric = false;
            // "Attrib" is six characters long, so the two after it are the number: "Attrib05="
            // gives 5, while "AttribFont=" gives no number.
            const int n = key.mid(6, 2).toInt(&numeric);
            // The key is rebuilt from n and matched again, which also checks the two-digit form
            // and the "=". Numbers from 16 up match but are not stored, as the array ends at 15.
            if (key.startsWith(u"Attrib", Qt::CaseInsensitive) && numeric && n >= 1 && n <= kAttribKeys
                && MatchCbsKey(CbsNumberedKey(u"Attrib", n, 2, u"="), value, line) && n < int(attributes.size()))
                attributes[std::size_t(n)] = CbsValueText(value);
        }
    }
    // A number that names no entry of the table makes nothing.
    if (!m_document || number < 1 || std::size_t(number) > m_partMap.size())
        return;
    // Part numbers in the file count from 1, so number 1 reads m_partMap[0]. The test above has
    // already turned away 0, which would give index -1 here.
    const int index = m_partMap[std::size_t(number - 1)];
    skPartMaster* master = m_document->GetPartMasterAt(index);
    if (!master)
        return;
    const std::int32_t layer = DocumentLayer(values, 3);
    // Every early return lies before this allocation, so no part is left without an owner.
    auto* part = new skPart(master, 0, layer, nullptr, angle, bottom);
    part->m_group = MapGroupNumber(target, values.fileGroup, layer);
    part->m_position = position;

    // For a version outside 1000 to 3999 the attribute texts, watt and price are left unset in the
    // change, even if the section held them.
    if (m_version >= 1000 && m_version <= 3999) {
        // Keys start at 01, so text i comes from slot i + 1 and slot 0 stays empty.
        for (int i = 0; i < PartAttrChange::kAttribTextCount; ++i)
            change.attribText[std::size_t(i)].Set(attributes[std::size_t(i + 1)]);
        // Attrib13 and Attrib14 carry the watt and the price as whole numbers; they reach the
        // change as doubles.
        change.watt.Set(double(CbsInt(attributes[13])));
        change.price.Set(double(CbsInt(attributes[14])));
    }
    if (width > 0)
        change.width.Set(width);
    if (depth > 0)
        change.depth.Set(depth);
    if (height > 0)
        change.height.Set(height);
    change.color.Set(std::int32_t(color));
    change.autoHeight.Set(autoHeight);
    change.labelFlags.fill(1);
    part->ApplyAttrChange(change);
    part->UpdateTransform();
    // The index is the master's place in the document, taken from m_partMap, not the number
    // written in the file.
    part->SetMasterIndex(index);
    part->SetBornAtLast(target);
    target.AddTail(part);
    part->ApplyExtAttrChange(change);
}
