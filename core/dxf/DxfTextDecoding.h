// The text of a DXF file from its bytes. The version and the code page come
// from the HEADER section, read as plain ASCII before anything is decoded:
// AC1021 (R2007) and later are UTF-8, earlier versions are in the code page
// $DWGCODEPAGE names (ANSI_932 when it names none or one unknown here).
// \U+XXXX escapes become their characters.
#pragma once

#include <QByteArray>
#include <QString>


struct DxfHeaderVariables
{
    QByteArray acadVer;  // "AC1009"...; empty when missing
    QByteArray codePage; // "ANSI_932"...; empty when missing
};

// The two variables as the HEADER section holds them.
DxfHeaderVariables ScanDxfHeader(const QByteArray& bytes);
// The decoded text of a text DXF file.
QString DecodeDxfText(const QByteArray& bytes);
// Replaces every \U+XXXX by its character.
QString ExpandDxfUnicodeEscapes(const QString& text);
