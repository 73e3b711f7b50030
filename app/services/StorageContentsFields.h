// The field definitions of storage contents and of extended information that the application
// keeps for the session (the layout, the imports, plug-ins and the field editor replace them).
#pragma once

#include "document/contents/ContentsFields.h"
