/*
 * Reads CBS text into a list of plan objects and, when there is a document, into its settings and
 * master tables. Read loads the file and ReadBytes decodes it into lines; ReadSections then walks
 * them with the shared cursor m_next and passes each section to its reader. The header must come
 * before the fitting table, because the version decides how fittings are found, and the tables
 * before the objects that use their numbers. Wall flags, bounds and the drawing frame are settled
 * last, since they depend on the complete set of objects.
 */
#include "exchange/cbs/skCbsFile.h"

#include "core/ModelServices.h"
#include "core/skGroup.h"
#include "core/skLayer.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoorMaster.h"
#include "elements/door/IDoorDocument.h"
#include "exchange/cbs/CbsValues.h"
#include "parts/master/skPartMaster.h"
#include "platform/classlib/TextFile.h"
#include "platform/text/BoundedRead.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The captions of the first 17 property slots, as the header writes them.
constexpr int kPropertySlots = 18;
// The largest number that the four digits of a "Fitting0001" or "Part0001" key can hold. It also
// limits how many entries a file can make the reader allocate.
constexpr int kMaxTableEntries = 9999;
// File layer -> document layer; 11 to 13 keep their numbers.
constexpr std::array<std::int32_t, 14> kFileLayers{0, 2, 4, 5, 6, 7, 8, 9, 10, 1, 3, 11, 12, 13};

using Section = void (skCbsFile::*)(skPrimitiveList&);

QString fileNamePart(const QString& path)
{
    // Either separator counts, whichever comes last. Without one, both searches give -1 and the
    // whole path is returned.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

void recomputeBounds(skPrimitive& object)
{
    skRect bounds;
    object.CalcBounds(bounds, nullptr);
    object.SetBounds(bounds);
}

bool isFullPath(const QString& path)
{
    // A leading separator or a drive letter such as "C:\" makes a full path. Anything else is
    // taken as lying below the data folder.
    return path.startsWith(u'/') || path.startsWith(u'\\') || (path.size() > 2 && path[1] == u':');
}

} // namespace

skCbsFile::skCbsFile(CCorbelDoc* document) : m_document(document)
{
    // Without an application the folder stays empty, and relative table paths then start with a
    // bare backslash.
    if (const IModelApplication* application = ModelServices::Application())
        m_dataFolder = application->GetCommonDataFolder();
}

int skCbsFile::Read(skPrimitiveList& target, const QString& path, double* rect)
{
    QFile file(path);
    QByteArray bytes;
    // A file that cannot be opened or read within the size limit gives 0, and the target is left
    // as it was.
    if (!file.open(QIODevice::ReadOnly) || platform::text::readBounded(file, kMaxFileSize, bytes) != platform::text::BoundedRead::Ok)
        return 0;
    return ReadBytes(target, bytes, rect);
}

int skCbsFile::ReadBytes(skPrimitiveList& target, const QByteArray& bytes, double* rect)
{
    // The objects join one by one; the plan is repaired once they all have.
    std::optional<CCorbelDoc::RefreshBatch> batch;
    // The batch and the other document steps are skipped when the reader was made without a
    // document. The objects still go into the target.
    if (m_document)
        batch.emplace(*m_document);
    CTextFile text;
    text.AttachBuffer(bytes.constData(), bytes.size());
    // A file that begins with a mark is read in the mark's encoding whatever its contents say.
    const platform::text::TextEncoding marked = platform::text::encodingFromMark(bytes);
    // Ansi here means that no mark was found, so the encoding the text file has settled on itself
    // is kept.
    if (marked != platform::text::TextEncoding::Ansi)
        text.m_encoding = marked;
    m_lines.clear();
    // The lines are split off beforehand so that a section reader can look at the next line
    // without taking it.
    for (QString line; text.ReadString(line);)
        m_lines.append(line);
    m_next = 0;
    ReadSections(target, rect);
    // Whether each door stands in a wall, found once all walls are read.
    target.UpdateAllDoorWallFlags();

    // Append measured the objects as they came in, before later ones had joined and before the
    // wall flags were set, so the bounds are taken once more.
    target.ForEach([&](skPrimitive* object) {
        if (target.IsLive(object))
            recomputeBounds(*object);
    });
    // The frame belongs to the document's own object list. Reading into another list leaves the
    // paper alone.
    if (m_document && &target == m_document->GetPrimitiveList())
        RebuildFrame(target);
    // Finished only after the frame is rebuilt, so the refresh sees the final state.
    if (batch)
        batch->Finish();
    return 1;
}

