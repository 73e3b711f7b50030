// Binary DXF files: read as the text form of the same drawing reads (both
// written by ezdxf, one-byte codes of R12 and two-byte codes of later
// versions), and cut or hostile files ending with a message.
#include "core/dxf/DxfEntities.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(TESSARO_TEST_DATA "/dxf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

const QByteArray kSentinel("AutoCAD Binary DXF\r\n\x1A\0", 22);

// Groups of a binary file with two-byte codes.
class Binary
{
public:
    Binary& Code(int code)
    {
        m_bytes.append(char(code & 0xFF)).append(char(code >> 8));
        return *this;
    }
    Binary& Text(int code, const QByteArray& text)
    {
        Code(code);
        m_bytes += text;
        m_bytes += '\0';
        return *this;
    }
    Binary& Real(int code, double value)
    {
        Code(code);
        char raw[8];
        std::memcpy(raw, &value, 8);
        m_bytes.append(raw, 8);
        return *this;
    }
    Binary& Raw(const QByteArray& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    QByteArray Bytes() const { return kSentinel + m_bytes; }
    // The drawing closed: the section's end and the file's.
    QByteArray Ended() const { return Binary(*this).Text(0, "ENDSEC").Text(0, "EOF").Bytes(); }

private:
    QByteArray m_bytes;
};

Binary LineFile()
{
    Binary b;
    b.Text(0, "SECTION").Text(2, "ENTITIES").Text(0, "LINE").Text(8, "A WALL");
    return b;
}

} // namespace

