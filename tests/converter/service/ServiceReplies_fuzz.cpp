// Hostile service replies: the status and list scans and the XML reader take anything, and
// every list they give has one entry per complete item in each column.
#include "converter/service/CXMLReader.h"
#include "converter/service/ServiceTexts.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray message;
    ParseServiceResponse(reply, message);
    ServiceList list;
    const int count = ParseServiceList(reply, list);
    for (const QByteArrayList* column : {&list.ids, &list.names, &list.regTimes, &list.users, &list.thumbs, &list.sizes,
                                         &list.accessCodes, &list.frees})
        if (column->size() != count)
            std::abort();
    CXMLReader reader;
    if (!reader.ReadXML(reply))
        std::abort();
    for (QDomNode child = reader.GetRootElement().firstChild(); !child.isNull(); child = child.nextSibling())
        CXMLReader::GetNodeText(child);
    return 0;
}
