#include "tools/sampleparts/SampleParts.h"

#include "platform/m3d/M3dBuilder.h"
#include "platform/text/CodePage.h"

using namespace platform::m3d;

namespace {

constexpr std::uint32_t kWhiteTop = 0xE8E4DA;
constexpr std::uint32_t kGreyPanel = 0xA8AAAD;
constexpr std::uint32_t kDarkFrame = 0x3C3F44;
constexpr std::uint32_t kWood = 0xB98A5B;
constexpr std::uint32_t kFabricBlue = 0x2E5C8A;

M3dModel desk(float width)
{
    M3dModel m = samplePartModel(QStringLiteral("平机 W%1").arg(width), QStringLiteral("KD-%1").arg(width), "45,000",
                          QStringLiteral("天板メラミン"));
    const int top = addMaterial(m, "top", kWhiteTop);
    const int frame = addMaterial(m, "frame", kGreyPanel);
    const int root = addNode(m, "desk", -1, {});
    addBox(m, "top", root, {0, 0, 675}, {width, 700, 700}, top);
    addBox(m, "leftPanel", root, {20, 30, 0}, {50, 670, 675}, frame);
    addBox(m, "rightPanel", root, {width - 50, 30, 0}, {width - 20, 670, 675}, frame);
    addBox(m, "modesty", root, {50, 600, 300}, {width - 50, 615, 675}, frame);
    return m;
}

M3dModel chair()
{
    M3dModel m = samplePartModel(QStringLiteral("回転椅子"), "KC-100", "28,000", QStringLiteral("肘なし"));
    const int fabric = addMaterial(m, "fabric", kFabricBlue);
    const int frame = addMaterial(m, "frame", kDarkFrame);
    const int root = addNode(m, "chair", -1, {});
    addBox(m, "baseX", root, {0, 260, 0}, {600, 340, 40}, frame);
    addBox(m, "baseY", root, {260, 0, 0}, {340, 600, 40}, frame);
    addBox(m, "column", root, {280, 280, 40}, {320, 320, 400}, frame);
    addBox(m, "seat", root, {80, 80, 400}, {520, 500, 470}, fabric);
    addBox(m, "back", root, {90, 500, 470}, {510, 560, 950}, fabric);
    return m;
}

M3dModel cabinet()
{
    M3dModel m = samplePartModel(QStringLiteral("両開き書庫"), "KS-0911", "52,000", QStringLiteral("鍵付き"));
    const int body = addMaterial(m, "body", kGreyPanel);
    const int front = addMaterial(m, "door", kWhiteTop);
    const int handle = addMaterial(m, "handle", kDarkFrame);
    const int root = addNode(m, "cabinet", -1, {});
    addBox(m, "body", root, {0, 0, 0}, {900, 450, 1100}, body);
    const int left = addBox(m, "leftDoor", root, {5, -15, 60}, {447, 0, 1095}, front);
    addBox(m, "leftHandle", left, {420, -35, 500}, {435, -15, 650}, handle);
    const int right = addBox(m, "rightDoor", root, {453, -15, 60}, {895, 0, 1095}, front);
    addBox(m, "rightHandle", right, {465, -35, 500}, {480, -15, 650}, handle);
    return m;
}

M3dModel shelf()
{
    M3dModel m = samplePartModel(QStringLiteral("オープン棚"), "KB-0918", "33,000", QStringLiteral("棚板5段"));
    const int wood = addMaterial(m, "wood", kWood);
    const int root = addNode(m, "shelf", -1, {});
    addBox(m, "leftSide", root, {0, 0, 0}, {20, 350, 1800}, wood);
    addBox(m, "rightSide", root, {880, 0, 0}, {900, 350, 1800}, wood);
    addBox(m, "back", root, {20, 340, 0}, {880, 350, 1800}, wood);
    for (int i = 0; i < 5; ++i) {
        const float z = 40.0f + float(i) * 430.0f;
        addBox(m, QStringLiteral("board%1").arg(i + 1), root, {20, 0, z - 20}, {880, 340, z}, wood);
    }
    return m;
}

M3dModel partition()
{
    M3dModel m = samplePartModel(QStringLiteral("パーティション H1600"), "KP-1216", "38,000", QStringLiteral("布張り"));
    const int fabric = addMaterial(m, "fabric", kGreyPanel);
    const int frame = addMaterial(m, "frame", kDarkFrame);
    const int root = addNode(m, "partition", -1, {});
    addBox(m, "panel", root, {30, 5, 30}, {1170, 45, 1570}, fabric);
    addBox(m, "frameLeft", root, {0, 0, 0}, {30, 50, 1600}, frame);
    addBox(m, "frameRight", root, {1170, 0, 0}, {1200, 50, 1600}, frame);
    addBox(m, "frameTop", root, {30, 0, 1570}, {1170, 50, 1600}, frame);
    addBox(m, "foot", root, {30, -150, 0}, {130, 200, 30}, frame);
    addBox(m, "foot2", root, {1070, -150, 0}, {1170, 200, 30}, frame);
    return m;
}

} // namespace

M3dModel samplePartModel(const QString& name, const QString& number, const QString& price, const QString& remarks)
{
    M3dModel m;
    m.name = platform::text::toAnsi(name);
    m.attribute = attributeText(name, number, price, remarks);
    m.maker = platform::text::toAnsi(QStringLiteral("Korvath"));
    m.unitCode = 0; // millimetres
    return m;
}

QByteArray attributeText(const QString& name, const QString& number, const QString& price, const QString& remarks)
{
    const QString text = name.leftJustified(48, ' ', true) + number.leftJustified(48, ' ', true)
        + price.leftJustified(16, ' ', true) + remarks;
    return platform::text::toAnsi(text);
}

std::vector<SamplePart> sampleParts()
{
    return {
        {"parts/Desk", "Desk1000.m3d", desk(1000)},
        {"parts/Desk", "Desk1200.m3d", desk(1200)},
        {"parts/Chair", "Chair.m3d", chair()},
        {"parts/Cabinet", "Cabinet.m3d", cabinet()},
        {"parts/Shelf", "Shelf.m3d", shelf()},
        {"parts/Partition", "Partition1200.m3d", partition()},
    };
}
