/*
 * Builds the text of a CBS file from a layout and turns that text into bytes. MakeCbsText first
 * fills a parts index if a part master lacks its path, then has WriteCbsTables write the header
 * and tables, and appends the sections that the visible objects write themselves. The pieces are
 * made as UTF-16 in memory files and joined into one string, so the encoding is chosen only
 * afterwards, in EncodeCbsText. Along the way the first line the ANSI code page cannot hold is
 * noted, so a caller can learn of it before encoding.
 */
#include "exchange/cbs/CbsWriter.h"

#include "core/util/CbsText.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "elements/door/skDoorMaster.h"
#include "elements/door/skDoorMasterArray.h"
#include "exchange/partsdata/PartsDataHost.h"
#include "exchange/partsdata/skPartDB.h"
#include "parts/master/skPartMaster.h"
#include "parts/master/skPartMasterArray.h"
#include "platform/classlib/MemFile.h"
#include "platform/text/CodePage.h"

#include <QHash>

#include <algorithm>

namespace {

const char16_t* const kPropertyCaptions[] = {
    u"物件名", u"図面名", u"図番", u"会社名", u"住所１", u"住所２", u"ＴＥＬ", u"ＦＡＸ", u"部名",
    u"課名", u"役職", u"承認者", u"検図者", u"製図者", u"日付", u"注釈１", u"注釈２",
};
const char16_t* const kAttribCaptions[] = {
    u"部名", u"課名", u"肩書", u"個人名", u"フリガナ", u"管理者", u"内容物",
    u"IPアドレス", u"メールアドレス", u"社員番号", u"内線番号", u"注釈", u"消費電力", u"価格",
};
// One more than the captions above: slot 18 gets a value line but no name line, which is why the
// name loop in WriteCbsTables stops at 17.
constexpr int kPropertyCount = 18;

QString fromUtf16(const QByteArray& bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// A path under the data folder without the folder and its separator; any other as it stands.
// The path below the data folder in the stored form (backslashes), as the file's readers expect.
QString relativeToData(const QString& path)
{
    const IModelApplication* application = ModelServices::Application();
    const QString folder = application ? application->GetCommonDataFolder() : QString();
    // The folder is cut off only when a separator follows it. With the folder "C:\Data",
    // "C:\Data\a\b.x" becomes "a\b.x", but "C:\DataOld\b.x" keeps its full path. The reader puts
    // the data folder back in front of relative paths.
    QString relative = path;
    if (!folder.isEmpty() && path.size() > folder.size() && path.startsWith(folder, Qt::CaseInsensitive)
        && (path[folder.size()] == u'\\' || path[folder.size()] == u'/'))
        relative = path.mid(folder.size() + 1);
    return relative.replace(u'/', u'\\');
}

bool holds(char32_t code)
{
    // The answers are kept for the life of the process, because the test is a conversion to the
    // code page and back and a long text repeats the same characters many times. A character is
    // held only when the round trip returns it unchanged, so a best-fit replacement counts as not
    // held.
    static QHash<char32_t, bool> known;
    if (code < 0x80)
        return true;
    if (const auto it = known.constFind(code); it != known.constEnd())
        return *it;
    const QString text = QString::fromUcs4(&code, 1);
    const bool held = platform::text::fromAnsi(platform::text::toAnsi(text)) == text;
    known.insert(code, held);
    return held;
}

// The characters of the text one code point at a time, with their index and length.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        // Both halves of a surrogate pair must be judged together, since neither half is a
        // character on its own. A half without its partner is visited alone, with length 1.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        visit(code, i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
}

// The first line of a section the code page cannot hold, with the section's header.
QString unwritableLine(const QString& section)
{
    // The first line of the section is its header, so the result names the kind of section and
    // then the offending line, with line breaks inside values made visible.
    const QStringList lines = section.split(QStringLiteral("\r\n"));
    for (const QString& line : lines)
        if (!AnsiHolds(line))
            return lines.value(0) + u' ' + QString(line).replace(QChar(kCbsLineBreak), QStringLiteral("↵"));
    return {};
}

} // namespace

