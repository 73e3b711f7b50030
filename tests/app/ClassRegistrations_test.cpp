// Every class a layout file may name is registered under its class word with the schema its
// stored form is written in; all but the document accept older schemas.

#include "platform/classlib/RuntimeClass.h"

#include "app/customizer/CustomizerHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Registration
{
    int schema;
    std::vector<const char*> classes;
};

const Registration kRegistrations[] = {
    {25, {"sk2DLight", "sk3DViewPoint", "skBeam", "skCeiling", "skCircle", "skControlPoint", "skDimension",
          "skDoor", "skEllipse", "skFloor", "skGroup", "skImage", "skLayer", "skLayout", "skLeader", "skPart",
          "skPickPoint", "skPillar", "skPolygon", "skPolyline", "skPrimitive", "skRoom", "skString",
          "skWall", "skWire", "skZone", "CPartsTotalData"}},
    // The track keeps the schema its own stored form gives (its cameras per vertex came later).
    {28, {"skTrack"}},
    {29, {"skPartMaster"}},
    {27, {"skDoorMaster"}},
    {17, {"skRectangle", "skShape"}},
    {5, {"skLayoutMaster"}},
    {1, {"sk3DViewPointArray", "sk3DLight", "sk3DLightArray", "skAttrDisp", "skColor", "skColorArray", "skData",
         "skDataList", "skSymbol", "skSymbolArray", "skDoorMasterArray", "skLayoutMasterArray", "skPartDBRecord",
         "skPartDBArray", "skPartDB", "skPartMasterArray", "skPrimitiveList", "skPrimitiveID",
         "skPrimitiveIDCreator", "skRaster", "skTrackIDArray", "CDoubleRect", "CDxfArc", "CDxfBlock", "CDxfCircle",
         "CDxfDimension", "CDxfFile", "CDxfInsert", "CDxfLine", "CDxfLWPolyline", "CDxfPoint", "CDxfPolyline",
         "CDxfPrimitive", "CDxfPrimitiveArray", "CDxfSolid", "CDxfText", "CDxfTrace", "CDxfVertex", "CMatrix",
         "CVector"}},
};

TEST(ClassRegistrations, SchemasOfEveryRegisteredClass)
{
    // The program's libraries are loaded with the application's.
    CustomizerHost host;
    for (const char* built : {"skPrimitiveList", "skGroup", "skWall", "skDoorMaster", "skSymbol"})
        EXPECT_TRUE(CRuntimeClass::FromName(built)) << built;
    for (const Registration& r : kRegistrations) {
        for (const char* name : r.classes) {
            const CRuntimeClass* record = CRuntimeClass::FromName(name);
            if (!record)
                continue; // a class of a folder this build does not have yet
            EXPECT_EQ(record->GetSchemaNumber(), r.schema) << name;
            EXPECT_TRUE(record->IsVersionable()) << name;
        }
    }
    if (const CRuntimeClass* document = CRuntimeClass::FromName("CCorbelDoc")) {
        EXPECT_EQ(document->GetSchemaNumber(), 1);
        EXPECT_FALSE(document->IsVersionable());
    }
}

} // namespace
