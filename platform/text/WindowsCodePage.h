#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform::text {

// Decodes bytes in a Windows code page by its number (1252, 1251, 936, 949...);
// nothing when the code page is not known. Undefined bytes become U+FFFD.
std::optional<QString> fromWindowsCodePage(QByteArrayView bytes, int codePage);

} // namespace platform::text
