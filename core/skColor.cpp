/*
 * Keeps a colour or texture as a record of sixteen material values and flags with a name and a
 * texture file name, and moves it through archives and compound storages. After a load,
 * ResolveName translates the name through a process-wide table and, if a colour still has no file
 * name, recognises it by its material values; LoadColorNameTable must therefore run before colours
 * are read. A compound storage can also carry the texture file itself, which is extracted to the
 * temporary folder when the texture folder lacks it. m_temporary records which of the two folders
 * GetFilePath uses. Folders and the defaults 1 to 3 come from the host of AppColorTable.
 */
#include "core/skColor.h"

#include "core/AppColorTable.h"
#include "core/persist/CCompoundStorage.h"
#include "core/CConvColorTable.h"
#include "core/ModelServices.h"
#include "core/persist/ElementNames.h"
#include "core/persist/OldTextureNames.h"
#include "core/skData.h"
#include "platform/classlib/Archive.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/paths/StoredPath.h"
#include "platform/storage/Stream.h"
#include "platform/text/Encoding.h"
#include "platform/text/NumberFormat.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

TESSARO_IMPLEMENT_SERIAL(skColor, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr unsigned IDS_DEFAULT_COLOR_NAME = 38183;
constexpr unsigned IDS_DEFAULT_COLOR_FILE = 36706;
constexpr unsigned IDS_FAVOURITES_FOLDER = 38175;
// "A file needed to start is not found; install again."
constexpr unsigned IDS_STARTUP_FILE_MISSING = 38460;

// One line of ColorNameTable.dat.
struct CColorNameData
{
    // ResolveName looks a stored name up by this key and then replaces it by name, and the
    // colour's file name by fileName.
    QString key;
    QString name;
    QString fileName;
};

// One table for the whole process, shared by all colours: LoadColorNameTable fills it, ResolveName
// reads it and FreeColorNameTable empties it.
std::map<QString, CColorNameData>& colorNameMap()
{
    static std::map<QString, CColorNameData> map;
    return map;
}

// Recognition values of default colours 1 to 3: the colour triple (within
// 1e-6), the first and the third triple (exactly).
struct DefaultColorSignature
{
    // Kept as a double and compared with a tolerance, because a decimal such as 0.196078 changes
    // slightly when stored as a float. The other two are floats and can be compared exactly.
    double color;
    float first;
    float third;
};
constexpr DefaultColorSignature kDefaultSignatures[3] = {
    {0.196078, 0.5f, 0.2f},
    {1.0, 0.52f, 0.5f},
    {0.862745, 0.54f, 0.5f},
};

QString folderPath(const QString& folder, const QString& relative)
{
    return platform::paths::toFileSystemPath(relative, folder);
}

// Takes the folder getter as a member pointer, so the test for a missing host stands in one place.
// Callers treat the empty result as having no folder.
QString hostFolder(QString (IColorTableHost::*folder)() const)
{
    IColorTableHost* host = AppColorTable::Host();
    return host ? (host->*folder)() : QString();
}

// A name that, taken from folder, stays inside it.
bool staysInsideFolder(QStringView name)
{
    // Such a name would not be taken relative to the folder at all, so counting its parts would
    // prove nothing.
    if (platform::paths::isAbsolute(name) || platform::paths::hasDrive(name))
        return false;
    // Counts how far below the folder the name has got. "a/../b" goes 1, 0, 1 and is accepted;
    // "../b" falls to -1 and is refused at once, even if later parts would climb back.
    int depth = 0;
    qsizetype start = 0;
    // Runs one step past the last character so that the part after the final separator is counted
    // too.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !platform::paths::isSeparator(name[i]))
            continue;
        const QStringView part = name.sliced(start, i - start);
        start = i + 1;
        if (part == u"..") {
            if (--depth < 0)
                return false;
        } else if (!part.isEmpty() && part != u".") {
            ++depth;
        }
    }
    // A depth of zero means the folder itself, as with "a/.." or an empty name, and not a file in
    // it.
    return depth > 0;
}

// The size a bitmap file gives in its 14-byte header; 0 when it is no bitmap file.
std::uint32_t bitmapFileSize(QFile& file)
{
    const QByteArray header = file.read(14);
    if (header.size() < 14 || !header.startsWith("BM"))
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(header.constData());
    // The size is stored low byte first from offset 2: the bytes 36 10 00 00 in hexadecimal give
    // 0x1036 = 4150. Reading them as unsigned keeps bytes above 0x7F from turning negative.
    return std::uint32_t(b[2]) | std::uint32_t(b[3]) << 8 | std::uint32_t(b[4]) << 16 | std::uint32_t(b[5]) << 24;
}

