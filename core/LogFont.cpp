/*
 * Builds a font record from a style byte and a few measures; style 3, for instance, gives bold
 * italic.
 */
#include "core/LogFont.h"

#include "core/ModelServices.h"

void FillLogFont(double height, const QString& face, std::uint8_t style, platform::gdi::Font& out, int escapement)
{
    // Starting from a fresh record keeps settings of an earlier use from leaking through.
    out = platform::gdi::Font();
    out.height = platform::gdi::TruncToInt(height);
    out.escapement = out.orientation = escapement;
    out.weight = (style & 0x2) ? platform::gdi::FW_BOLD : platform::gdi::FW_NORMAL;
    out.italic = (style & 0x1) != 0;
    out.underline = (style & 0x4) != 0;
    const IModelApplication* application = ModelServices::Application();
    // Shift-JIS stands in while no application is registered.
    out.charSet = application ? int(application->GetCharSet()) : int(platform::gdi::SHIFTJIS_CHARSET);
    out.faceName = face;
}
