// The picture manifest: which SVG glyph becomes which picture file of the program folder or which
// bitmap, icon or cursor of Res, at what size and in which button states.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

namespace pictures {

// How a glyph is put on its picture: the button faces of the bars, or the glyph as it stands.
enum class Face { Plain, Normal, Hot, Pressed, Checked, Disabled, CheckedDisabled };

struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Output {
    enum Kind { File, Bitmap, Icon, Cursor, Strip };
    Kind kind = File;
    QString path;         // File: below the program folder
    unsigned id = 0;      // Bitmap, Icon, Cursor, Strip
    int width = 0, height = 0;
    QStringList glyphs;   // one, or a strip's buttons ("-" for none)
    Face face = Face::Plain;
    QColor tint;          // icons: the glyph's red recoloured
    int hotX = 0, hotY = 0;
};

// Reads the manifest text; throws ManifestError naming the line for anything it cannot use.
std::vector<Output> ParseManifest(const QString& text);

Face FaceByName(const QString& name);

} // namespace pictures
