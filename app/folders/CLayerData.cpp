/*
 * Turns layer definition text into records and answers lookups over them. The text comes from a
 * plug-in's block or, failing that, from LayerDef.dat; it is decoded and Parse cuts it into one
 * record per non-empty line. The vector owns the records in line order, while the number and name
 * maps hold plain pointers to them, so no record may be dropped while the maps still refer to it.
 */
#include "app/folders/CLayerData.h"

#include "app/folders/DataTextFile.h"
#include "core/plugin/CustomEvents.h"
#include "platform/text/NumberParse.h"

#include <QDir>

namespace {

constexpr int kGetLayerData = 95;
// A plug-in's block larger than this is not taken for layer definitions.
constexpr std::uint64_t kMaxLayerBlock = 1024 * 1024;

// Six hexadecimal digits RRGGBB as a 0x00BBGGRR colour; a token of five characters or fewer,
// or one that does not start with six hex digits, leaves the colour as it was.
void ReadColor(const QString& token, std::uint32_t& color)
{
    // The length test comes first because left(6) of a shorter token would still convert, giving a
    // wrong colour.
    if (token.size() <= 5)
        return;
    bool ok = false;
    const std::uint32_t rgb = token.left(6).toUInt(&ok, 16);
    if (!ok)
        return;
    // "FF8000" gives red 255, green 128 and blue 0, so the stored value is 255 + 128 * 256 =
    // 0x000080FF.
    const std::uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    color = red + green * 256 + blue * 65536;
}

} // namespace

void LayerDefinitions::LoadLayerDef(ICustomEventSink* host, const QString& programFolder)
{
    if (host) {
        tagCUSTOMEVENT record;
        host->RaiseEvent(record, kGetLayerData);
        // The event is answered through the record: Value1 is the address of the block and Value6
        // its length in bytes. No address, or a length over the limit, falls through to the file.
        if (record.Value1 != 0 && record.Value6 <= kMaxLayerBlock) {
            const auto* bytes = reinterpret_cast<const char*>(std::uintptr_t(record.Value1));
            // QByteArray copies the bytes here, so the plug-in's block is not needed once the text
            // is decoded.
            Parse(DecodeDataText(QByteArray(bytes, qsizetype(record.Value6)), TextDetection::ByteOrderMark));
            return;
        }
    }
    if (const auto text = ReadDataTextFile(QDir(programFolder).filePath(QStringLiteral("LayerDef.dat")),
                                           TextDetection::ByteOrderMark))
        Parse(*text);
}

void LayerDefinitions::Parse(const QString& text)
{
    using platform::text::toInt;
    // Records are added to those already held; a second call continues the line indexes and does
    // not start again at 0.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Empty columns do not count: two tabs in a row are one separator.
        const QStringList tokens = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        auto record = std::make_unique<CLayerData>();
        // Columns left out at the end keep the defaults of CLayerData, and columns after the ninth
        // are ignored.
        for (int column = 0; column < tokens.size() && column < 9; ++column) {
            const QString& token = tokens[column];
            switch (column) {
            case 0: record->m_nLayer = toInt(token); break;
            case 1: record->m_strName = token; break;
            case 2: ReadColor(token, record->m_crFirst); break;
            case 3: ReadColor(token, record->m_crSecond); break;
            case 4: record->m_nPaletteKind = toInt(token); break;
            case 5: record->m_nValue = toInt(token); break;
            // Since empty columns are skipped, an empty folder cannot be written as such; "/"
            // stands for it.
            case 6: record->m_strFolder = token == QLatin1String("/") ? QString() : token; break;
            case 7: record->m_nSelectable = toInt(token); break;
            case 8: ReadColor(token, record->m_crThird); break;
            }
        }
        // Taken before the push_back, so it is the position the record is about to get.
        const int index = int(m_records.size());
        // The plain pointers stay valid after the move below, because moving a unique_ptr does not
        // move the record it owns.
        m_byNumber[record->m_nLayer] = record.get();
        m_byName[record->m_strName] = record.get();
        m_indexByNumber[record->m_nLayer] = index;
        m_records.push_back(std::move(record));
    }
}

const CLayerData* LayerDefinitions::GetAt(int lineIndex) const
{
    return lineIndex >= 0 && lineIndex < int(m_records.size()) ? m_records[lineIndex].get() : nullptr;
}

const CLayerData* LayerDefinitions::FindLayer(int layerNumber) const
{
    const auto it = m_byNumber.find(layerNumber);
    return it == m_byNumber.end() ? nullptr : it->second;
}

const CLayerData* LayerDefinitions::FindLayerByName(const QString& name) const
{
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

int LayerDefinitions::GetLayerNumberAt(int lineIndex) const
{
    const CLayerData* layer = GetAt(lineIndex);
    return layer ? layer->m_nLayer : -1;
}

int LayerDefinitions::GetLayerIndex(int layerNumber) const
{
    const auto it = m_indexByNumber.find(layerNumber);
    return it == m_indexByNumber.end() ? -1 : it->second;
}

QString LayerDefinitions::GetLayerName(int layerNumber) const
{
    const CLayerData* layer = FindLayer(layerNumber);
    return layer ? layer->m_strName : QString();
}

QString LayerDefinitions::GetLayerFolderName(int layerNumber) const
{
    const CLayerData* layer = FindLayer(layerNumber);
    return layer ? layer->m_strFolder : QString();
}

int LayerDefinitions::GetLayerPaletteKind(int layerNumber) const
{
    const CLayerData* layer = FindLayer(layerNumber);
    return layer ? layer->m_nPaletteKind : 0;
}