void skCbsFile::RebuildFrame(skPrimitiveList& target)
{
    skPaper& paper = m_document->GetPaper();
    paper.ClearFrame();
    CCorbelDocState& state = m_document->State();
    // The flag is cleared first and set again when SetScale reports less than 1. In that case the
    // objects on the frame layer stay in the object list.
    state.m_bNoDrawingFrame = 0;
    if (paper.SetScale(target, m_document->GetDrawingScale()) < 1) {
        state.m_bNoDrawingFrame = 1;
        return;
    }
    // The frame holds its objects now; the object list keeps them only while the frame is edited.
    for (skPrimitive* object : target.GetAliveMembers())
        if (object->m_layer == skPaper::kFrameLayer)
            object->MarkDeleted(target);
    target.PurgeHistory();
}

void skCbsFile::ReadSections(skPrimitiveList& target, double* rect)
{
    // The sections whose readers need nothing but the target. Headers are compared in upper case,
    // so a new entry must be written in capitals.
    static const std::pair<const char16_t*, Section> objectSections[] = {
        {u"[POLYLINE]", &skCbsFile::ReadPolyline},
        {u"[POLYGON]", &skCbsFile::ReadPolygon},
        {u"[STRING]", &skCbsFile::ReadStringSection},
        {u"[FLOOR]", &skCbsFile::ReadFloor},
        {u"[WALL]", &skCbsFile::ReadWall},
        {u"[PILLAR]", &skCbsFile::ReadPillar},
        {u"[FITTING]", &skCbsFile::ReadFitting},
        {u"[PART]", &skCbsFile::ReadPart},
        {u"[LEADER]", &skCbsFile::ReadLeader},
        {u"[ZONE]", &skCbsFile::ReadZone},
        {u"[WIRE]", &skCbsFile::ReadWire},
    };
    while (m_next < m_lines.size()) {
        // Blanks around a header and its case do not matter. Lines that stand outside a section
        // are passed over.
        const QString header = m_lines[m_next++].trimmed().toUpper();
        if (!header.startsWith(u'['))
            continue;
        // Without a rect the "[GENERAL]" test fails, and the section falls through to the last
        // branch, which skips it. Ceilings and beams share one reader, as do the three dimension
        // kinds, told apart by 0, 1 and 2.
        if (header == u"[HEADER]")
            ReadHeader();
        else if (header == u"[FITTINGTABLE]")
            ReadFittingTable();
        else if (header == u"[PARTTABLE]")
            ReadPartTable();
        else if (header == u"[GENERAL]" && rect)
            ReadGeneral(rect);
        else if (header == u"[CEILING]" || header == u"[BEAM]")
            ReadShell(target, header == u"[BEAM]");
        else if (header == u"[DIMENSIONHORZ]" || header == u"[DIMENSIONVERT]" || header == u"[DIMENSIONPARA]")
            ReadDimension(target, header == u"[DIMENSIONHORZ]" ? 0 : header == u"[DIMENSIONVERT]" ? 1 : 2);
        else if (const auto* found = std::find_if(std::begin(objectSections), std::end(objectSections),
                                                  [&](const auto& entry) { return header == entry.first; });
                 found != std::end(objectSections))
            (this->*found->second)(target);
        else
            TakeSection(); // [AttribTable] and what the reader does not know
    }
}

// Takes the lines up to the next header and leaves that header in place for ReadSections. Blank
// lines are part of the result, and at the end of the file it may be empty.
QStringList skCbsFile::TakeSection()
{
    QStringList lines;
    while (m_next < m_lines.size()) {
        const QString& line = m_lines[m_next];
        qsizetype first = 0;
        while (first < line.size() && line[first].isSpace())
            ++first;
        // A line that begins with "[" after its blanks ends the section whatever follows the
        // bracket, so a key line can never start that way.
        if (first < line.size() && line[first] == u'[')
            break;
        lines.append(line);
        ++m_next;
    }
    return lines;
}

// --- tables ---

