/*
 * Reads the service's tagged replies by scanning bytes, without an XML parser, and escapes text
 * for XML. Both parsers step from one "<" to the next, compare the bytes there with the known tags
 * and let a shared helper cut out the value. Other tags are passed over, and entities in values
 * are not decoded.
 */
#include "converter/service/ServiceTexts.h"

#include <array>

namespace {

// The text after `tag` at `at`, up to its end tag, else up to the next "<", else to the end.
QByteArray valueAfter(const QByteArray& text, qsizetype at, const QByteArray& tag)
{
    const qsizetype start = at + tag.size();
    QByteArray endTag = tag;
    // "<id>" becomes "</id>".
    endTag.insert(1, '/');
    qsizetype end = text.indexOf(endTag, start);
    // An unclosed value ends at the next tag: "<id>5<msg>x" gives "5".
    if (end < 0)
        end = text.indexOf('<', start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

}  // namespace

int ParseServiceResponse(const QByteArray& text, QByteArray& message)
{
    QByteArray id, msg;
    // A repeated tag overwrites the earlier value, and nothing after "</respons>" is read.
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != '<')
            continue;
        if (text.mid(at, 4) == "<id>")
            id = valueAfter(text, at, "<id>");
        else if (text.mid(at, 5) == "<msg>")
            msg = valueAfter(text, at, "<msg>");
        else if (text.mid(at, 10) == "</respons>")
            break;
    }
    message = msg;
    // A missing or non-numeric id gives 0.
    return id.trimmed().toInt();
}

int ParseServiceList(const QByteArray& text, ServiceList& list)
{
    static const std::array<QByteArray, 8> tags = {"<id>",   "<name>", "<regtime>",    "<user>",
                                                   "<thumb>", "<size>", "<accesscode>", "<free>"};
    std::array<QByteArray, 8> current;
    std::array<QByteArrayList*, 8> columns = {&list.ids,   &list.names, &list.regTimes,    &list.users,
                                              &list.thumbs, &list.sizes, &list.accessCodes, &list.frees};
    int count = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != '<')
            continue;
        for (std::size_t k = 0; k < tags.size(); ++k)
            if (text.mid(at, tags[k].size()) == tags[k]) {
                QByteArray value = valueAfter(text, at, tags[k]);
                if (k == 4 && !value.contains("://"))
                    value.prepend("http://");
                current[k] = value;
            }
        // An entry is finished once its first six values are non-empty, in whatever order they
        // came. Access code and free flag are optional and must precede the last of the six to
        // land in the same row.
        bool complete = true;
        for (std::size_t k = 0; k < 6; ++k)
            complete = complete && !current[k].isEmpty();
        if (!complete)
            continue;
        // All eight columns grow together, empty values included, so one index addresses one
        // entry.
        for (std::size_t k = 0; k < 8; ++k) {
            columns[k]->append(current[k]);
            current[k].clear();
        }
        ++count;
    }
    return count;
}

bool ReadFirstListEntry(const QByteArray& text, QByteArray& id, QByteArray& name, QByteArray& regTime,
                        QByteArray& user, QByteArray& thumb, QByteArray& size)
{
    ServiceList list;
    // Two or more entries fail just as none does, leaving the outputs untouched.
    if (ParseServiceList(text, list) != 1)
        return false;
    id = list.ids[0];
    name = list.names[0];
    regTime = list.regTimes[0];
    user = list.users[0];
    thumb = list.thumbs[0];
    size = list.sizes[0];
    return true;
}

QByteArray EscapeXmlText(const QByteArray& text)
{
    QByteArray out = text;
    // The ampersand goes first; later it would turn "&lt;" into "&amp;lt;".
    out.replace("&", "&amp;");
    out.replace("<", "&lt;");
    out.replace(">", "&gt;");
    out.replace("\"", "&quot;");
    out.replace("'", "&apos;");
    return out;
}