// Reads and drops up to size bytes; the stream may end first.
void skipBytes(platform::storage::Stream& stream, std::uint64_t size)
{
    // The size comes from the stored data, so it is limited to what is left: a size of 5000 with
    // 300 bytes remaining moves on by 300.
    stream.Seek(std::int64_t(std::min<std::uint64_t>(size, stream.Remaining())), platform::storage::SeekOrigin::Current);
}

// Copies size bytes of the stream (fewer when it ends first) into the file, in blocks.
void copyBytes(platform::storage::Stream& stream, std::uint64_t size, QFile& file)
{
    char block[1024];
    while (size > 0) {
        std::uint32_t read = 0;
        stream.Read(block, std::uint32_t(std::min<std::uint64_t>(size, sizeof block)), &read);
        // A stored size larger than the stream would otherwise keep the loop running for ever. In
        // the normal case 2500 bytes are copied as 1024, 1024 and 452.
        if (read == 0)
            break;
        file.write(block, read);
        size -= read;
    }
}

// A new, unused name "$TX<hex>" in the folder, found as the system finds
// temporary file names: the placeholder "$TX<hex>.tmp" is created and then
// deleted. Empty when no placeholder could be made or deleted.
QString uniqueExtractionBase(const QString& folder)
{
    // Seeded once from the clock and kept between calls, so later calls go on from the last number
    // instead of trying the same names again.
    static unsigned counter = unsigned(QDateTime::currentMSecsSinceEpoch()) & 0xFFFF;
    if (folder.isEmpty())
        return {};
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        // The number wraps at 16 bits and zero is left out, so the loop's 0x10000 attempts go once
        // round the whole range.
        counter = (counter + 1) & 0xFFFF;
        if (counter == 0)
            continue;
        const QString base = platform::text::format(u"$TX%X", counter);
        QFile placeholder(folder + u'/' + base + QStringLiteral(".tmp"));
        // NewOnly fails when the file exists, which makes the test for a free name and its
        // creation a single step.
        if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        placeholder.close();
        return placeholder.remove() ? base : QString();
    }
    return {};
}

} // namespace

// Red is the low byte of the colour, blue the third. Values 3 to 5 take the colour itself; values
// 0 to 2 and 6 to 8 take half of it after scaling its brightest channel to 1.
void MakeMaterialFromRGB(std::uint32_t rgb, skMaterialRecord& record)
{
    const double r = double(rgb & 0xFF) / 255.0;
    const double g = double((rgb >> 8) & 0xFF) / 255.0;
    const double b = double((rgb >> 16) & 0xFF) / 255.0;
    const double m = std::max({0.0, r, g, b});
    // For 0x004080 red is 128 and green 64, so the scaled channels are 1, 0.5 and 0 and are stored
    // as 0.5, 0.25 and 0. Black has no brightest channel, and the test avoids dividing zero by
    // zero.
    const double normal[3] = {m > 0.0 ? r / m : 0.0, m > 0.0 ? g / m : 0.0, m > 0.0 ? b / m : 0.0};
    const double color[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        record.values[i] = float(normal[i] * 0.5);
        record.values[3 + i] = float(color[i]);
        record.values[6 + i] = float(normal[i] * 0.5);
        record.values[9 + i] = 0.0f;
    }
    record.values[12] = 1.0f;
    record.values[13] = 1.5f;
    record.values[14] = 0.0f;
    record.values[15] = 0.5f;
    record.flags = 0;
}

bool MatchesConvColorEntry(const ConvColorEntry& entry, const skColor& color)
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated comparison so that a NaN on either side counts as a difference; a
        // plain "greater than" would let it pass as a match.
        if (!(std::fabs(double(entry.values[i]) - double(color.m_material.values[i])) <= 0.0005))
            return false;
    }
    return entry.flags == color.m_material.flags;
}

skColor::skColor()
{
    // Gives the material of the base default but, unlike SetBaseDefault, does not set its name or
    // file name.
    MakeMaterialFromRGB(0xCCCCCC, m_material);
}

// An extracted texture is not duplicated: a copy of a temporary colour names the same file in the
// temporary folder.
skColor::skColor(const skColor& other) = default;