bool AnsiHolds(QStringView text)
{
    bool held = true;
    // A U+2028 is refused before the code page is asked, because it stands for a line break inside
    // a value and has to be replaced in an ANSI file. After the first failure the walk goes on,
    // but no further conversions are made. An empty text is held.
    forEachCodePoint(text, [&](char32_t code, qsizetype, int) { held = held && code != kCbsLineBreak && holds(code); });
    return held;
}

void WriteCbsTables(CCorbelDoc& document, CFile& file, const skPartDB* index)
{
    const CCorbelDocState& state = document.State();
    WriteCbsLine(file, QStringLiteral("[Header]"));
    WriteCbsLine(file, QStringLiteral("CBSVersion=2.000"));
    // All eighteen values are announced, so that the unit price reads back.
    WriteCbsLine(file, QStringLiteral("PropertyMax=%1").arg(kPropertyCount));
    for (int i = 0; i < 17; ++i)
        WriteCbsLine(file, QString::asprintf("Property%03dName=", i + 1) + QString::fromUtf16(kPropertyCaptions[i]));
    for (int i = 0; i < kPropertyCount; ++i)
        WriteCbsLine(file, QString::asprintf("Property%03d=", i + 1) + state.m_strFileProperty[std::size_t(i)]);
    WriteCbsLine(file, QString::asprintf("GridDisp=%d", state.m_bShowGrid));
    WriteCbsLine(file, QString::asprintf("GridSpan=%.3f", state.defaults.m_dGridSpan));
    WriteCbsLine(file, QString::asprintf("GridOrg=%.3f,%.3f", state.m_dGridOriginX, state.m_dGridOriginY));
    WriteCbsLine(file, QString::asprintf("CeilingHeightDefault=%.3f", document.GetDefaultCeilingHeight()));

    const skDoorMasterArray& doors = document.GetDoorMasters();
    WriteCbsLine(file, QStringLiteral("[FittingTable]"));
    WriteCbsLine(file, QString::asprintf("FittingMax=%d", int(doors.GetSize())));
    for (qsizetype i = 0; i < doors.GetSize(); ++i) {
        const skDoorMaster* master = doors.GetAt(i);
        const QString folder = relativeToData(master->M3dFolder);
        // A pair keeps its left-hand file first and its right-hand one second.
        const QString left = master->M3dFile[0];
        // A single door writes the same file in both paths, and a pair writes two different ones.
        // The reader tells the two cases apart by that difference alone. Path1 takes the
        // right-hand file and Path2 the left-hand one.
        const QString right = master->M3dLR ? master->M3dFile[1] : left;
        WriteCbsLine(file, QString::asprintf("Fitting%04dPath1=", int(i + 1)) + folder + u'\\' + right);
        WriteCbsLine(file, QString::asprintf("Fitting%04dPath2=", int(i + 1)) + folder + u'\\' + left);
    }

    const skPartMasterArray& parts = document.GetPartMasters();
    if (parts.GetSize() > 0) {
        WriteCbsLine(file, QStringLiteral("[PartTable]"));
        WriteCbsLine(file, QString::asprintf("PartMax=%d", int(parts.GetSize())));
        for (qsizetype i = 0; i < parts.GetSize(); ++i) {
            const skPartMaster* master = parts.GetAt(i);
            // The master's own path comes first, then the index's answer for its model data. With
            // neither, the line is still written with an empty path, so that the entries keep
            // their numbers.
            const QString path = !master->FilePath.isEmpty() ? master->FilePath
                                 : index                     ? index->FindPathByModelData(master->ModelBytes)
                                                             : QString();
            WriteCbsLine(file, QString::asprintf("Part%04dPath=", int(i + 1)) + relativeToData(path));
        }
    }

    WriteCbsLine(file, QStringLiteral("[AttribTable]"));
    WriteCbsLine(file, QStringLiteral("AttribMax=14"));
    for (int i = 0; i < 14; ++i)
        WriteCbsLine(file, QString::asprintf("Attrib%02dName=", i + 1) + QString::fromUtf16(kAttribCaptions[i]));
    // Type 1 goes to Attrib07, Attrib13 and Attrib14; the index i is one less than the number in
    // the key.
    for (int i = 0; i < 14; ++i)
        WriteCbsLine(file, QString::asprintf("Attrib%02dType=%d", i + 1, (i == 6 || i == 12 || i == 13) ? 1 : 0));
    WriteCbsLine(file, QStringLiteral("Attrib13Unit=Ｗ"));
    WriteCbsLine(file, QStringLiteral("Attrib14Unit=円"));
}

