/*
 * Keeps the application object; ResetTheApp assigns in place, so references stay valid.
 */
#include "converter/service/QuilletApp.h"

namespace {
CQuilletApp g_quilletApp;
}

CQuilletApp& theApp()
{
    return g_quilletApp;
}

void ResetTheApp()
{
    g_quilletApp = CQuilletApp{};
}
