// The application's answer to the colour table: the table itself (its four default colours
// filled at start-up), the colour, texture and temporary folders, the default colours' names and
// samples, the ".cwc" sample reader, the conversion tables of the common data folder, the open
// document's colour use and, while the 3D window is open, its engine materials.
#pragma once

#include "core/AppColorTable.h"
#include "core/ConvertTables.h"
#include "core/skColorArray.h"

class CCorbelApp;

class AppColorTableHost final : public IColorTableHost
{
public:
    // Reads the folders of the application, whose data folders must be known.
    explicit AppColorTableHost(CCorbelApp& app);

    skColorArray& GetColorTable() override { return m_table; }
    QString GetProgramFolder() const override;
    QString GetColorFolder() const override;
    QString GetTextureFolder() const override;
    QString GetTempFolder() const override;
    void GetDefaultColor(int n, QString& name, QString& file) const override;
    void LoadColorSample(const QString& path, std::uint32_t fileSize, skMaterialRecord& record) override;
    bool ReadColorSampleFile(const QString& path, QString& name, skMaterialRecord& record) override;
    bool HasView3D() const override;
    std::int32_t CreateEngineMaterial() override;
    void SetEngineMaterial(std::int32_t handle, const skMaterialRecord& record, const QString& name) override;
    CConvColorTable& GetConvColorTable() override { return m_tables.ConvColors(); }
    CDataArray& GetTextureNameTable(TextureNameTable table) override { return m_tables.TextureNames(table); }
    bool GetDocumentColorUse(skDataList*& list, std::array<std::int32_t, 9>& defaults) override;

private:
    CCorbelApp& m_app;
    skColorArray m_table;
    ConvertTables m_tables;
};
