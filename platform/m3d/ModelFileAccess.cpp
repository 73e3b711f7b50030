/*
 * Holds the shared CCWSDKApi as a function-local static, so the first caller gets it fully
 * constructed.
 */
#include "platform/m3d/ModelFileAccess.h"

CCWSDKApi& ModelFileAccess()
{
    static CCWSDKApi api;
    return api;
}
