// A texture's placement and reflection from the material table of its .mtb picture.
#pragma once

#include <QString>

namespace platform::engine3d {
class IEngine3D;
}

// Reads the material table of the picture at `path` and gives `texture` the reflection of its
// last item named "反射方法" (when there is one) and the placement of its header record. A
// picture without a readable table leaves the texture as it is.
void ApplyMaterialTable(platform::engine3d::IEngine3D& engine, const QString& path, int texture);
