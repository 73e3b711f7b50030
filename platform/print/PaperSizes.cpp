/*
 * Maps stored paper codes to Qt page sizes and back through Qt's Windows paper numbers.
 */
#include "platform/print/PaperSizes.h"

namespace platform::print {

QPageSize PageSizeForCode(int code, const QSizeF& customMm)
{
    if (code > 0) {
        const QPageSize::PageSizeId id = QPageSize::id(code);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    // ExactMatch keeps a size merely near a standard paper from turning into that paper.
    return QPageSize(customMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

int CodeForPageSize(const QPageSize& size)
{
    return size.isValid() && size.id() != QPageSize::Custom ? size.windowsId() : 0;
}

} // namespace platform::print
