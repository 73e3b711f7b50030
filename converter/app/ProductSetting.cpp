#include "converter/app/ProductSetting.h"

#include "platform/ini/ProfileFile.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Each value is read into 520 bytes; the type into 4.
constexpr qsizetype kProductValueLength = 519;
constexpr qsizetype kAppTypeLength = 3;

struct ProductName {
    const char* name;
    int index;
};

// Kept in ascending byte order: the first that occurs wins.
constexpr std::array<ProductName, 5> kProductNames{{
    {"Galleyworks", 3},
    {"Hearthwise PRO", 0},
    {"Hearthwise Style", 1},
    {"Roomcraft", 4},
    {"Tessaro", 2},
}};

}  // namespace

void ProductSetting::Load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    const auto read = [&path](const char* key, const char* fallback, qsizetype length) {
        return platform::ini::getPrivateProfileString(u"AppInfo", QString::fromLatin1(key), QString::fromLatin1(fallback),
                                                      path, length);
    };
    Name = read("Name", "", kProductValueLength);
    Class = read("Class", "", kProductValueLength);
    GUID = read("GUID", "", kProductValueLength);
    RegKeyIn = read("RegKeyIn", "", kProductValueLength);
    Author = read("Author", "", kProductValueLength);
    IconFile = read("IconFile", "", kProductValueLength);
    Title = read("Title", "", kProductValueLength);
    AppType = read("AppType", "0", kAppTypeLength);
    AreaType = read("AreaType", "0", kProductValueLength);
}

int FindProductIndex(const QString& classText)
{
    static_assert(std::is_sorted(kProductNames.begin(), kProductNames.end(),
                                 [](const ProductName& a, const ProductName& b) {
                                     return std::string_view(a.name) < std::string_view(b.name);
                                 }));
    for (const ProductName& product : kProductNames)
        if (classText.contains(QLatin1String(product.name)))
            return product.index;
    return -1;
}