void skCbsFile::ReadHeader()
{
    // These defaults also reach the document: a header without a grid or ceiling line sets a span
    // of 1000 and a ceiling of 2800 instead of keeping the old values.
    int count = kPropertySlots;
    std::array<QString, kPropertySlots> values;
    bool gridShown = true;
    double gridSpan = 1000.0;
    skPoint gridOrigin;
    double ceilingHeight = 2800.0;
    QString value;
    for (const QString& line : TakeSection()) {
        if (MatchCbsKey(u"CBSVersion=", value, line)) {
            // "2.000" becomes 2000, the form ReadFittingTable compares with. The clamp keeps the
            // number within what a 32-bit integer can hold, as converting a larger one would be
            // undefined.
            m_version = std::int32_t(std::clamp(CbsReal(value) * 1000.0, -1e9, 1e9));
            continue;
        }
        if (MatchCbsKey(u"PropertyMax=", value, line)) {
            const double number = CbsReal(value);
            // A count below 0 or above 18 is taken as 18, while 0 is accepted and leaves the slots
            // empty.
            count = number < 0 || number > kPropertySlots ? kPropertySlots : int(number);
            continue;
        }
        bool matched = false;
        for (int i = 1; i <= kPropertySlots && !matched; ++i) {
            // Slots beyond the announced count are kept empty: with PropertyMax=17, a
            // "Property018=" line has no effect.
            if (i > count) {
                values[std::size_t(i - 1)].clear();
                continue;
            }
            // The captions are recognised but dropped; only the values are kept.
            if (MatchCbsKey(CbsNumberedKey(u"Property", i, 3, u"Name="), value, line))
                matched = true;
            else if (MatchCbsKey(CbsNumberedKey(u"Property", i, 3, u"="), value, line)) {
                values[std::size_t(i - 1)] = CbsValueText(value);
                matched = true;
            }
        }
        if (matched)
            continue;
        if (MatchCbsKey(u"GridDisp=", value, line))
            gridShown = CbsInt(value) != 0;
        else if (MatchCbsKey(u"GridSpan=", value, line))
            gridSpan = CbsReal(value);
        else if (MatchCbsKey(u"GridOrg=", value, line))
            CbsPoint(value, gridOrigin);
        else if (MatchCbsKey(u"CeilingHeightDefault=", value, line))
            ceilingHeight = CbsReal(value);
    }
    // Clears the slots once more, in case PropertyMax came after the values it excludes.
    for (int i = count; i < kPropertySlots; ++i)
        values[std::size_t(i)].clear();
    // Without a document the section has still been consumed, and the version is kept for the
    // tables that follow.
    if (!m_document)
        return;
    CCorbelDocState& state = m_document->State();
    for (int i = 0; i < kPropertySlots; ++i)
        state.m_strFileProperty[std::size_t(i)] = values[std::size_t(i)];
    state.m_bShowGrid = gridShown ? 1 : 0;
    state.defaults.m_dGridSpan = gridSpan;
    state.m_dGridOriginX = gridOrigin.x;
    state.m_dGridOriginY = gridOrigin.y;
    state.defaults.m_WallSettings.ceilingHeight = ceilingHeight;
}