skColor* skColor::Clone() const
{
    return new skColor(*this);
}

std::uint32_t skColor::GetRGB() const
{
    // A stored record may hold anything: keep each channel a byte.
    auto channel = [this](int i) {
        // Fractions are cut off: 0.8 gives 204, while 1.7 is limited to 255. NaN is replaced
        // first, since clamping leaves it as it is and converting it to an integer is undefined.
        const double v = double(m_material.values[3 + i]) * 255.0;
        return std::uint32_t(std::isnan(v) ? 0.0 : std::clamp(std::trunc(v), 0.0, 255.0));
    };
    return channel(0) | channel(1) << 8 | channel(2) << 16;
}

void skColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of the members is the archive format, and the reading branch must follow it
        // exactly.
        ar << m_kind << m_name << m_materialHandle;
        for (float v : m_material.values)
            ar << v;
        ar << m_material.flags;
        const IModelDocument* document = ModelServices::Document();
        // Only a document being saved in the version 18 format gets the old texture name; without
        // a document the current name is written. The member itself is not changed.
        const bool oldFormat = document && document->GetSaveFormatSelector() == SaveFormatVersion18;
        ar << (oldFormat ? ToOldTextureName(m_fileName) : m_fileName);
    } else {
        ar >> m_kind >> m_name >> m_materialHandle;
        for (float& v : m_material.values)
            ar >> v;
        ar >> m_material.flags >> m_fileName;
        // An archive carries no embedded texture, so the file name just read belongs to the
        // texture folder.
        m_temporary = 0;
        ResolveName();
    }
}

bool skColor::LoadSaveOle(CCompoundStorage& storage, bool save, int index)
{
    return LoadSaveOleSub(index, storage, save);
}

bool skColor::LoadSaveOleSub(int index, CCompoundStorage& storage, bool save)
{
    // A "Color" sub-storage that cannot be entered is not an error: the members keep their values,
    // and there is nothing to leave.
    if (!skData::EnterStorage(storage, u"Color", save))
        return true;
    const IndexedName name = IndexedElementName(u"Color", index);
    if (const auto stream = skData::OpenStream(storage, name, save)) {
        if (save) {
            QString fileName = m_fileName;
            // For this version the part before the first backslash is replaced by the favourites
            // folder name, so "Wood\oak.mtb" keeps only "\oak.mtb" of its own. The change is made
            // on a copy, and the colour in memory stays as it was.
            if (storage.m_version == 25) {
                const qsizetype slash = fileName.indexOf(u'\\');
                fileName = ModelServices::String(IDS_FAVOURITES_FOLDER) + (slash < 0 ? fileName : fileName.mid(slash));
            }
            stream->WriteInt32(m_kind);
            storage.WriteText(*stream, m_name);
            stream->WriteInt32(m_materialHandle);
            for (float v : m_material.values)
                stream->WriteFloat(v);
            stream->WriteInt32(m_material.flags);
            storage.WriteText(*stream, fileName);
        } else {
            // A short stream leaves the remaining members as constructed.
            auto readRecord = [&stream](skMaterialRecord& record) {
                for (float& v : record.values) {
                    if (!stream->ReadFloat(v))
                        return false;
                }
                return stream->ReadInt32(record.flags);
            };
            // Values are read into a copy, so a stream that ends in the middle of the record
            // cannot leave a mixture of old and new material values.
            skMaterialRecord record = m_material;
            if (stream->ReadInt32(m_kind) && storage.ReadText(*stream, m_name) &&
                stream->ReadInt32(m_materialHandle) && readRecord(record)) {
                m_material = record;
                storage.ReadText(*stream, m_fileName);
            }
            // Must come before the embedded file is handled, because LoadEmbeddedFile looks in the
            // texture folder for the final, translated file name.
            ResolveName();
        }
        if (const auto embedded = skData::OpenStream(storage, name + QStringLiteral(".1"), save)) {
            if (save)
                SaveEmbeddedFile(*embedded);
            else
                LoadEmbeddedFile(*embedded);
        } else if (!save) {
            m_temporary = 0;
        }
    }
    skData::CommitAndLeave(storage);
    return true;
}

