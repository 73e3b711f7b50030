/*
 * Turns a list of scene lights into profile-style text and back. Writing goes straight from the
 * vector to text; reading first splits the text into a map of sections, then checks the header and
 * each light section found there. The reader fills a list of its own and moves it to the caller
 * only at the end, so a failure part way changes nothing. Key names, numbering from 0 and the
 * number of values per light must stay the same on both sides.
 */
#include "platform/engine3d/LightFile.h"

#include <cmath>
#include <map>

namespace platform::engine3d {

namespace {

using Sections = std::map<QByteArray, std::map<QByteArray, QByteArray>>;

// Section and key names compare without regard to case, as profile readers do.
Sections parse(const QByteArray& text)
{
    Sections sections;
    QByteArray current;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // A line without '=' or with nothing before it is dropped. emplace keeps the first value
        // when a key repeats, and a section that appears twice is merged into one.
        if (eq > 0)
            sections[current].emplace(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return sections;
}

// False for a missing key, with value left alone, and for text that is not a whole number, where
// toInt yields 0.
bool toInt(const std::map<QByteArray, QByteArray>& s, const char* key, int& value)
{
    const auto it = s.find(key);
    bool ok = false;
    if (it != s.end())
        value = it->second.toInt(&ok);
    return ok;
}

}  // namespace

QByteArray writeLightFile(const std::vector<SceneLight>& lights)
{
    QByteArray out = "[MLT]\r\nnumber=" + QByteArray::number(qsizetype(lights.size())) + "\r\n";
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const SceneLight& l = lights[i];
        // A name cannot break its line: line ends become spaces.
        QByteArray name = QByteArray::fromStdString(l.name);
        name.replace('\r', ' ').replace('\n', ' ');
        // Nine significant digits bring a 32-bit float back to exactly the same value.
        QByteArrayList values;
        for (float v : l.record.values)
            values << QByteArray::number(v, 'g', 9);
        out += "[Light" + QByteArray::number(qsizetype(i)) + "]\r\n";
        out += "name=" + name + "\r\n";
        out += "kind=" + QByteArray::number(l.record.kind) + "\r\n";
        out += "on=" + QByteArray::number(int(l.on)) + "\r\n";
        out += "option=" + QByteArray::number(l.option) + "\r\n";
        out += "values=" + values.join(',') + "\r\n";
    }
    return out;
}

bool readLightFile(const QByteArray& text, std::vector<SceneLight>& lights)
{
    const Sections sections = parse(text);
    const auto header = sections.find("mlt");
    int count = 0;
    // The count is checked before it sizes the vector, so a negative or huge number never reaches
    // the allocation. Zero is accepted and gives an empty list.
    if (header == sections.end() || !toInt(header->second, "number", count) || count < 0 || count > kMaxLightsInFile)
        return false;
    std::vector<SceneLight> read(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto section = sections.find("light" + QByteArray::number(i));
        if (section == sections.end())
            return false;
        const auto& s = section->second;
        SceneLight& l = read[std::size_t(i)];
        int kind = 0, on = 0;
        // The range check must come before the cast to Kind below.
        if (!toInt(s, "kind", kind) || kind < LightRecord::Parallel || kind > LightRecord::Spot || !toInt(s, "on", on) ||
            !toInt(s, "option", l.option))
            return false;
        l.record.kind = LightRecord::Kind(kind);
        l.on = on != 0;
        const auto name = s.find("name");
        l.name = name == s.end() ? std::string() : name->second.toStdString();
        const auto values = s.find("values");
        // A missing key gives an empty list, which then fails the size check like a wrong number
        // of values.
        const QByteArrayList parts = values == s.end() ? QByteArrayList() : values->second.split(',');
        if (parts.size() != qsizetype(l.record.values.size()))
            return false;
        for (std::size_t k = 0; k < l.record.values.size(); ++k) {
            bool ok = false;
            l.record.values[k] = parts[qsizetype(k)].trimmed().toFloat(&ok);
            // toFloat accepts words such as nan and inf, so a successful parse alone does not
            // prove a usable number.
            if (!ok || !std::isfinite(l.record.values[k]))
                return false;
        }
    }
    lights = std::move(read);
    return true;
}

}  // namespace platform::engine3d
