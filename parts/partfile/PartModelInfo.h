// What a part or fitting model file tells of itself without its product block: the sizes of its
// boundary and the texts of its attribute record (product name, product number, price text and
// remarks in fields of 48, 48 and 16 characters) and its maker.
#pragma once

#include <QString>

struct PartModelInfo
{
    QString name;
    QString number;
    QString priceText;
    QString spec;
    QString maker;
    double width = 0.0;
    double depth = 0.0;
    double height = 0.0;
};

// False when the file cannot be read as a model.
bool ReadPartModelInfo(const QString& path, PartModelInfo& info);

// The name trimmed of half-width and full-width blanks, or the file's base name when nothing is left.
QString ModelNameOrFileName(const QString& name, const QString& path);
