// Our compound files against independent implementations: python3-olefile and
// libgsf's gsf tool read what we write, and we read what gsf writes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/storage/StorageTestSupport.h"

using namespace storage_test;

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// exitCode stays -1 when the tool did not start, ran out of time or crashed, so a check for 0
// covers these too.
struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun result;
    // On a timeout the output is left out and the QProcess destructor kills the tool.
    // waitForFinished reads both channels while it waits, so a long output can't block the tool on
    // a full pipe.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

bool haveOlefile()
{
    // The import is the real check: the interpreter may be there without the module, and then
    // exits with an error.
    return QFileInfo::exists(Python) && run(Python, {u"-c"_qs, u"import olefile"_qs}).exitCode == 0;
}

QString gsfTool()
{
    for (const QString& path : {u"/usr/bin/gsf"_qs, u"/usr/local/bin/gsf"_qs}) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// A tree with what the document's image holds: nested storages, the text
// streams of a version-103 image, streams on both sides of the mini-stream
// cutoff, an empty stream, a Japanese name and many siblings.
Flat sampleTree()
{
    // 70001 bytes take 137 sectors, more than the 128 entries of one FAT sector, so the image
    // needs at least two. A null array makes "EmptyStorage" a storage; the one from emptyStream()
    // makes "Empty" a stream.
    Flat flat{
        {u"CorbelDoc/CorbelDoc"_qs, pattern(900, 3)},
        {u"CorbelDoc/Layer/Layer.0"_qs, QByteArray::fromHex("02000000c1584100")},
        {u"CorbelDoc/skPrimitiveList/DataList/Size"_qs, QByteArray::fromHex("2c010000")},
        {u"CorbelDoc/Raster/Raster.0"_qs, pattern(4096, 5)},
        {u"CorbelDoc/Big"_qs, pattern(70001, 11)},
        {u"CorbelDoc/Empty"_qs, emptyStream()},
        {u"CorbelDoc/EmptyStorage"_qs, QByteArray()},
        {u"CorbelDoc/壁の色"_qs, QByteArray("color")},
    };
    // Sizes run from 1 to 59 * 37 + 1 = 2184 bytes, below the 4096 cutoff, so these 60 streams go
    // into the mini stream.
    for (int i = 0; i < 60; ++i)
        flat[QStringLiteral("CorbelDoc/skPrimitiveList/DataList/Data.%1/Wall/Wall._1").arg(i)] = pattern(i * 37 + 1, 7);
    return withStorages(flat);
}

QString writeSample(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"sample.cfb"_qs);
    QFile file(path);
    // ASSERT can't be used in a function that returns a value. The file is closed, and so flushed,
    // when the function ends, before a tool opens it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(imageOf(sampleTree()));
    return path;
}

} // namespace

TEST(CfbInterop, OlefileReadsOurImage)
{
    if (!haveOlefile())
        GTEST_SKIP() << "python3-olefile is not installed";
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    // raise_defects makes olefile throw on defects from that level up; milder ones are logged to
    // stderr, which must stay empty. Bytes travel as hex because JSON has no binary type, storages
    // as null, and json.dumps escapes the Japanese name, so the output encoding doesn't matter.
    const char* script = R"(
import json, logging, olefile, sys
logging.basicConfig(level=logging.WARNING)
olefile.enable_logging()
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
out = {}
for entry in ole.listdir(streams=True, storages=True):
    if ole.get_type(entry) == olefile.STGTY_STREAM:
        out["/".join(entry)] = ole.openstream(entry).read().hex()
    else:
        out["/".join(entry)] = None
print(json.dumps(out))
)";
    const ToolRun result = run(Python, {u"-c"_qs, QString::fromLatin1(script), path});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    Flat seen;
    const QJsonObject listing = QJsonDocument::fromJson(result.out).object();
    for (auto it = listing.begin(); it != listing.end(); ++it)
        seen[it.key()] = it.value().isNull() ? QByteArray() : QByteArray::fromHex(it.value().toString().toLatin1() + "");
    // An empty stream comes back as an empty, not a null, array.
    for (auto& [key, bytes] : seen) {
        // The JSON tells the two kinds apart: null is a storage, "" an empty stream.
        // firstDifference compares nullness, so the array must keep that difference.
        if (!listing.value(key).isNull() && bytes.isNull())
            bytes = emptyStream();
    }
    EXPECT_EQ(firstDifference(seen, sampleTree()), "");
}

