#pragma once
// The wizard's bitmaps and cursors from its resource module.

#include <QCursor>
#include <QImage>

namespace carvelle {

// Bitmap `id`; a null picture when the module has none.
QImage LoadWizardBitmap(unsigned id);
// Cursor `id` with its hot spot; the arrow when the module has none.
QCursor LoadWizardCursor(unsigned id);

} // namespace carvelle
