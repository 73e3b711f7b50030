// The installed families that stand for the Windows Japanese font names that
// templates, settings and stored texts use ("ＭＳ Ｐゴシック", "ＭＳ ゴシック",
// "MS UI Gothic"...): the IPA fonts first, Noto CJK where they are missing. Every
// font the drawing context makes goes through this table, so that text is
// measured and drawn with the same pinned family on every machine.
#pragma once

#include <QString>

namespace platform::gdi {

// The installed family for a font name (the name itself when it is installed
// and not aliased; the platform's default family when nothing fits).
QString ResolveFontFamily(const QString& faceName);

} // namespace platform::gdi
