// The service owner's fixed values, as settings under the converter's key with the owner's
// defaults: the viewer's link scheme, the app store address, the mobile information page and
// the viewer's explanation page.
#pragma once

#include <QString>

QString ViewerLinkScheme();
QString ViewerStoreAddress();
QString MobileInformationPage();
QString ViewerExplanationPage();
