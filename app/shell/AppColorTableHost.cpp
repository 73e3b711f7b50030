/*
 * Serves the colour table by passing each request to the part of the program that holds the
 * answer: folders from the application, samples from disk, materials from the current element
 * engine, colour use from the open document. Engine and document are looked up afresh at each
 * call, because either may be absent; callers then get false or -1, or the call does nothing.
 * Records and names are converted between the table's form and the engine's on the way.
 */
#include "app/shell/AppColorTableHost.h"

#include "app/shell/CCorbelApp.h"
#include "document/CCorbelDoc.h"
#include "document/CCorbelDocState.h"
#include "document/DefaultColors.h"
#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/engine3d/IEngine3D.h"
#include "platform/text/Encoding.h"

#include <QFile>

#include <algorithm>

namespace {

// The sample's record and narrow name; false when the file is not a whole sample.
bool ReadSample(const QString& path, platform::engine3d::ColorMaterial& sample)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && platform::engine3d::readColorMaterial(file.readAll(), sample);
}

// The copy is bounded by the source alone, so the target's values array must hold at least as many
// entries as the engine's record.
void CopyRecord(const platform::engine3d::MaterialRecord& from, skMaterialRecord& to)
{
    std::copy(from.values.begin(), from.values.end(), std::begin(to.values));
    to.flags = from.flags;
}

} // namespace

AppColorTableHost::AppColorTableHost(CCorbelApp& app) : m_app(app), m_tables(app.Folders().common) {}

QString AppColorTableHost::GetProgramFolder() const
{
    return m_app.GetProgramFolder();
}

QString AppColorTableHost::GetColorFolder() const
{
    return m_app.Folders().color;
}

QString AppColorTableHost::GetTextureFolder() const
{
    return m_app.Folders().texture;
}

QString AppColorTableHost::GetTempFolder() const
{
    return m_app.GetTempWorkFolder();
}

void AppColorTableHost::GetDefaultColor(int n, QString& name, QString& file) const
{
    const DefaultColors::Sample sample = DefaultColors::Default(n);
    name = sample.name;
    file = sample.file;
}

// A sample that cannot be read leaves the record exactly as the caller passed it, and no failure
// is reported.
void AppColorTableHost::LoadColorSample(const QString& path, std::uint32_t, skMaterialRecord& record)
{
    platform::engine3d::ColorMaterial sample;
    if (ReadSample(path, sample))
        CopyRecord(sample.record, record);
}

// Both outputs are written only after the whole sample was read. The file's name is in ANSI bytes
// and is decoded here.
bool AppColorTableHost::ReadColorSampleFile(const QString& path, QString& name, skMaterialRecord& record)
{
    platform::engine3d::ColorMaterial sample;
    if (!ReadSample(path, sample))
        return false;
    CopyRecord(sample.record, record);
    name = platform::text::decodeText(QByteArrayView(sample.name.data(), qsizetype(sample.name.size())),
                                      platform::text::TextEncoding::Ansi);
    return true;
}

bool AppColorTableHost::HasView3D() const
{
    return ElementEngine::Current() != nullptr;
}

std::int32_t AppColorTableHost::CreateEngineMaterial()
{
    ElementEngine* engine = ElementEngine::Current();
    return engine ? engine->Engine().EngineCreateMaterial() : -1;
}

void AppColorTableHost::SetEngineMaterial(std::int32_t handle, const skMaterialRecord& record, const QString& name)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return;
    // The engine has its own record type and takes a narrow name, so this reverses the conversion
    // done when a sample is read.
    platform::engine3d::MaterialRecord material;
    std::copy(std::begin(record.values), std::end(record.values), material.values.begin());
    material.flags = record.flags;
    const QByteArray narrow = platform::text::encodeText(name, platform::text::TextEncoding::Ansi);
    engine->Engine().EngineSetMaterial(handle, material, narrow.toStdString());
}

bool AppColorTableHost::GetDocumentColorUse(skDataList*& list, std::array<std::int32_t, 9>& defaults)
{
    CCorbelDoc* document = m_app.GetDocumentObject();
    if (!document)
        return false;
    list = document->GetPrimitiveList();
    // The colours new walls, floors, rooms, ceilings and pillars take.
    const DocumentDefaults& settings = document->Defaults();
    // The slots are known by position only: 0 and 1 wall left and right, 2 and 3 floor upper and
    // lower, 4 and 5 room, 6 and 7 ceiling, 8 pillar.
    defaults = {settings.m_WallSettings.leftColor,    settings.m_WallSettings.rightColor,
                settings.m_FloorSettings.upperColor,  settings.m_FloorSettings.lowerColor,
                settings.m_RoomSettings.upperColor,   settings.m_RoomSettings.lowerColor,
                settings.m_CeilingSettings.upperColor, settings.m_CeilingSettings.lowerColor,
                settings.m_PillarSettings.color};
    return true;
}