TEST(DxfBinary, EachVersionReadsAsItsTextForm)
{
    for (const char* name : {"r12", "r2000", "r2018"}) {
        const QByteArray text = Fixture(QString::fromLatin1(name) + QStringLiteral(".dxf"));
        const QByteArray binary = Fixture(QString::fromLatin1(name) + QStringLiteral("-bin.dxf"));
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(binary.isEmpty());
        CDxfFile fromText, fromBinary;
        ASSERT_TRUE(fromText.ReadDxf(text)) << name << fromText.GetError().toStdString();
        ASSERT_TRUE(fromBinary.ReadDxf(binary)) << name << fromBinary.GetError().toStdString();
        // Everything the drawing holds, written out the same way.
        EXPECT_EQ(fromBinary.WriteDxf(), fromText.WriteDxf()) << name;
        EXPECT_EQ(fromBinary.GetLayerTable().size(), fromText.GetLayerTable().size()) << name;
        ASSERT_NE(fromBinary.FindLayer(QStringLiteral("壁 A")), nullptr) << name;
        EXPECT_EQ(fromBinary.FindLayer(QStringLiteral("壁 A"))->color, 3);
        // Doubles come through to the last bit, Japanese in the file's encoding.
        const CDxfLine* line = nullptr;
        const CDxfText* label = nullptr;
        for (const auto& entity : fromBinary.GetEntities()) {
            if (!line)
                line = dynamic_cast<const CDxfLine*>(entity.get());
            if (!label)
                label = dynamic_cast<const CDxfText*>(entity.get());
        }
        ASSERT_NE(line, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(line->m_end.x, 1234.5678901234) << name;
        EXPECT_EQ(line->m_end.y, -0.000125) << name;
        EXPECT_EQ(line->GetColor(), 1);
        EXPECT_EQ(label->m_text, QStringLiteral("会議室 ①")) << name;
        EXPECT_EQ(label->GetLayer(), QStringLiteral("文字")) << name;
        ASSERT_EQ(fromBinary.GetBlocks().size(), fromText.GetBlocks().size());
    }
}

namespace {

// What an entity is and where it lies, to tell a whole one from one read short.
std::string Described(const CDxfPrimitive& entity)
{
    DxfExtents box;
    entity.AddExtents(box, skMatrix2D());
    return QStringLiteral("%1 on %2 over %3 %4 %5 %6")
        .arg(entity.GetTypeName(), entity.GetLayer())
        .arg(box.minX)
        .arg(box.minY)
        .arg(box.maxX)
        .arg(box.maxY)
        .toStdString();
}

std::vector<std::string> Described(const CDxfFile& file)
{
    std::vector<std::string> out;
    for (const auto& entity : file.GetEntities())
        out.push_back(Described(*entity));
    return out;
}

} // namespace

// A file another program wrote, cut at any byte short of its EOF, inside a group or between two:
// the whole records before the cut come in as the whole file has them, the record being read is
// left out, and the message names the byte the file ends at in the same words wherever it ends.
TEST(DxfBinary, FilesCutAnywhereAreReportedAndKeepWholeRecords)
{
    for (const char* name : {"r12-bin.dxf", "r2000-bin.dxf"}) { // one-byte and two-byte group codes
        const QByteArray whole = Fixture(QString::fromLatin1(name));
        ASSERT_FALSE(whole.isEmpty());
        CDxfFile read;
        ASSERT_TRUE(read.ReadDxf(whole)) << name;
        const std::vector<std::string> entities = Described(read);
        ASSERT_GE(entities.size(), 5u) << name;
        // Past the group that ends the entity section every entity is whole; inside it the last
        // one is still being read.
        const qsizetype endsec =
            whole.indexOf(QByteArray("ENDSEC\0", 7), whole.indexOf(QByteArray("ENTITIES\0", 9))) + 7;
        ASSERT_GT(endsec, 7) << name;
        std::size_t kept = 0;
        for (qsizetype cut = kSentinel.size(); cut < whole.size(); ++cut) {
            CDxfFile file;
            ASSERT_FALSE(file.ReadDxf(whole.first(cut))) << name << " cut at " << cut;
            ASSERT_TRUE(file.StoppedEarly()) << name << " cut at " << cut;
            ASSERT_EQ(file.GetError(),
                      QStringLiteral("DXFファイルの %1 バイト目: ファイルがここで終わっています (EOF がありません)").arg(cut))
                << name << " cut at " << cut;
            const std::vector<std::string> got = Described(file);
            ASSERT_LE(got.size(), entities.size()) << name << " cut at " << cut;
            ASSERT_TRUE(std::equal(got.begin(), got.end(), entities.begin())) << name << " cut at " << cut;
            // No cut loses a record a cut before it kept.
            ASSERT_GE(got.size(), kept) << name << " cut at " << cut;
            kept = got.size();
            if (cut == endsec - 1)
                EXPECT_EQ(kept, entities.size() - 1) << name;
            if (cut >= endsec)
                ASSERT_EQ(kept, entities.size()) << name << " cut at " << cut;
        }
    }
}

TEST(DxfBinary, HostileGroupsEndWithTheirPlace)
{
    const struct
    {
        QByteArray bytes;
        const char* message; // nullptr: read
    } cases[] = {
        // A text without its closing zero byte: the file ends there.
        {kSentinel + QByteArray("\0\0SECTION", 9), "31 バイト目"},
        // A chunk whose length runs past the end.
        {LineFile().Code(310).Raw("\x40\x01\x02").Bytes(), "バイト目"},
        // A double cut short.
        {LineFile().Code(10).Raw("\x01\x02\x03").Bytes(), "バイト目"},
        // Coordinates that are no finite number name their group.
        {LineFile().Real(10, std::numeric_limits<double>::quiet_NaN()).Ended(), "5 番目のグループ: 数値ではありません"},
        {LineFile().Real(11, -std::numeric_limits<double>::infinity()).Ended(), "5 番目のグループ: 数値ではありません"},
        // Line breaks inside a text stay inside its value; a chunk and bytes after EOF are harmless.
        {LineFile().Text(1000, "a\r\nb").Code(310).Raw("\x02\xAB\xCD").Text(0, "ENDSEC").Text(0, "EOF").Raw("\x01\x02").Bytes(),
         nullptr},
        // Nothing after the sentinel: a file without its end.
        {kSentinel, "22 バイト目"},
    };
    for (const auto& c : cases) {
        CDxfFile file;
        const bool read = file.ReadDxf(c.bytes);
        if (!c.message) {
            EXPECT_TRUE(read) << file.GetError().toStdString();
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(file.GetError().contains(QString::fromUtf8(c.message))) << file.GetError().toStdString();
    }
    CDxfFile file;
    ASSERT_TRUE(file.ReadDxf(LineFile().Real(10, 2.5).Real(21, -4).Ended()));
    const auto* line = dynamic_cast<const CDxfLine*>(file.GetEntities().at(0).get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLayer(), QStringLiteral("A WALL"));
    EXPECT_EQ(line->m_start.x, 2.5);
    EXPECT_EQ(line->m_end.y, -4.0);
}
