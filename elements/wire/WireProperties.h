// The properties of the selected wires: the dialog of one wire or of several,
// and on OK the pen defaults of the wire's layer, one undo step in which every
// selected wire is replaced by a copy with the confirmed (for several: the
// ticked) values and its path rebuilt, and the objects whose connection points
// named an old wire are relinked to its copy.
#pragma once

struct PropertyEditContext;

bool EditWireProperties(const PropertyEditContext& context);
