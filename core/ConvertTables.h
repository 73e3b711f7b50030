// The tables of the common data folder's "Convert" sub-folder that the colour
// table uses: ConvColor.dat and the old texture name tables. The application
// holds one set for its colour-table host; each table is read on first use.
#pragma once

#include "core/AppColorTable.h"
#include "core/CConvColorTable.h"

#include <QString>

#include <array>

class ConvertTables
{
public:
    // Sets each table's file: the folder, "Convert" and the file name.
    explicit ConvertTables(const QString& commonDataFolder);

    CConvColorTable& ConvColors() { return m_convColors; }
    CDataArray& TextureNames(TextureNameTable table) { return m_textureNames[size_t(table)]; }

    // "OldName18.dat" and so on.
    static QString FileName(TextureNameTable table);

private:
    CConvColorTable m_convColors;
    std::array<CDataArray, 4> m_textureNames;
};
