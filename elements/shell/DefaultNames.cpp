/*
 * Builds numbered names from string-table texts; a counter of 3 puts 3 in the name and becomes 4.
 */
#include "elements/shell/DefaultNames.h"

#include "platform/resource/ResourceLibrary.h"

QString TakeNumberedName(unsigned stringId, std::int32_t& counter)
{
    return platform::resource::loadString(stringId).replace(QStringLiteral("%d"), QString::number(counter++));
}
