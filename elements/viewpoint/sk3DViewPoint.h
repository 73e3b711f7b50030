// A named camera of the 3D window: the document's registered view points and the cameras a
// walk-through track keeps at its vertices. A view angle of 0 stands for a parallel view.
//
// Storage: storage "3DViewPoint" holds the stream "3DViewPoint" (index -1) or "3DViewPoint.%d"
// with the name (int32 length, ANSI up to version 100, UTF-16 above), Eye, Direction,
// ViewAngle, Twist and Distance as float64, and the companion stream "<name>.1" with IntList
// (int32 count, then the values). Archive: the name, the nine doubles, then IntList.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCompoundStorage;

class sk3DViewPoint : public CObject
{
    TESSARO_DECLARE_SERIAL(sk3DViewPoint)
public:
    // The schema from which an archived view point carries its light switches.
    static constexpr std::uint32_t kSchemaWithLightSwitches = 16;

    sk3DViewPoint() = default;
    sk3DViewPoint(const QString& name, const std::array<double, 3>& eye, const std::array<double, 3>& direction,
                  double viewAngle, double twist, double distance);
    sk3DViewPoint(const sk3DViewPoint& other) = default;
    sk3DViewPoint& operator=(const sk3DViewPoint& other) = default;
    ~sk3DViewPoint() override = default;

    sk3DViewPoint* Duplicate() const { return new sk3DViewPoint(*this); }
    // The light switches are left out while the document saves in its oldest format, and
    // whenever the class is written under a schema older than kSchemaWithLightSwitches (which
    // is what an oldest-format save sets, so that its own reader skips them too).
    void Serialize(CArchive& ar) override;
    // 1; reading answers 0 when the record's streams are missing or cut short.
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    bool operator==(const sk3DViewPoint& other) const;

    QString Name;
    std::array<double, 3> Eye{7500.0, -7500.0, 10606.6};
    std::array<double, 3> Direction{0.0, 1.0, 0.0};
    double ViewAngle = 60.0;
    double Twist = 0.0;
    double Distance = 15000.0;
    std::vector<std::int32_t> IntList; // light i on (1) or off (0) with this view point
};

class sk3DViewPointArray : public CObject
{
    TESSARO_DECLARE_SERIAL(sk3DViewPointArray)
public:

    sk3DViewPointArray() = default;
    sk3DViewPointArray(const sk3DViewPointArray&) = delete;
    sk3DViewPointArray& operator=(const sk3DViewPointArray&) = delete;
    ~sk3DViewPointArray() override = default;

    int GetSize() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Out of range throws CInvalidArgException.
    sk3DViewPoint& GetAt(int index) const;
    void Add(std::unique_ptr<sk3DViewPoint> viewPoint) { m_items.push_back(std::move(viewPoint)); }
    void InsertAt(int index, std::unique_ptr<sk3DViewPoint> viewPoint);
    void RemoveAt(int index);
    void RemoveAll() { m_items.clear(); }
    // Deep copy of the other's view points (nothing when it is this array).
    void CopyFrom(const sk3DViewPointArray& other);

    // Whether a view point other than the one at `skip` (-1: none) has exactly this name.
    bool NameExists(const QString& name, int skip = -1) const;
    // Without force the base itself when free; else base + "001".."999", the first free one.
    // 1 on success; 0 (out = base) when all 999 are taken.
    int MakeUniqueName(const QString& base, QString& out, bool force) const;

    // int32 count, then each view point as an archive object; reading appends.
    void Serialize(CArchive& ar) override;
    // Storage "3DViewPointArray" with "Size" and the storage "3DViewPoint" of the view points.
    // Reading a missing storage leaves the array as it was; 0 when the array is damaged
    // (a missing or cut "Size" stream keeps the array too; damaged records are left out).
    int LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void CheckIndex(int index) const;

    std::vector<std::unique_ptr<sk3DViewPoint>> m_items;
};
