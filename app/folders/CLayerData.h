// The layer definitions of LayerDef.dat: one record per layer with its name, colours, palette
// kind and data folder, and the application's lookups over them.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ICustomEventSink;

struct CLayerData
{
    int m_nLayer = 0;
    QString m_strName;
    std::uint32_t m_crFirst = 0;   // 0x00BBGGRR
    std::uint32_t m_crSecond = 0;
    int m_nPaletteKind = 0;        // which palette tree the main frame builds for the layer
    int m_nValue = 0;              // kept as read for the layer's users
    QString m_strFolder;           // empty for "/"
    int m_nSelectable = 1;         // 0 keeps the layer out of the layer choices
    std::uint32_t m_crThird = 0;
    QString m_strExtra;            // not filled from the file
};

class LayerDefinitions
{
public:
    // Reads the definitions from the block a plug-in hands over for GetLayerData, else from
    // LayerDef.dat in the program folder. A missing file leaves the table empty.
    void LoadLayerDef(ICustomEventSink* host, const QString& programFolder);
    // One record per non-empty line; later lines replace earlier ones in the number and name maps.
    void Parse(const QString& text);

    int GetLayerNumberAt(int lineIndex) const;       // -1 when none
    int GetLayerIndex(int layerNumber) const;         // -1 when none
    QString GetLayerName(int layerNumber) const;      // empty when unknown
    QString GetLayerFolderName(int layerNumber) const;
    int GetLayerPaletteKind(int layerNumber) const;   // 0 when unknown
    const CLayerData* FindLayer(int layerNumber) const;
    const CLayerData* FindLayerByName(const QString& name) const;
    int GetLineCount() const { return int(m_records.size()); }
    const CLayerData* GetAt(int lineIndex) const;

private:
    std::vector<std::unique_ptr<CLayerData>> m_records;  // by line index
    std::map<int, const CLayerData*> m_byNumber;
    std::map<QString, const CLayerData*> m_byName;
    std::map<int, int> m_indexByNumber;
};
