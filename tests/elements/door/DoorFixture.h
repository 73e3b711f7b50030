// Door and window model files for the catalogue tests: a box model with its properties,
// definition and symbol blocks, written into a temporary folder; an application that names the
// program and data folders.
#pragma once

#include "elements/ElementFixture.h"

#include "elements/door/skDoorMaster.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dModel.h"

#include <QFile>
#include <QTemporaryDir>

namespace doortest {

class FolderApplication : public elementtest::ElementApplication
{
public:
    QString GetProgramFolder() const override { return programFolder; }
    QString GetCommonDataFolder() const override { return dataFolder; }
    QString programFolder;
    QString dataFolder;
};

// Block 101 as written: version 4, nine texts, sizes, price, the value after it and the rest.
inline QByteArray PropertiesBlock(const QStringList& texts, double width, double depth, double height, double price)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << std::uint32_t(4) << std::uint32_t(1) << std::uint32_t(0);
    for (const QString& t : texts)
        ar << t;
    ar << width << depth << height << price << std::uint32_t(0) << QString() << 0.0 << std::uint32_t(1);
    ar.Close();
    return file.Detach();
}

// Block 0 with a box from (0, 0, 0) to (x, y, z) in the model's unit, a placement code, a base
// height and the unit code.
inline QByteArray DefinitionBlock(float x, float y, float z, quint8 code, double baseHeight, quint8 unit)
{
    platform::m3d::ByteWriter w;
    w.u32(1);
    w.zeros(8);
    w.i32(-1);
    // The four points as the definition boundary gives them: depth on z.
    for (double v : {0.0, 0.0, 0.0, double(x), double(z), double(y), x / 2.0, z / 2.0, y / 2.0, double(x),
                     double(z), double(y)})
        w.f64(v);
    w.f64(15.0); // the symbol angle
    w.u32(0);
    w.u8(3);
    w.u8(code);
    w.f64(baseHeight);
    w.zeros(3);
    w.u8(unit);
    w.u8(0);
    return w.data();
}

inline QByteArray SymbolRecordBlock(const skSymbol& symbol)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    const_cast<skSymbol&>(symbol).Serialize(ar);
    ar.Close();
    return file.Detach();
}

// A box fitting of 80 by 12 by 200 (unit cm) with the given blocks.
inline QByteArray FittingFile(const platform::m3d::BlockMap& blocks)
{
    platform::m3d::M3dModel model;
    model.name = "door";
    model.unitCode = 1;
    platform::m3d::addBox(model, "leaf", platform::m3d::addNode(model, "door", -1, {}), {0, 0, 0}, {80, 12, 200}, -1);
    return platform::m3d::writeModelFile(model, {}, blocks);
}

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

class DoorTest : public elementtest::ElementTest
{
protected:
    DoorTest()
    {
        app.document = &document;
        app.programFolder = dir.path();
        app.dataFolder = dir.path();
        ModelServices::SetApplication(&app);
    }

    FolderApplication app;
    QTemporaryDir dir;
};

} // namespace doortest