void skCbsFile::ReadFittingTable()
{
    int count = 0;
    std::vector<std::pair<QString, QString>> paths;
    QString value;
    for (const QString& line : TakeSection()) {
        if (MatchCbsKey(u"FittingMax=", value, line)) {
            count = std::clamp(CbsInt(value), 0, kMaxTableEntries);
            // Entries before FittingMax are lost, since the count is still 0 then, and a second
            // FittingMax starts the list afresh.
            paths.assign(std::size_t(count), {});
            continue;
        }
        // "Fitting0012Path1=": the number is read from the key instead of tried against every one.
        const QString upper = line.trimmed().toUpper();
        // "FITTING0012PATH1=" has exactly 17 characters, so a shorter line cannot be a complete
        // key.
        if (!upper.startsWith(u"FITTING") || upper.size() < 17)
            continue;
        bool numeric = false;
        const int n = upper.mid(7, 4).toInt(&numeric);
        if (!numeric || n < 1 || n > count)
            continue;
        // The key is built again from the number and matched against the original line, which
        // confirms its exact form and keeps the case of the path.
        if (MatchCbsKey(CbsNumberedKey(u"Fitting", n, 4, u"Path1="), value, line))
            paths[std::size_t(n - 1)].first = value;
        else if (MatchCbsKey(CbsNumberedKey(u"Fitting", n, 4, u"Path2="), value, line))
            paths[std::size_t(n - 1)].second = value;
    }
    if (!m_document)
        return;
    skDoorMasterArray& masters = m_document->GetDoorMasters();
    // The file's first table replaces the new layout's masters. A later one adds its own: the
    // fittings read before it keep the masters they point to.
    if (!m_fittingTableRead)
        masters.RemoveAll();
    m_fittingTableRead = true;
    // Fittings read after this table count from its first entry, not from an earlier table's.
    m_fittingMap.clear();
    const skDoorMasterArray* catalogue = DoorServices::FittingCatalogue();
    for (const auto& [path1, path2] : paths) {
        skDoorMaster* master = nullptr;
        // Version 1.000 names older files, so the model is looked up in the catalogue by both file
        // names. Folders are ignored, the case of the names counts and the first match wins.
        // Without a match the entry gets no master.
        if (m_version == 1000 && catalogue) {
            const QString name1 = fileNamePart(path1);
            const QString name2 = fileNamePart(path2);
            for (qsizetype i = 0; i < catalogue->GetSize() && !master; ++i) {
                const skDoorMaster* entry = catalogue->GetAt(i);
                if (entry->File1 != name1 || entry->File2 != name2)
                    continue;
                master = new skDoorMaster(TablePath(entry->M3dFolder + u'\\' + entry->M3dFile[0]), entry->M3dLR != 0, true);
                master->M3dConvertReversed = entry->M3dConvertReversed;
            }
        } else if (m_version == 2000 || m_version == 3000) {
            const QString full = TablePath(path1);
            // Two different paths mean a left and right pair. Its master takes the common name,
            // made by dropping the last character: "d\A1R.abc" gives "d\A1.ABC". The extension is
            // looked for behind the last separator, so a dot in a folder name is not mistaken for
            // one, and the cut never reaches into the folder part.
            if (path1 != path2) {
                const qsizetype dot = full.lastIndexOf(u'.');
                const qsizetype slash = std::max(full.lastIndexOf(u'\\'), full.lastIndexOf(u'/'));
                const QString base = dot > slash ? full.left(dot) : full;
                const QString extension = dot > slash ? full.mid(dot + 1).toUpper() : QString();
                master = new skDoorMaster(base.left(std::max(base.size() - 1, slash + 1)) + u'.' + extension, true, true);
            } else {
                master = new skDoorMaster(full, false, true);
            }
        }
        // An entry without a master keeps its place, so later numbers still name their entries.
        m_fittingMap.push_back(master ? int(masters.Add(master)) : -1);
    }
}

void skCbsFile::ReadPartTable()
{
    int count = 0;
    std::vector<QString> paths;
    QString value;
    for (const QString& line : TakeSection()) {
        if (MatchCbsKey(u"PartMax=", value, line)) {
            count = std::clamp(CbsInt(value), 0, kMaxTableEntries);
            paths.assign(std::size_t(count), {});
            continue;
        }
        const QString upper = line.trimmed().toUpper();
        // "PART0012PATH=" has 13 characters, and the number stands at offset 4.
        if (!upper.startsWith(u"PART") || upper.size() < 13)
            continue;
        bool numeric = false;
        const int n = upper.mid(4, 4).toInt(&numeric);
        if (numeric && n >= 1 && n <= count && MatchCbsKey(CbsNumberedKey(u"Part", n, 4, u"Path="), value, line))
            paths[std::size_t(n - 1)] = value;
    }
    if (!m_document)
        return;
    // An announced entry gets a master even when no path line named it, so the entries behind it
    // keep their places in the map.
    for (const QString& path : paths)
        m_partMap.push_back(m_document->AddPartMaster(new skPartMaster(TablePath(path))));
}

void skCbsFile::ReadGeneral(double* rect)
{
    QString value;
    for (const QString& line : TakeSection())
        if (MatchCbsKey(u"Rect=", value, line)) {
            const std::vector<double> numbers = CbsNumbers(value, 4);
            // The caller must provide room for four numbers. "Rect=1,2" gives 1, 2, 0, 0, and
            // without a Rect line the array is not touched.
            for (std::size_t i = 0; i < 4; ++i)
                rect[i] = i < numbers.size() ? numbers[i] : 0.0;
        }
}

