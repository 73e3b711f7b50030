// The service's text replies, read as text: the status reply (id and msg of the first respons
// element) and the list reply (items of id, name, regtime, user, thumb, size and the optional
// accesscode and free), and the escaping of the values the service reads as XML.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The first respons element's id as a number (0 without one) and its msg, each read to its
// end tag.
int ParseServiceResponse(const QByteArray& text, QByteArray& message);

struct ServiceList {
    QByteArrayList ids, names, regTimes, users, thumbs, sizes, accessCodes, frees;
};
// The complete items of a list reply, in reply order; the count. An optional element belongs
// to the item whose last required element follows it. A thumbnail address without a scheme is
// given "http://"; one with a scheme is kept.
int ParseServiceList(const QByteArray& text, ServiceList& list);
// The one item of a list reply; false (outputs untouched) unless there is exactly one.
bool ReadFirstListEntry(const QByteArray& text, QByteArray& id, QByteArray& name, QByteArray& regTime,
                        QByteArray& user, QByteArray& thumb, QByteArray& size);
// & < > " ' as entities, ampersands first.
QByteArray EscapeXmlText(const QByteArray& text);
