/*
 * Decodes through an ICU converter that is opened for the one call and closed by the unique_ptr on
 * every return path.
 */
#include "platform/text/WindowsCodePage.h"

#include <unicode/ucnv.h>

#include <memory>
#include <string>

namespace platform::text {

std::optional<QString> fromWindowsCodePage(QByteArrayView bytes, int codePage)
{
    if (codePage <= 0 || codePage > 65535)
        return std::nullopt;
    UErrorCode err = U_ZERO_ERROR;
    const std::string name = "windows-" + std::to_string(codePage);
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(name.c_str(), &err), ucnv_close);
    if (U_FAILURE(err) || !converter)
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    // Two UTF-16 units per byte and one for the terminator, so 3 bytes get 7; ICU reports a buffer
    // too short as a failure.
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    err = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err))
        return std::nullopt;
    text.truncate(length);
    return text;
}

} // namespace platform::text
