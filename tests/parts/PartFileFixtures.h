// Part files for the extension block tests: a small model file in a temporary folder, a part
// master with key/value data and pick points of the test classes, and the byte forms the
// blocks are compared with.
#pragma once

#include "core/ModelTestDoubles.h"
#include "parts/partfile/PartFileMaster.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dModel.h"
#include "platform/m3d/ModelFileAccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace parttest {

// Key/value data of a master: two values in their archive form.
class TestData : public CObject
{
    TESSARO_DECLARE_SERIAL(TestData)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << count << value;
        else
            ar >> count >> value;
    }
    std::uint32_t count = 0;
    double value = 0;
};
// Its run-time record: PartFileFixtures.cpp, once per program.

// A plan symbol line from a to b whose shape record is "LINS", the point count and its points.
class TestLine : public skPrimitive
{
public:
    TestLine(skPoint a, skPoint b) : a(a), b(b) {}
    void CalcBounds(skRect& out, const skMatrix2D*) override { out = skRect(a.x, a.y, b.x, b.y); }
    void MoveBy(double dx, double dy) override
    {
        a = {a.x + dx, a.y + dy};
        b = {b.x + dx, b.y + dy};
    }
    void ScaleXYAtXYXY(double sx, double sy, double cx, double cy) override
    {
        a = {cx + (a.x - cx) * sx, cy + (a.y - cy) * sy};
        b = {cx + (b.x - cx) * sx, cy + (b.y - cy) * sy};
    }
    void WriteShapeBlock(CMemFile& block) override
    {
        platform::m3d::ByteWriter w;
        w.bytes("LINS");
        w.u32(38);
        w.u8(0);
        w.u8(0);
        w.u32(2);
        for (const skPoint& p : {a, b}) {
            w.f64(p.x);
            w.f64(p.y);
            w.u8(0);
        }
        block.Write(w.data().constData(), w.size());
    }
    skPoint a, b;
};

class TestMaster : public PartFileMaster
{
public:
    CObject& KeyValueData() override { return data; }
    skPrimitive* NewPickPoint() const override { return new modeltest::TestPoint; }
    TestData data;
};

// The archive's tagged text: FF FE FF, the length, the UTF-16 characters.
inline QByteArray ArchiveText(const QString& text)
{
    platform::m3d::ByteWriter w;
    w.u8(0xFF);
    w.u16(0xFFFE);
    w.u8(quint8(text.size()));
    for (QChar c : text)
        w.u16(c.unicode());
    return w.data();
}

class PartFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = MakeFile(QStringLiteral("part.m3d"));
    }

    // One box from (10, 20, 0) to (130, 80, 72), unit mm, with the given blocks.
    QString MakeFile(const QString& name, const platform::m3d::BlockMap& blocks = {})
    {
        platform::m3d::M3dModel model;
        model.name = "cabinet";
        platform::m3d::addBox(model, "body", platform::m3d::addNode(model, "cabinet", -1, {}), {10, 20, 0},
                              {130, 80, 72}, -1);
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::m3d::writeModelFile(model, {}, blocks));
        return file;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray Block(int id, int model = -1)
    {
        QByteArray data;
        ModelFileAccess().Mmi_GetExtendBlockData(path, model, id, &data);
        return data;
    }
    void MakeReadOnly(const QString& file) { QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup); }

    modeltest::ModelFixture fixture;
    QTemporaryDir dir;
    QString path;
};

} // namespace parttest
