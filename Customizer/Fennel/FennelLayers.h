// The office edition's layer table, in the form of the program's LayerDef.dat: UTF-16LE with
// its byte-order mark, tab-separated fields, every line ended by CR LF.
#pragma once

#include <QByteArray>

const QByteArray& FennelLayerData();