TEST(CfbInterop, GsfReadsOurImage)
{
    const QString gsf = gsfTool();
    if (gsf.isEmpty())
        GTEST_SKIP() << "libgsf-bin is not installed";
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    const ToolRun list = run(gsf, {u"list"_qs, path});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();

    const Flat expected = sampleTree();
    // "<file>:", then lines "d|f  [date time]  size  path"; the root is "*root*".
    Flat seen;
    // The lazy part skips the padding and the date, if there is one; the size is then the number
    // one space before the path. The path may hold no blanks, so a name with a space in
    // sampleTree() would fail the match.
    static const QRegularExpression line(u"^([df])\\s.*?(\\d+) (\\S+)$"_qs);
    for (const QString& text : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts)) {
        if (text == path + u':')
            continue;
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        const QString name = m.captured(3);
        if (name == u"*root*")
            continue;
        // gsf lists a storage without elements as an empty file, even in
        // files it writes itself.
        const bool emptyStorage = m.captured(2) == u"0" && expected.count(name) && expected.at(name).isNull();
        // The expected listing is consulted just for entries of size 0. "Empty" is not null there,
        // so it still goes through gsf cat and counts as a stream.
        if (m.captured(1) == u"d" || emptyStorage) {
            seen[name] = QByteArray();
            continue;
        }
        const ToolRun cat = run(gsf, {u"cat"_qs, path, name});
        ASSERT_EQ(cat.exitCode, 0) << name.toStdString() << cat.err.constData();
        EXPECT_EQ(cat.out.size(), m.captured(2).toLongLong()) << name.toStdString();
        seen[name] = cat.out.isNull() ? emptyStream() : cat.out;
    }
    EXPECT_EQ(firstDifference(seen, expected), "");
}

TEST(CfbInterop, WeReadGsfFixtures)
{
    const QDir data(QStringLiteral(TESSARO_TEST_DATA "/storage"));
    const QStringList manifests = data.entryList({u"*.json"_qs}, QDir::Files);
    // A wrong data directory would otherwise leave the loop nothing to do, and the test would
    // pass.
    ASSERT_FALSE(manifests.isEmpty());
    for (const QString& manifestName : manifests) {
        SCOPED_TRACE(manifestName.toStdString());
        QFile manifestFile(data.filePath(manifestName));
        ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly));
        const QJsonObject manifest = QJsonDocument::fromJson(manifestFile.readAll()).object();
        // completeBaseName drops just the last suffix: "a.b.json" goes with "a.b.ole".
        QFile image(data.filePath(QFileInfo(manifestName).completeBaseName() + u".ole"_qs));
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));

        const CfbReadResult read = readCompoundFile(image.readAll());
        ASSERT_EQ(read.hr, StgOk) << read.message.toStdString();
        const Flat flat = flatten(*read.root);
        QStringList storages, expectedStorages;
        for (const auto& [path, bytes] : flat) {
            if (bytes.isNull())
                storages << path;
        }
        for (const auto& value : manifest.value(u"storages").toArray())
            expectedStorages << value.toString();
        // flat is a map and gives its storages in QString order; the manifest may list them in
        // another, so it is sorted the same way.
        std::sort(expectedStorages.begin(), expectedStorages.end());
        EXPECT_EQ(storages, expectedStorages);

        const QJsonObject streams = manifest.value(u"streams").toObject();
        // The loop below finds each stream of the manifest, so equal counts mean that the image
        // holds no stream beyond them.
        EXPECT_EQ(qsizetype(flat.size()), storages.size() + streams.size());
        for (auto it = streams.begin(); it != streams.end(); ++it) {
            const auto found = flat.find(it.key());
            ASSERT_NE(found, flat.end()) << it.key().toStdString();
            const QJsonObject expected = it.value().toObject();
            EXPECT_EQ(found->second.size(), expected.value(u"size").toInteger()) << it.key().toStdString();
            // toHex gives lowercase digits, so the manifest's hash must be lowercase as well.
            EXPECT_EQ(QCryptographicHash::hash(found->second, QCryptographicHash::Sha256).toHex(),
                      expected.value(u"sha256").toString().toLatin1()) << it.key().toStdString();
        }
    }
}

TEST(CfbInterop, GsfFixtureSurvivesOurRewrite)
{
    QFile image(QStringLiteral(TESSARO_TEST_DATA "/storage/gsf-nested.ole"));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const CfbReadResult first = readCompoundFile(image.readAll());
    ASSERT_EQ(first.hr, StgOk);
    QByteArray rewritten;
    ASSERT_EQ(writeCompoundFile(*first.root, rewritten), StgOk);
    const CfbReadResult second = readCompoundFile(rewritten);
    ASSERT_EQ(second.hr, StgOk);
    // The trees are compared, not the bytes: our writer may put the same elements in other sectors
    // than gsf did.
    EXPECT_EQ(firstDifference(flatten(*second.root), flatten(*first.root)), "");
}
