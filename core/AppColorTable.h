// What the colour table and the colour helpers need of the application, the
// open document and the 3D window. The application installs its host at
// start-up; tests install doubles. Without a host the table helpers find no
// folders, samples or tables and behave as on a machine without data files.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class CConvColorTable;
class CDataArray;
class skColorArray;
class skDataList;
struct skMaterialRecord;

// The old texture name tables of the "Convert" folder; line i of an Old table
// corresponds to line i of its New table.
enum class TextureNameTable { OldName8, NewName8, OldName18, NewName18 };

class IColorTableHost
{
public:
    virtual ~IColorTableHost() = default;

    // The application's colour table, which every colour index of the model refers to.
    virtual skColorArray& GetColorTable() = 0;

    // File-system folders.
    virtual QString GetProgramFolder() const = 0;  // ColorNameTable.dat
    virtual QString GetColorFolder() const = 0;    // ".cwc" colour samples
    virtual QString GetTextureFolder() const = 0;  // bitmap textures and ".mtb" material files
    virtual QString GetTempFolder() const = 0;     // files extracted from documents

    // Display name and sample file (relative to the colour folder) of default colour n, 1 to 3.
    virtual void GetDefaultColor(int n, QString& name, QString& file) const = 0;

    // The 3D window's colour-sample loader: fills the record from the sample
    // file, whose bitmap part is fileSize bytes (0 when it is no bitmap file).
    virtual void LoadColorSample(const QString& path, std::uint32_t fileSize, skMaterialRecord& record) = 0;
    // The colour-sample reader: the sample's record and its stored name;
    // false when the file is not a readable sample.
    virtual bool ReadColorSampleFile(const QString& path, QString& name, skMaterialRecord& record) = 0;

    // Whether the main window's 3D view exists (new plain colours then get an engine material).
    virtual bool HasView3D() const = 0;
    // The 3D engine's material creation; the new material's handle.
    virtual std::int32_t CreateEngineMaterial() = 0;
    // The 3D window's set-material service.
    virtual void SetEngineMaterial(std::int32_t handle, const skMaterialRecord& record, const QString& name) = 0;

    // ConvColor.dat and the texture name tables of the "Convert" folder
    // (ConvertTables), with their file paths set; their users load them while
    // they are not loaded.
    virtual CConvColorTable& GetConvColorTable() = 0;
    virtual CDataArray& GetTextureNameTable(TextureNameTable table) = 0;

    // The open document's primitive list and its nine default colour indexes;
    // false without a document.
    virtual bool GetDocumentColorUse(skDataList*& list, std::array<std::int32_t, 9>& defaults) = 0;
};

namespace AppColorTable {

IColorTableHost* Host();
void SetHost(IColorTableHost* host);
// The application's colour table, or null without a host.
skColorArray* Table();
// Forgets the installed host.
void Reset();

// The host's tables, loaded when they are not yet (a missing file leaves one
// empty, to be tried again on the next use); null without a host.
const CConvColorTable* ConvColors();
const CDataArray* TextureNames(TextureNameTable table);

} // namespace AppColorTable