QString skColor::GetFilePath() const
{
    // The same file name means a different file depending on m_temporary, so the two must be
    // changed together.
    const QString folder = m_temporary ? hostFolder(&IColorTableHost::GetTempFolder)
                                       : hostFolder(&IColorTableHost::GetTextureFolder);
    // The file name may come from a stored document, so one that leads out of the folder yields no
    // path; callers take the empty result as "no file".
    if (folder.isEmpty() || !staysInsideFolder(m_fileName))
        return {};
    return folderPath(folder, m_fileName);
}

void skColor::SaveEmbeddedFile(platform::storage::Stream& stream)
{
    const QString path = GetFilePath();
    QFile file(path);
    // The stored size is an int32: a larger file is not embedded.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > INT32_MAX) {
        // A single zero stands for "no file". Otherwise a one, the size and the bytes follow, in
        // the order in which LoadEmbeddedFile reads them.
        stream.WriteInt32(0);
        return;
    }
    stream.WriteInt32(1);
    stream.WriteInt32(std::int32_t(file.size()));
    char block[1024];
    for (qint64 n; (n = file.read(block, sizeof block)) > 0;)
        stream.Write(block, std::uint32_t(n));
}

void skColor::LoadEmbeddedFile(platform::storage::Stream& stream)
{
    std::int32_t embedded = 0;
    if (!stream.ReadInt32(embedded) || embedded == 0)
        return;
    std::uint32_t size = 0;
    // Cleared first so that GetFilePath looks in the texture folder, not the temporary one.
    m_temporary = 0;
    const QString local = GetFilePath();
    if (!local.isEmpty() && QFile::exists(local)) {
        // The texture exists on this machine: the embedded copy is not needed.
        if (stream.ReadUInt32(size))
            skipBytes(stream, size);
        return;
    }
    // A "$TX" file already there belongs to another entry or document: another name is taken.
    const QString tempFolder = hostFolder(&IColorTableHost::GetTempFolder);
    QFile file;
    QString extracted;
    for (int attempt = 0; attempt < 0x10000 && extracted.isEmpty(); ++attempt) {
        const QString base = uniqueExtractionBase(tempFolder);
        if (base.isEmpty())
            break;
        // uniqueExtractionBase has only shown that the ".tmp" name is free. The ".mtb" file is
        // therefore created with NewOnly too, and a clash leads to another number.
        file.setFileName(tempFolder + u'/' + base + QStringLiteral(".mtb"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            extracted = base + QStringLiteral(".mtb");
        else if (!file.exists())
            break; // the folder refuses new files
    }
    // Without a place to extract to, the bytes are passed over and the colour keeps its stored
    // file name and a clear m_temporary.
    if (extracted.isEmpty()) {
        if (stream.ReadUInt32(size))
            skipBytes(stream, size);
        return;
    }
    // The size is checked against the stream: copying ends where the stream does.
    if (stream.ReadUInt32(size))
        copyBytes(stream, size, file);
    // Closed before the colour starts to name the file, so that buffered bytes are written out
    // before anyone opens it by path.
    file.close();
    m_temporary = 1;
    m_fileName = extracted;
}

void skColor::ResolveName()
{
    if (!m_name.isEmpty()) {
        // The table's keys are trimmed as well, so blanks around a stored name do not prevent a
        // match.
        m_name = m_name.trimmed();
        const auto& map = colorNameMap();
        if (const auto it = map.find(m_name); it != map.end()) {
            // The table overrides a stored file name. A row without a third field leaves it empty,
            // and the search by material values below then goes on.
            m_fileName = it->second.fileName;
            m_name = it->second.name;
        }
    }
    if (!m_fileName.isEmpty() || m_kind != KindColor)
        return;
    // The built-in defaults are tried before the conversion table, whose looser comparison could
    // otherwise claim a default colour for one of its own entries.
    if (IsBaseDefault()) {
        SetBaseDefault();
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        if (MatchesDefault(n)) {
            SetToDefault(n);
            return;
        }
    }
    if (const CConvColorTable* table = AppColorTable::ConvColors()) {
        for (int i = 0; i < table->GetSize(); ++i) {
            if (MatchesConvColorEntry(*table->GetEntry(i), *this))
                m_fileName = table->GetEntry(i)->fileName; // the last match wins
        }
    }
}

void skColor::SetBaseDefault()
{
    MakeMaterialFromRGB(0xCCCCCC, m_material);
    m_name = ModelServices::String(IDS_DEFAULT_COLOR_NAME);
    m_fileName = ModelServices::String(IDS_DEFAULT_COLOR_FILE);
}

skMaterialRecord skColor::DefaultMaterial(int n)
{
    skMaterialRecord record;
    MakeMaterialFromRGB(0xCCCCCC, record);
    // Any other number gets the base grey, so the caller always receives a complete record.
    if (n < 1 || n > 3)
        return record;
    // Only the first nine values differ from the grey, besides 9 to 11, which are zero in both.
    // For n = 2 the triples are 0.52, 1.0 and 0.5, while values 12 to 15 stay as
    // MakeMaterialFromRGB set them, which is what MatchesDefault expects.
    const DefaultColorSignature& signature = kDefaultSignatures[n - 1];
    for (int i = 0; i < 3; ++i) {
        record.values[i] = signature.first;
        record.values[3 + i] = float(signature.color);
        record.values[6 + i] = signature.third;
        record.values[9 + i] = 0.0f;
    }
    return record;
}

bool skColor::IsBaseDefault() const
{
    skMaterialRecord base;
    MakeMaterialFromRGB(0xCCCCCC, base);
    return m_kind == KindColor && m_material == base;
}

void skColor::SetToDefault(int n)
{
    if (n == 0) {
        SetBaseDefault();
        return;
    }
    IColorTableHost* host = AppColorTable::Host();
    if (n < 1 || n > 3 || !host)
        return;
    host->GetDefaultColor(n, m_name, m_fileName);
    // The old record is dropped before the file is opened, so a missing file does not leave the
    // previous colour's values under the new name.
    m_material = skMaterialRecord{};
    const QString path = folderPath(host->GetColorFolder(), m_fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The user is told what to do, with the file that is missing.
        ModelServices::ShowMessage(ModelServices::String(IDS_STARTUP_FILE_MISSING) + QStringLiteral("\n[%1]").arg(path),
                                   ModelMessage::Stop);
        return;
    }
    // A file without a bitmap header gives a size of 0, which is passed on to the host as it is.
    const std::uint32_t size = bitmapFileSize(file);
    file.close();
    host->LoadColorSample(path, size, m_material);
}

bool skColor::MatchesDefault(int n) const
{
    if (n == 0)
        return IsBaseDefault();
    if (n < 1 || n > 3 || m_kind != KindColor || m_material.flags != 0)
        return false;
    const DefaultColorSignature& expected = kDefaultSignatures[n - 1];
    const float* v = m_material.values;
    // These are the constants MakeMaterialFromRGB writes to values 9 to 15; a colour with any of
    // them altered is not taken for a default.
    if (v[9] != 0.0f || v[10] != 0.0f || v[11] != 0.0f || v[12] != 1.0f || v[13] != 1.5f || v[14] != 0.0f ||
        v[15] != 0.5f)
        return false;
    for (int i = 0; i < 3; ++i) {
        // The negated comparison also rejects NaN. Only the colour triple has a tolerance; the
        // other two must be the very floats of the signature.
        if (!(std::fabs(double(v[3 + i]) - expected.color) <= 1e-6) || v[i] != expected.first ||
            v[6 + i] != expected.third)
            return false;
    }
    return true;
}

// False means that there is no host or that the file cannot be opened; the table is then left as
// it was. An empty file counts as loaded.
bool skColor::LoadColorNameTable()
{
    IColorTableHost* host = AppColorTable::Host();
    if (!host)
        return false;
    QFile file(platform::paths::toFileSystemPath(u"ColorNameTable.dat", host->GetProgramFolder()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QString text = platform::text::decodeText(bytes, platform::text::detectEncoding(bytes));
    auto& map = colorNameMap();
    // The pair "\r\n" stands first in the pattern so that it is taken as one line end.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (line.isEmpty())
            continue;
        // Runs of TABs are one separator.
        const QStringList fields = (line + u'\t').split(u'\t', Qt::SkipEmptyParts);
        CColorNameData record;
        // A row of "Old", two TABs, "New", a TAB and "new.mtb" gives these three fields in order.
        // Fields missing at the end of a row come out empty.
        record.key = fields.value(0).trimmed();
        record.name = fields.value(1);
        record.fileName = fields.value(2);
        // The first row for a key wins, both within the file and over a second load; new contents
        // for a known key need FreeColorNameTable first.
        map.try_emplace(record.key, record);
    }
    return true;
}

void skColor::FreeColorNameTable()
{
    // From here until the next load ResolveName finds no translations and only trims the names it
    // is given.
    colorNameMap().clear();
}
