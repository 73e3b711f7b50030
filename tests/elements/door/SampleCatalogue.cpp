// The shipped door and window catalogue: cbfit.dat and cbsymbol.dat pass their own loaders, and
// every entry finds its sample model files, which give it names, sizes, height rule and the
// same plan symbol as the table, and plan primitives for the palettes.

#include "DoorFixture.h"

#include "elements/door/skDoorMasterArray.h"
#include "elements/symbol/skSymbolArray.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/paths/FileSystemPath.h"
#include "tools/sampleparts/SampleFittings.h"

#include <QDir>

#include <algorithm>
#include <utility>

using namespace doortest;

TEST_F(DoorTest, ShippedCatalogueEntriesLoadTheirSampleModels)
{
    const QString source = QStringLiteral(TESSARO_SOURCE_DATA);
    skSymbolArray symbols;
    symbols.LoadSymbolFileAt(QDir(source).filePath("cbsymbol.dat"));
    ASSERT_EQ(symbols.GetSize(), 5);
    app.programFolder = source;
    skDoorMasterArray catalogue;
    ASSERT_EQ(catalogue.LoadFittingFile(), 1);
    ASSERT_EQ(catalogue.GetSize(), 5);

    for (const SampleFitting& fitting : sampleFittings()) {
        // Each in the folder of its tab, class and kind, where the catalogue names it.
        ASSERT_TRUE(QDir(dir.path()).mkpath(fitting.folder));
        // So does its model, which stands where the opening is.
        const platform::m3d::Box3f box = fitting.model.bounds();
        EXPECT_NEAR(box.min.x, -fitting.properties.width / 2, 1e-3) << fitting.fileName.toStdString();
        EXPECT_NEAR(box.max.x, fitting.properties.width / 2, 1e-3) << fitting.fileName.toStdString();
        WriteFile(dir.filePath(fitting.folder + "/" + fitting.fileName),
                  fittingFile(fitting, *symbols.GetAt(fitting.symbol - 1), QByteArray()));
    }

    for (qsizetype i = 0; i < catalogue.GetSize(); ++i) {
        const skDoorMaster& listed = *catalogue.GetAt(i);
        SCOPED_TRACE(listed.Name[0].toStdString());
        ASSERT_GE(listed.Symbol, 1);
        ASSERT_LE(listed.Symbol, symbols.GetSize());
        const skSymbol& symbol = *symbols.GetAt(listed.Symbol - 1);
        EXPECT_EQ(symbol.m_name, listed.Name[0]);
        // As a placed door makes its entry: the data folder, the entry's folder and file.
        skDoorMaster entry(dir.filePath(listed.M3dFolder + "/" + listed.M3dFile[0]), listed.M3dLR != 0, true);
        ASSERT_FALSE(entry.ModelData[0].isEmpty());
        EXPECT_EQ(entry.ModelData[1].isEmpty(), listed.M3dLR == 0);
        EXPECT_FALSE(entry.Name[0].isEmpty());
        EXPECT_EQ(entry.Width, listed.Width);
        EXPECT_EQ(entry.Height, listed.Height);
        EXPECT_EQ(entry.HeightMethod, listed.HeightMethod);
        EXPECT_EQ(entry.BaseHeight, listed.BaseHeight);
        ASSERT_NE(entry.PlanSymbol, nullptr);
        EXPECT_EQ(entry.PlanSymbol->m_name, symbol.m_name);
        EXPECT_EQ(entry.PlanSymbol->m_lines.size(), symbol.m_lines.size());
        EXPECT_EQ(entry.PlanSymbol->m_arcs.size(), symbol.m_arcs.size());
        // The symbol spans the entry's width centred on the door's position, where the wall cuts
        // its opening (position - W/2 to position + W/2).
        const skPoint near = SymbolPointToPlan(0, listed.Width, 0, {}, symbol.m_bound[1]);
        const skPoint far = SymbolPointToPlan(0, listed.Width, 0, {}, symbol.m_bound[2]);
        EXPECT_DOUBLE_EQ(near.x, -listed.Width / 2);
        EXPECT_DOUBLE_EQ(far.x, listed.Width / 2);
        EXPECT_DOUBLE_EQ(far.x - near.x, listed.BoundRect.x2 - listed.BoundRect.x1);
        EXPECT_NEAR(far.y, listed.BoundRect.y2, 1e-9);

        int handle = 0;
        ASSERT_EQ(ModelFileAccess().Mmi_GetSymbolBlockHandle(platform::paths::toFileSystemPath(entry.ModelPath(0)), &handle), 0);
        entry.MakePrimitives(handle, 1.0);
        EXPECT_GE(entry.PlanPrimitives.GetSize(), 2);
        entry.ComputeBounds();
        EXPECT_NEAR(entry.BoundRect.x2, listed.Width, 1.0);
        for (qsizetype p = 0; p < entry.PlanPrimitives.GetSize(); ++p)
            delete entry.PlanPrimitives[p];
    }
}

TEST_F(DoorTest, ShippedHingedFittingsChooseTheirDirectionAndSwingToTheNegativeSide)
{
    skSymbolArray symbols;
    symbols.LoadSymbolFileAt(QDir(QStringLiteral(TESSARO_SOURCE_DATA)).filePath("cbsymbol.dat"));
    ASSERT_EQ(symbols.GetSize(), 5);
    // Hinged single doors and casement windows take all four directions, double doors a side;
    // sliding ones have one direction only.
    const std::pair<int, int> types[] = {{1, 4}, {2, 2}, {3, 1}, {4, 1}, {5, 4}};
    for (const auto& [number, type] : types) {
        const skSymbol& symbol = *symbols.GetAt(number - 1);
        SCOPED_TRACE(symbol.m_name.toStdString());
        EXPECT_EQ(symbol.m_type, type);
        // Placed as drawn (not reversed, at the wall's angle), a leaf swings into the negative
        // side of the wall: where the pointer stands when the direction chosen keeps the wall's angle.
        skSymbolPlacement place;
        place.size = 1000;
        for (const skSymbolArc& arc : symbol.m_arcs) {
            skRect box;
            skPoint start, end;
            symbol.ArcToPlan(arc, place, box, start, end);
            EXPECT_LE(std::max(start.y, end.y), 1e-9);
            EXPECT_LT(std::min(start.y, end.y), -400.0) << "the open leaf stands across the wall";
        }
    }
}