QString skCbsFile::TablePath(const QString& path) const
{
    // A model outside the data folder is written with its full path.
    if (isFullPath(path))
        return path;
    // The counterpart of the writer, which cuts the data folder off the paths below it.
    return m_dataFolder + u'\\' + path;
}

// --- shared keys ---

bool skCbsFile::ReadLayerGroupKey(const QString& line, LineValues& values)
{
    QString value;
    if (MatchCbsKey(u"Layer=", value, line)) {
        values.fileLayer = CbsInt(value);
        // Remembered separately, because 0 is a valid file layer and cannot mean that none was
        // given.
        values.layerSet = true;
        return true;
    }
    if (MatchCbsKey(u"Group=", value, line)) {
        values.fileGroup = CbsInt(value);
        return true;
    }
    return false;
}

// The key readers form a chain: polygon keys fall back on line keys, and those on layer and group.
// True means that the line is used up, even when its value was not usable.
bool skCbsFile::ReadLineKeys(const QString& line, LineValues& values)
{
    if (ReadLayerGroupKey(line, values))
        return true;
    QString value;
    if (MatchCbsKey(u"Points=", value, line)) {
        values.pointCount = std::max(CbsInt(value), 0);
        return true;
    }
    if (MatchCbsKey(u"Position=", value, line)) {
        // Only the pairs the line holds, and no more than the count announced.
        if (values.pointCount > 0 && values.points.empty()) {
            // Points must come before Position, and only the first Position that yields points
            // counts. Points=3 with "1,2,3" gives (1, 2) and (3, 0). The list grows with the
            // numbers present, so a huge announced count costs no memory.
            const std::vector<double> numbers = CbsNumbers(value, std::size_t(values.pointCount) * 2);
            for (std::size_t i = 0; i < numbers.size(); i += 2)
                values.points.emplace_back(numbers[i], i + 1 < numbers.size() ? numbers[i + 1] : 0.0);
        }
        return true;
    }
    if (MatchCbsKey(u"LineColor=", value, line)) {
        // A malformed colour leaves the earlier value in place.
        CbsColor(value, values.lineColor);
        return true;
    }
    if (MatchCbsKey(u"LineStyle=", value, line)) {
        values.lineStyle = CbsInt(value);
        return true;
    }
    if (MatchCbsKey(u"LineWidth=", value, line)) {
        values.lineWidth = CbsInt(value);
        return true;
    }
    return false;
}

bool skCbsFile::ReadPolygonKeys(const QString& line, LineValues& values)
{
    if (ReadLineKeys(line, values))
        return true;
    QString value;
    if (MatchCbsKey(u"HatchColor=", value, line)) {
        CbsColor(value, values.hatchColor);
        return true;
    }
    if (MatchCbsKey(u"HatchStyle=", value, line)) {
        values.hatchStyle = CbsInt(value);
        return true;
    }
    return false;
}

std::int32_t skCbsFile::DocumentLayer(const LineValues& values, std::int32_t defaultLayer) const
{
    if (!values.layerSet)
        return defaultLayer;
    const std::int32_t layer = values.fileLayer;
    // A layer outside 0 to 13 is treated like a missing one, which also keeps the table access in
    // range.
    if (layer < 0 || layer >= std::int32_t(kFileLayers.size()))
        return defaultLayer;
    // File layer 1 becomes document layer 2, and file layer 9 becomes 1. Without a document the
    // file's number is used as it is.
    return m_document ? kFileLayers[std::size_t(layer)] : layer;
}

std::int32_t skCbsFile::MapGroupNumber(skPrimitiveList& target, std::int32_t fileGroup, std::int32_t layer)
{
    if (fileGroup < 1)
        return 0;
    // Group numbers of the file are not those of the target. The first object with file group 5
    // creates a new group on its own layer, and later objects with 5 get the same number. Values
    // below 1 mean no group and give 0.
    if (const auto found = m_groupMap.constFind(fileGroup); found != m_groupMap.constEnd())
        return *found;
    auto* group = new skGroup(&target, layer, QString());
    const std::int32_t number = group->m_group;
    Append(target, group);
    m_groupMap.insert(fileGroup, number);
    return number;
}

void skCbsFile::Append(skPrimitiveList& target, skPrimitive* object)
{
    // Joining the list comes last, so the list receives an object that already has its bounds and
    // its birth mark.
    recomputeBounds(*object);
    object->SetBornAtLast(target);
    target.AddTail(object);
}
