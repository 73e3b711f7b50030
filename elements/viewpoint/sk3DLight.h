// A light of the 3D scene and the document's list of them. The twenty doubles from Color to
// Attenuation are the order in which a light goes to the engine and into storage.
//
// Storage: storage "3DLight" holds the stream "3DLight" (index -1) or "3DLight.%d" with the
// name (as a view point's), the twenty doubles and int32 Kind and On. EngineOption is
// copied but never stored. Archive: the name, the twenty doubles, Kind, On.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCompoundStorage;
class sk3DViewPoint;

class sk3DLight : public CObject
{
    TESSARO_DECLARE_SERIAL(sk3DLight)
public:
    enum LightKind : std::int32_t { Parallel = 0, Point = 1, Spot = 2 };
    // Render presets of the rendering hand-off: kinds -1 to -8.
    static constexpr int kFirstRenderPreset = -8;

    sk3DLight() { SetDefaults(); }
    sk3DLight(const sk3DLight& other) = default;
    sk3DLight& operator=(const sk3DLight& other) = default;
    ~sk3DLight() override = default;

    sk3DLight* Duplicate() const { return new sk3DLight(*this); }
    // The constructor's values: grey 100/255, elevation 45, azimuth -26, ambient 1.
    void SetDefaults();
    // Fills the light for a default kind (0 and above: main, sub 1-3, auxiliary) or a render
    // preset (-1 to -8; scheme 0-2 and level 0-10 pick its grey, the camera aims it).
    void SetPreset(int scheme, const sk3DViewPoint* camera, int kind, int level);
    // Azimuth and elevation (degrees) with Direction and Position from them.
    void SetAngles(double azimuth, double elevation);
    // All six colour components.
    void SetGrey(double intensity);

    void Serialize(CArchive& ar) override;
    // 1; reading answers 0 when the record's stream is missing or cut short.
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    // The twenty doubles in storage order.
    std::array<double, 20> GetValues() const;
    void SetValues(const std::array<double, 20>& values);

    bool operator==(const sk3DLight& other) const;

    QString Name;
    std::array<double, 3> Color{};
    std::array<double, 3> Color2{};
    std::array<double, 3> Direction{};
    std::array<double, 3> Position{};
    double Ambient = 1.0;
    double Elevation = 45.0;
    double Azimuth = -26.0;
    double SpotExponent = 5.0;
    double SpotAngle = 30.0;
    std::array<double, 3> Attenuation{0.0, 0.001, 0.0};
    std::int32_t Kind = Parallel;
    std::int32_t On = 1;
    std::int32_t EngineOption = 0;

private:
    void ApplyCommonTail(int index, double intensity, double ambient, double azimuth, double elevation);
};

class sk3DLightArray : public CObject
{
    TESSARO_DECLARE_SERIAL(sk3DLightArray)
public:
    sk3DLightArray() = default;
    sk3DLightArray(const sk3DLightArray&) = delete;
    sk3DLightArray& operator=(const sk3DLightArray&) = delete;
    ~sk3DLightArray() override = default;

    int GetSize() const { return int(m_items.size()); }
    sk3DLight& GetAt(int index) const; // out of range throws CInvalidArgException
    void Add(std::unique_ptr<sk3DLight> light) { m_items.push_back(std::move(light)); }
    void RemoveAt(int index);
    void RemoveAll() { m_items.clear(); }
    void CopyFrom(const sk3DLightArray& other);

    bool NameExists(const QString& name) const;
    // base + "001".."999", the first free one (the bare base is never used); 0 and out = base
    // when all are taken.
    int MakeUniqueName(const QString& base, QString& out) const;
    // Replaces the lights by the default ones: four, or as many as a plug-in asks for.
    void CreateDefaultLights();

    void Serialize(CArchive& ar) override;
    // As the view points' array: 0 when reading found the array damaged.
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<sk3DLight>> m_items;
};

// The azimuth, in whole degrees, of a camera's horizontal view direction reversed (from the
// view toward the viewer).
int ReverseViewAzimuth(const sk3DViewPoint& camera);
