/*
 * Holds the cameras of the 3D window, archives them and keeps them in an owning list with unique
 * names. A view point writes its fixed fields first and its light switches last, so a reader of an
 * older schema can stop before the switches. The array checks indexes itself and leaves copying,
 * numbering of names and archiving of its items to the ViewStorage helpers shared with the lights.
 */
#include "elements/viewpoint/sk3DViewPoint.h"

#include "elements/viewpoint/ViewStorage.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Exceptions.h"

TESSARO_IMPLEMENT_SERIAL(sk3DViewPoint, CObject, VERSIONABLE_SCHEMA | 25)
TESSARO_IMPLEMENT_SERIAL(sk3DViewPointArray, CObject, VERSIONABLE_SCHEMA | 1)

sk3DViewPoint::sk3DViewPoint(const QString& name, const std::array<double, 3>& eye,
                             const std::array<double, 3>& direction, double viewAngle, double twist, double distance)
    : Name(name), Eye(eye), Direction(direction), ViewAngle(viewAngle), Twist(twist), Distance(distance)
{
}

bool sk3DViewPoint::operator==(const sk3DViewPoint& other) const
{
    return Name == other.Name && Eye == other.Eye && Direction == other.Direction && ViewAngle == other.ViewAngle &&
           Twist == other.Twist && Distance == other.Distance && IntList == other.IntList;
}

void sk3DViewPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Name << Eye[0] << Eye[1] << Eye[2] << Direction[0] << Direction[1] << Direction[2] << ViewAngle << Twist
           << Distance;
        // As the reader of the schema written takes it: the oldest layout format writes view
        // points under a schema before the switches.
        if (GetRuntimeClass()->GetSchemaNumber() >= kSchemaWithLightSwitches) {
            ar << std::int32_t(IntList.size());
            for (const std::int32_t value : IntList)
                ar << value;
        }
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    // In the MFC archive model, asking for the schema also clears it, so it is put back for later
    // queries.
    ar.SetObjectSchema(schema);
    ar >> Name >> Eye[0] >> Eye[1] >> Eye[2] >> Direction[0] >> Direction[1] >> Direction[2] >> ViewAngle >> Twist >>
        Distance;
    IntList.clear();
    // Schema 15 ends after Distance, and IntList stays empty; schema 16 and later, or no known
    // schema, go on to the switches.
    if (schema != CArchive::kNoObjectSchema && schema < kSchemaWithLightSwitches)
        return;
    // Each value is read before it is kept: a hostile count runs out of data, not memory.
    for (std::int32_t i = 0, count = ViewStorage::ReadCount(ar); i < count; ++i) {
        std::int32_t value = 0;
        ar >> value;
        IntList.push_back(value);
    }
}

sk3DViewPoint& sk3DViewPointArray::GetAt(int index) const
{
    CheckIndex(index);
    return *m_items[std::size_t(index)];
}

void sk3DViewPointArray::CheckIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
}

void sk3DViewPointArray::InsertAt(int index, std::unique_ptr<sk3DViewPoint> viewPoint)
{
    // Unlike CheckIndex, this allows index == GetSize(), which appends. The view point is taken by
    // value, so it is destroyed if the index is refused.
    if (index < 0 || index > GetSize())
        throw CInvalidArgException();
    m_items.insert(m_items.begin() + index, std::move(viewPoint));
}

void sk3DViewPointArray::RemoveAt(int index)
{
    CheckIndex(index);
    m_items.erase(m_items.begin() + index);
}

void sk3DViewPointArray::CopyFrom(const sk3DViewPointArray& other) { ViewStorage::CopyItems(m_items, other.m_items); }

bool sk3DViewPointArray::NameExists(const QString& name, int skip) const
{
    // A skip of -1 matches no index, so every view point is compared; renaming passes the item's
    // own index to ignore its present name.
    for (int i = 0; i < GetSize(); ++i)
        if (i != skip && m_items[std::size_t(i)]->Name == name)
            return true;
    return false;
}

int sk3DViewPointArray::MakeUniqueName(const QString& base, QString& out, bool force) const
{
    // With "View" free, the result is "View" without force and "View001" with it, provided that is
    // free too.
    if (!force && !NameExists(base)) {
        out = base;
        return 1;
    }
    return ViewStorage::NumberedName(base, out, [&](const QString& name) { return NameExists(name); }) ? 1 : 0;
}

void sk3DViewPointArray::Serialize(CArchive& ar) { ViewStorage::SerializeItems(ar, m_items); }
