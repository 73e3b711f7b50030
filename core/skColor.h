// One entry of the application's colour table: a plain colour (a 3D material
// record taken from a ".cwc" colour sample), a bitmap texture or a material
// file. Texture and material entries carry their file into the document.
#pragma once

#include "platform/classlib/Object.h"

#include <QString>

#include <cstdint>

class CCompoundStorage;
struct ConvColorEntry;
namespace platform::storage {
class Stream;
}

// The 68-byte material record handed whole to the 3D engine: sixteen floats
// (values 0-2 the first triple, 3-5 the colour triple with channels 0.0-1.0,
// 6-8 the third triple, 9-11 the fourth, then four scalars) and a flag word.
struct skMaterialRecord
{
    float values[16] = {};
    std::int32_t flags = 0;

    bool operator==(const skMaterialRecord&) const = default;
};
static_assert(sizeof(skMaterialRecord) == 68, "the engine takes the record as 68 bytes");

// The material of a plain colour of RGB value rgb (red in the low byte).
void MakeMaterialFromRGB(std::uint32_t rgb, skMaterialRecord& record);

class skColor : public CObject
{
    TESSARO_DECLARE_SERIAL(skColor)

public:
    enum Kind : std::int32_t { KindColor = 0, KindTexture = 1, KindMaterialFile = 2 };

    skColor();
    skColor(const skColor& other);
    skColor& operator=(const skColor& other) = default;
    ~skColor() override = default;

    void Serialize(CArchive& ar) override;
    virtual skColor* Clone() const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);

    QString GetName() const { return m_name; }
    QString GetFileName() const { return m_fileName; }
    // The entry's file: in the temporary folder when it was extracted from a
    // document, else in the texture folder. The name comes from a document, so
    // it is taken only as a relative name that stays inside that folder: an
    // absolute name, a drive or a ".." that climbs out of it give an empty path.
    QString GetFilePath() const;
    // Each channel of the colour triple times 255, truncated; red in the low byte.
    std::uint32_t GetRGB() const;

    // Replaces the stored name and file name by the colour name table's, or
    // recognises a nameless plain colour as a default or a ConvColor.dat entry.
    void ResolveName();
    void SetBaseDefault();
    bool IsBaseDefault() const;
    // Default colours 0 to 3.
    void SetToDefault(int n);
    bool MatchesDefault(int n) const;
    // The material of default colour n (0 to 3) as its sample file holds it,
    // recognised by MatchesDefault (n): what the colour samples are made from.
    static skMaterialRecord DefaultMaterial(int n);

    // ColorNameTable.dat of the program folder, kept for the process.
    static bool LoadColorNameTable();
    static void FreeColorNameTable();

    std::int32_t m_kind = KindColor;
    QString m_name;
    std::int32_t m_materialHandle = -1; // the 3D engine's material made for this entry
    skMaterialRecord m_material;
    QString m_fileName;                  // relative path, or the bare name of an extracted file
    std::int32_t m_temporary = 0;        // 1: m_fileName lies in the temporary folder

private:
    // Texts are UTF-16 or narrow by the storage's format version.
    bool LoadSaveOleSub(int index, CCompoundStorage& storage, bool save);
    // The ".1" stream: the entry's texture or material file, embedded.
    void SaveEmbeddedFile(platform::storage::Stream& stream);
    void LoadEmbeddedFile(platform::storage::Stream& stream);
};

// Every value within 0.0005 of the entry's and the flag words equal.
bool MatchesConvColorEntry(const ConvColorEntry& entry, const skColor& color);
