// The properties of the selected zones: the dialog of one zone (a rectangular
// zone's with its width and depth) or of several, filled from the first zone's
// attribute record; on OK the zone defaults of the record's level, one undo
// step and every selected zone replaced by a copy that took the record.
#pragma once

struct PropertyEditContext;

bool EditZoneProperties(const PropertyEditContext& context);
