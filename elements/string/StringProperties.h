// The properties of the selected texts: the dialog of one text or of several,
// and on OK the text style defaults, the text at the head of the text history,
// one undo step and every selected text replaced by a copy with the confirmed
// (for several: the ticked) values.
#pragma once

struct PropertyEditContext;

bool EditStringProperties(const PropertyEditContext& context);
