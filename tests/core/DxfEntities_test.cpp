// The DXF entity list the drawing objects fill: nearest standard colours,
// line-type names and layer names.
#include "ModelTestDoubles.h"

#include "core/util/CbsText.h"
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"
#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

using platform::gdi::RGB;

// Checks the small translations used when drawings are written out as text: a colour to its
// nearest DXF number, a line style to its type name, a layer number to a usable layer name, and a
// value to one CBS line. Each is called directly; only the layer names need a model, which the
// fixture installs halfway through the test.
TEST(DxfEntities, NearestColorIndexTakesTheClosestReferenceColour)
{
    // A slight tint such as (24, 20, 20) still counts as grey and gives 7, while the stronger red
    // of (38, 19, 19) gives the tinted number 19.
    const std::pair<platform::gdi::COLORREF, int> cases[] = {
        {RGB(250, 5, 5), 1},     {RGB(255, 255, 255), 7}, {RGB(0, 0, 0), 7},   {RGB(100, 100, 100), 251},
        {RGB(20, 20, 20), 7},   {RGB(24, 20, 20), 7},    {RGB(40, 40, 45), 250}, // greys stay untinted
        {RGB(38, 19, 19), 19},  {RGB(0, 255, 0), 3},     {RGB(0, 0, 255), 5}, {RGB(128, 128, 128), 8},
        {RGB(128, 128, 0), 54},  {RGB(0, 0, 128), 174},
    };
    for (const auto& [color, number] : cases)
        EXPECT_EQ(CDxfFile::NearestColorIndex(color), number) << std::hex << color;
}

TEST(DxfEntities, LineTypeAndLayerNames)
{
    EXPECT_EQ(DxfStyleToLineType(1), "DASHED");
    EXPECT_EQ(DxfStyleToLineType(4), "DIVIDE");
    EXPECT_EQ(DxfStyleToLineType(5), "CONTINUOUS");

    EXPECT_EQ(MakeDxfLayerName(3), QString()); // no document
    modeltest::ModelFixture model;
    // The middle dot in the name has to come out as a hyphen.
    model.document.layers[3]->m_name = QStringLiteral("壁・柱");
    EXPECT_EQ(MakeDxfLayerName(3), QStringLiteral("壁-柱"));
    EXPECT_EQ(MakeDxfLayerName(20), QString());
}

TEST(CbsText, ValuesAreWrittenAsTheyStandWithLineBreaksAsOneCharacter)
{
    // The second value holds a backslash followed by n, which must stay two characters. In the
    // third, CR LF becomes a single U+2028, just as a lone LF or CR does.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("会議室"), QStringLiteral("会議室")},
        {QStringLiteral("C:\\data\\n1\\"), QStringLiteral("C:\\data\\n1\\")},
        {QStringLiteral("A\r\nB\nC\rD"), QStringLiteral("A\u2028B\u2028C\u2028D")},
    };
    for (const auto& [value, written] : cases) {
        CMemFile file;
        WriteCbsLine(file, value);
        const QByteArray bytes = file.Detach();
        // The file holds UTF-16, two bytes to a unit, hence the halved size. The CR LF expected at
        // the end is the line's own and is not replaced.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2),
                  written + QStringLiteral("\r\n"));
    }
}
