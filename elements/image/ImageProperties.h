// The properties of the selected pictures: the dialog of one picture or of
// several, and on OK one undo step with every selected picture replaced by a
// copy of the confirmed (for several: the ticked) size.
#pragma once

struct PropertyEditContext;

bool EditImageProperties(const PropertyEditContext& context);
