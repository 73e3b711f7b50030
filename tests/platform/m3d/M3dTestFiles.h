#pragma once
// Small part model files for the file access tests.

#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <array>

namespace m3dtest {

// A desk of two boxes, unit cm, with attribute and maker texts.
platform::m3d::M3dModel deskModel();
// One box, unit mm, from (10, 20, 0) to (130, 80, 72): every axis has its own extent.
platform::m3d::M3dModel cabinetModel();

// The twelve boundary values of block 0: four points as Mmi_GetPartsDefBoundary gives them.
using DefinitionBoundary = std::array<double, 12>;
constexpr DefinitionBoundary kSampleBoundary = {1, 2, 3, 4, 5, 6, 2.5, 3.5, 4.5, 3, 3, 3};

// Block 0 laid out as the program writes it (139 bytes plus the shift k).
QByteArray definitionBlock(quint32 shift, quint8 placementCode, double placementHeight, quint8 unitCode,
                           const DefinitionBoundary& boundary = kSampleBoundary);

// A plan symbol block: header, symbol record and the given chunks.
QByteArray symbolBlock(const QByteArray& chunks);
QByteArray chunk(const char* tag, const QByteArray& payload);

// Writes bytes to a file in dir and returns its path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace m3dtest