CbsText MakeCbsText(CCorbelDoc& document, const CbsProgress& progress)
{
    // How far the making has come after each tree of the parts folders.
    constexpr int kTreeProgress[] = {15, 30, 45, 60, 75, 90, 91, 92, 93, 94, 95, 96};
    // Without a callback the making is never stopped.
    const auto tell = [&progress](int percent) { return !progress || progress(percent); };
    CbsText out;
    const skPartMasterArray& parts = document.GetPartMasters();
    skPartDB index;
    bool indexed = false;
    // One master without a path is enough to scan the whole set of part folders, and the scan runs
    // at most once. When the masters all have paths, no folder is touched.
    for (qsizetype i = 0; i < parts.GetSize() && !indexed; ++i)
        if (parts.GetAt(i)->FilePath.isEmpty()) {
            const IModelApplication* application = ModelServices::Application();
            const QString dataFolder = application ? application->GetCommonDataFolder() : QString();
            int level1 = 0, level2 = 0, level3 = 0;
            const QStringList roots = PartsDataHost::Get().PartIndexRoots();
            for (qsizetype k = 0; k < roots.size(); ++k) {
                index.ScanFolderTree(roots[k], dataFolder, level1, level2, level3);
                // A thirteenth or later tree goes on reporting 96, so the percentage never falls
                // and never reads past the table. A stop here returns before any text has been
                // made.
                if (!tell(kTreeProgress[std::min<qsizetype>(k, std::size(kTreeProgress) - 1)])) {
                    out.stopped = true;
                    return out;
                }
            }
            indexed = true;
        }
    CMemFile tables;
    WriteCbsTables(document, tables, indexed ? &index : nullptr);
    out.text = fromUtf16(tables.GetData());
    if (!AnsiHolds(out.text))
        out.firstUnwritable = unwritableLine(out.text);
    const auto writeList = [&](const skPrimitiveList& list) {
        for (skPrimitive* object : list.GetAliveMembers()) {
            // Hidden objects are left out of the file altogether, and so they do not count as
            // unwritable either.
            if (!object->IsVisible())
                continue;
            CMemFile section;
            object->WriteCbsSection(section);
            const QString text = fromUtf16(section.GetData());
            // Only the first hit is kept. Once one is noted, the tables' included, later sections
            // skip the check.
            if (out.firstUnwritable.isEmpty() && !AnsiHolds(text))
                out.firstUnwritable = unwritableLine(text);
            out.text += text;
        }
    };
    writeList(*document.GetPrimitiveList());
    // While the drawing frame is edited its objects are in the object list.
    if (document.GetCurrentLayer() != skPaper::kFrameLayer)
        writeList(document.GetPaper().Frame());
    // The answer is ignored, as the text is already complete and there is nothing left to stop.
    tell(100);
    return out;
}

EncodedCbsText EncodeCbsText(const QString& text, bool utf8)
{
    EncodedCbsText out;
    if (utf8) {
        out.bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        return out;
    }
    if (AnsiHolds(text)) {
        out.bytes = platform::text::toAnsi(text);
        return out;
    }
    QString held;
    held.reserve(text.size());
    forEachCodePoint(text, [&](char32_t code, qsizetype index, int length) {
        if (code == kCbsLineBreak) {
            held += u' ';
            ++out.changed;
        } else if (!holds(code)) {
            // A character outside the basic plane becomes one "?" and counts once, although it
            // takes two UTF-16 units. Line breaks count in the same total, so changed is 2 for a
            // text with one such character and one U+2028.
            held += u'?';
            ++out.changed;
        } else {
            held += QStringView(text).mid(index, length);
        }
    });
    out.bytes = platform::text::toAnsi(held);
    return out;
}
