#pragma once
// The sample parts catalogue that ships with the program: box- and prism-built furniture in three
// folder levels below the layer folders ("parts" 備品, "acssry" 小物, "partition" 間仕切り),
// each part file with its definition, plan symbol, properties, sizes and areas, area shapes and
// named values (the doors and windows are in SampleFittings.h). The folders have Japanese names,
// which the status line shows of a picked part; layouts written when they had English ones find
// the files through core/persist/ShippedFolderMoves.

#include "parts/master/skPartMaster.h"
#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dModel.h"

#include <QString>
#include <memory>
#include <vector>

struct SamplePart
{
    QString folder;   // below the output folder, e.g. "parts/デスク/平机/奥行700"
    QString fileName; // e.g. "Desk1200.m3d"
    platform::m3d::M3dModel model;
    // The catalogue texts, sizes, placement, plan symbol, areas and named values the file's blocks
    // carry.
    std::shared_ptr<skPartMaster> master;
};

std::vector<SamplePart> sampleParts();

// A folder of the catalogue (below the output folder) and the caption of its TABNAME.TXT.
struct SampleCaption
{
    QString folder;
    QString caption;
};
// The caption of every tab, class and kind below the category folders that hold the given files'
// folders ("parts/デスク/平机/奥行700"): each its own name, once, parents first.
std::vector<SampleCaption> sampleCaptions(const std::vector<QString>& folders);

// Writes the part file at path: thumbnail and model with the definition and plan symbol blocks,
// then the properties, size, named value and area blocks through the part-file writers. False
// (with a reason) when a step fails.
bool writeSamplePart(const SamplePart& part, const QString& path, const QByteArray& thumbnail, QString& error);

// The narrow attribute text: product name (48 characters), number (48), price (16) and
// remarks, each field padded with blanks.
QByteArray attributeText(const QString& name, const QString& number, const QString& price, const QString& remarks);

// The series a product number belongs to: its letters before the dash ("KD-1070" is of the
// "KDシリーズ"); empty for a number without them.
QString seriesName(const QString& number);

// A model in millimetres named after its series (the part property window shows the model's
// name before the product's), with the attribute text and the maker Korvath.
platform::m3d::M3dModel samplePartModel(const QString& name, const QString& number, const QString& price,
                                        const QString& remarks);

// The definition boundary of a model as the model file access measures it.
void definitionBoundary(const platform::m3d::M3dModel& model, PointF_t boundary[4]);
