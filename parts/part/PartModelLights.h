// The light sources a part model carries: while the model-light switch is on, loading a model
// gives every object that defines a light an engine light of its own (deleting the part's 3D
// objects removes them again, through the model engine).
#pragma once

#include "platform/engine3d/IEngine3D.h"

// Creates the lights of the object, or, when it defines none and recursive is set, of its
// children in order; an object with a light is not looked into further. The number created.
int CreateObjectLights(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle object, bool recursive);
