#include "document/OldArchiveSchemas.h"

#include "elements/door/DoorOldFormat.h"
#include "elements/door/skDoor.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "parts/master/PartMasterSchemas.h"
#include "parts/master/skPartMaster.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kModelSchema = VERSIONABLE_SCHEMA | 18;

// The model classes whose schema the oldest format writes as 18.
constexpr std::string_view kModelClasses[] = {
    "skPartMaster", "skDoor",  "skPrimitive", "skDimension", "skGroup",   "skPart",
    "skDoorMaster", "skPolyline", "skZone",   "skString",    "skWall",    "skPolygon",
    "skCeiling",    "skFloor", "skPillar",    "sk3DViewPoint", "skLayer"};

std::vector<const CRuntimeClass*> modelClasses()
{
    std::vector<const CRuntimeClass*> classes;
    for (std::string_view name : kModelClasses)
        if (const CRuntimeClass* c = CRuntimeClass::FromName(name))
            classes.push_back(c);
    return classes;
}

} // namespace

OldArchiveSchemas::OldArchiveSchemas()
    : m_models(modelClasses(), kModelSchema),
      // A door names a catalogue entry there, not a master of the document.
      m_doors({RUNTIME_CLASS(skDoor)}, VERSIONABLE_SCHEMA | DoorOldFormat::kOldestSchema),
      // Neither file path nor areas follow a master's model bytes there.
      m_partMasters({RUNTIME_CLASS(skPartMaster)}, VERSIONABLE_SCHEMA | PartMasterSchemas::kEndingWithModel),
      // View points carry no light switches there.
      m_viewPoints({RUNTIME_CLASS(sk3DViewPoint)}, VERSIONABLE_SCHEMA | (sk3DViewPoint::kSchemaWithLightSwitches - 1))
{
}
