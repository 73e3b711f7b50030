/*
 * Seeds the host's profile with the edition's starting values in one pass, taking its texts from
 * the app's string table by number. Some keys are set outright at every call. Others are read
 * first and written only while they are missing, unusable or still at the default, so a user's
 * choice outlives the next call.
 */
#include "FennelSettings.h"

#include "FennelApp.h"

#include "app/hostapi/IKVTSApi.h"

namespace {
const char16_t* fennelText(const QString& text)
{
    // The pointer borrows the QString's own buffer, so the text must outlive the host call; the
    // callers below keep each text in a named local for this.
    return reinterpret_cast<const char16_t*>(text.utf16());
}
} // namespace

void WriteEditionDefaults(IKVTSApi& api, const CFennelApp& app)
{
    const QString dialogTitle = app.String(9007), track = app.String(9005), trackName = app.String(9006);
    api.WriteProfileInt(u"TrackSettings", u"Multiple", 1);
    api.WriteProfileString(u"TrackSettings", u"DialogTitle", fennelText(dialogTitle));
    api.WriteProfileString(u"TrackSettings", u"TrackRepresentation", fennelText(track));
    api.WriteProfileString(u"TrackSettings", u"TrackName", fennelText(trackName));
    api.WriteProfileInt(u"Others", u"PartsRealTimeTable", 1);
    api.WriteProfileInt(u"Parameter", u"EnableUserProperty", 1);

    // Values a user may have changed are written only while they still hold the defaults.
    char16_t font[128] = {};
    api.GetProfileString(u"Others", u"TotalTableFont", font, std::int32_t(sizeof font), u"MS Gothic");
    if (font[0] == 0)
        api.WriteProfileString(u"Others", u"TotalTableFont", u"MS Gothic");
    // A stored 0 counts as unset: 0 becomes 30, while a user's 45 stays.
    if (const int height = api.GetProfileInt(u"Table", u"FontHeight", 30); height == 30 || height == 0)
        api.WriteProfileInt(u"Table", u"FontHeight", 30);
    if (api.GetProfileInt(u"Table", u"LineSpace", 5) == 5)
        api.WriteProfileInt(u"Table", u"LineSpace", 5);
    const int cx = api.GetProfileInt(u"TableWin", u"cx", 850);
    const int cy = api.GetProfileInt(u"TableWin", u"cy", 600);
    if (cx == 850 || cx == 0)
        api.WriteProfileInt(u"TableWin", u"cx", 850);
    if (cy == 600 || cy == 0)
        api.WriteProfileInt(u"TableWin", u"cy", 600);
    api.WriteProfileInt(u"Parameter", u"DefaultDispPartsStringNoTurn", 1);
    // The fallback -1 tells a missing key from a stored 0, which is kept.
    if (api.GetProfileInt(u"Parameter", u"DispPartsStringNoTurn", -1) == -1)
        api.WriteProfileInt(u"Parameter", u"DispPartsStringNoTurn", 1);

    api.SetProductCode(u"CBPRO3");
    const QString title = app.String(2000);
    api.SetTableTitle(fennelText(title));
    api.WriteProfileInt(u"Others", u"EnableOutputPrimitiveDataEx", 0);
    api.Set3DStartOption(0);
}
