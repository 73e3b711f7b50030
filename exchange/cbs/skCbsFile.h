// The CBS reader: a CBS interchange file, or a standard symbol file, read into a primitive
// list. Reading into the document's own list also sets the document's header values, door
// masters and part masters and rebuilds the drawing frame from what was read.
#pragma once

#include "core/geometry/skPoint.h"
#include "platform/gdi/Color.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class CCorbelDoc;
class skPrimitive;
class skPrimitiveList;

class skCbsFile
{
public:
    // The largest file the reader takes.
    static constexpr qint64 kMaxFileSize = qint64(512) << 20;

    // document: the open document, or null (then layers are taken as they stand and no
    // document value is set).
    explicit skCbsFile(CCorbelDoc* document);

    // 1 after reading, 0 when the file cannot be opened or is larger than kMaxFileSize. rect
    // (four numbers) receives the [General] rectangle of a standard symbol file.
    int Read(skPrimitiveList& target, const QString& path, double* rect = nullptr);
    // The same over the file's bytes (any encoding the text file recognises).
    int ReadBytes(skPrimitiveList& target, const QByteArray& bytes, double* rect = nullptr);

    // The values the line, polygon and their derived sections share.
    struct LineValues
    {
        std::int32_t fileLayer = 0;
        bool layerSet = false;
        std::int32_t fileGroup = 0;
        std::int32_t pointCount = 0;
        std::vector<skPoint> points;
        platform::gdi::COLORREF lineColor = 0;
        std::int32_t lineStyle = 0;
        std::int32_t lineWidth = 0;
        platform::gdi::COLORREF hatchColor = 0;
        std::int32_t hatchStyle = 0;
    };

private:
    void ReadSections(skPrimitiveList& target, double* rect);
    // The drawing frame made from the frame-layer objects read.
    void RebuildFrame(skPrimitiveList& target);
    // The key lines of the section that starts at the next line, up to the next header.
    QStringList TakeSection();

    void ReadHeader();
    void ReadFittingTable();
    void ReadPartTable();
    void ReadGeneral(double* rect);

    void ReadPolyline(skPrimitiveList& target);
    void ReadPolygon(skPrimitiveList& target);
    void ReadZone(skPrimitiveList& target);
    void ReadWire(skPrimitiveList& target);
    void ReadWall(skPrimitiveList& target);
    void ReadPillar(skPrimitiveList& target);
    void ReadShell(skPrimitiveList& target, bool beam);
    void ReadFloor(skPrimitiveList& target);
    void ReadStringSection(skPrimitiveList& target);
    void ReadDimension(skPrimitiveList& target, std::uint8_t kind);
    void ReadLeader(skPrimitiveList& target);
    void ReadFitting(skPrimitiveList& target);
    void ReadPart(skPrimitiveList& target);

    // Layer and Group, then the line keys, then (polygon) the hatch keys; true when one matched.
    bool ReadLayerGroupKey(const QString& line, LineValues& values);
    bool ReadLineKeys(const QString& line, LineValues& values);
    bool ReadPolygonKeys(const QString& line, LineValues& values);

    // The document layer of a file layer; the section's default for a number outside the table.
    std::int32_t DocumentLayer(const LineValues& values, std::int32_t defaultLayer) const;
    std::int32_t MapGroupNumber(skPrimitiveList& target, std::int32_t fileGroup, std::int32_t layer);
    // Bounds, born in the newest step, appended.
    void Append(skPrimitiveList& target, skPrimitive* object);
    // A path of a table entry: the data folder in front of a relative one.
    QString TablePath(const QString& path) const;

    CCorbelDoc* m_document;
    QString m_dataFolder;
    std::int32_t m_version = -1;
    QStringList m_lines;
    qsizetype m_next = 0;
    QHash<std::int32_t, std::int32_t> m_groupMap; // file group number -> document group number
    std::vector<int> m_fittingMap; // door master index of each table entry, -1 for none
    bool m_fittingTableRead = false;
    std::vector<int> m_partMap;
};
