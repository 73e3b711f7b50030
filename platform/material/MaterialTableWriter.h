// Writes a material picture file (.mtb) in the layout MaterialTable.h reads: the BMP picture,
// then the attribute trailer with the header record as the item "貼付方法" followed by the
// given items as byte blocks. For the sample data and the tests.
#pragma once

#include "platform/material/MaterialTable.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::material {

struct MaterialTableItem
{
    QString name;     // at most 31 UTF-16 units are kept
    QByteArray data;  // its data record
};

// One 96-byte descriptor of the attribute trailer: category, type, the offset of its value in the
// value area, and the name in UTF-16 (the first 31 units, zero-filled). Carvelle writes its
// material tables with it too.
QByteArray WriteMaterialDescriptor(quint32 category, quint32 type, quint32 offset, const QString& name);

// Empty when `picture` is not a BMP file of exactly its declared size.
QByteArray WriteMaterialTable(const QByteArray& picture, const MaterialTableHeader& header,
                              const std::vector<MaterialTableItem>& items);

} // namespace platform::material
