// A picture of the service (a thumbnail, an item's image) fetched over http or https, with the
// certificate checks, the extra CA file of the settings, a time-out and a size limit; any other
// address, a redirect or a failure gives a null picture.
#pragma once

#include <QImage>
#include <QUrl>

QImage FetchServicePicture(const QUrl& url);
