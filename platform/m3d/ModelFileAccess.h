#pragma once
// The program's one model file access object, made on first use and kept for the life of the
// program; called on the user-interface thread only.

#include "platform/m3d/CCWSDKApi.h"

CCWSDKApi& ModelFileAccess();
