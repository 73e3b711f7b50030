/*
 * Opens the shared library, checks the flat C records it exports and copies them into maps that
 * the lookups answer from. Both load() and fromData() pass their records through Data::read(),
 * which throws at the first broken one, so a partly filled library never reaches a caller. Texts
 * and picture bytes are copied too, so nothing in the maps points back into the records. Pointers
 * handed out by the lookups point into those maps and die with the library object.
 */
#include "platform/resource/ResourceLibrary.h"

#include "platform/resource/ResData.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace platform::resource {

namespace {

// Bounds on what the library may claim; far above what the resource script holds.
constexpr std::uint32_t MaxCount = 1u << 20;
// The top level is depth 0, so entries at depths 0 to 16 pass and a popup at depth 16 is refused.
// This also bounds the recursion of menuLevel().
constexpr std::uint32_t MaxMenuDepth = 16;
// 64 MiB (67,108,864 bytes) for one picture.
constexpr std::uint32_t MaxPictureBytes = 64u << 20;
// Must name the last enumerator; a kind added after it would be refused until this is changed as
// well.
constexpr std::uint32_t LastControlKind = std::uint32_t(ControlKind::Custom);
constexpr std::uint32_t LastPictureKind = std::uint32_t(PictureKind::Cursor);
constexpr std::uint32_t KnownMenuFlags =
    MenuSeparator | MenuPopup | MenuChecked | MenuGrayed | MenuDisabled | MenuBreak | MenuBarBreak;

QString programFolder()
{
    // The link leads to the running executable, so the result does not depend on the working
    // directory.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QString() : QString::fromStdString(exe.parent_path().string());
}

QString fileTag()
{
    return QStringLiteral("[ %1 ]").arg(QLatin1String(ResourceLibrary::fileName()));
}

// Never returns, so the code after a check may rely on what was checked.
[[noreturn]] void broken(const QString& what)
{
    throw ResourceError((fileTag() + QStringLiteral(" holds broken resource data: ") + what).toStdString());
}

// A null array is accepted when its count is zero, as the loops over it then do not run.
void checkArray(const void* p, std::uint32_t count, std::uint32_t limit, const char* what)
{
    if (count > limit)
        broken(QStringLiteral("too many %1 (%2)").arg(QLatin1String(what)).arg(count));
    if (count && !p)
        broken(QStringLiteral("%1 missing").arg(QLatin1String(what)));
}

// An empty text passes; only a null pointer counts as missing.
QString text(const char* s, const char* what)
{
    if (!s)
        broken(QStringLiteral("a text of the %1 is missing").arg(QLatin1String(what)));
    return QString::fromUtf8(s);
}

// Rebuilds the tree of one level from the flat entries, starting at `i`.
std::vector<MenuItem> menuLevel(const ResMenuData& m, std::uint32_t& i, std::uint32_t depth)
{
    std::vector<MenuItem> items;
    // Stops at the first entry of another depth. A shallower one belongs to a calling level; a
    // deeper one without a popup before it stays unread for convertMenu() to refuse. With depths
    // 0, 1, 1, 0 and a popup first, the popup takes entries 1 and 2 and this level goes on at 3.
    while (i < m.entryCount && m.entries[i].depth == depth) {
        const ResMenuEntry& e = m.entries[i++];
        if (e.flags & ~KnownMenuFlags)
            broken(QStringLiteral("menu %1 has unknown item flags").arg(m.id));
        MenuItem item;
        item.text = text(e.text, "menus");
        item.command = e.command;
        item.flags = e.flags;
        if (item.isPopup()) {
            if (depth + 1 > MaxMenuDepth)
                broken(QStringLiteral("menu %1 nests too deep").arg(m.id));
            // The index is shared by reference, so on return it stands just past the popup's last
            // descendant.
            item.children = menuLevel(m, i, depth + 1);
            if (item.children.empty())
                broken(QStringLiteral("menu %1 has an empty popup").arg(m.id));
        }
        items.push_back(std::move(item));
    }
    return items;
}

Menu convertMenu(const ResMenuData& m)
{
    checkArray(m.entries, m.entryCount, MaxCount, "menu entries");
    std::uint32_t i = 0;
    Menu menu{m.id, menuLevel(m, i, 0)};
    // Entries are left over when a depth fits no open level, such as a first entry at depth 1.
    if (i != m.entryCount)
        broken(QStringLiteral("menu %1 has an entry out of its level").arg(m.id));
    return menu;
}

DialogTemplate convertDialog(const ResDialogData& d)
{
    checkArray(d.controls, d.controlCount, MaxCount, "dialog controls");
    DialogTemplate t;
    t.id = d.id;
    t.caption = text(d.caption, "dialogs");
    t.x = d.x, t.y = d.y, t.cx = d.cx, t.cy = d.cy;
    t.fontName = text(d.fontName, "dialogs");
    t.pointSize = int(d.pointSize);
    t.style = d.style;
    t.exStyle = d.exStyle;
    t.child = d.child != 0;
    for (std::uint32_t i = 0; i < d.controlCount; ++i) {
        const ResControlData& c = d.controls[i];
        // Checked before the cast, because ControlKind is only 8 bits wide: 256 would otherwise
        // turn into 0, a PushButton.
        if (c.kind > LastControlKind)
            broken(QStringLiteral("dialog %1 has a control of unknown kind").arg(d.id));
        t.controls.push_back({ControlKind(c.kind), text(c.className, "dialogs"), c.id, text(c.text, "dialogs"),
                              c.x, c.y, c.cx, c.cy, c.style, c.exStyle});
    }
    return t;
}

}  // namespace

struct ResourceLibrary::Data {
    void* handle = nullptr;
    QString path;
    int localeId = 0;
    std::map<ResourceId, QString> strings;
    std::map<ResourceId, Menu> menus;
    std::map<ResourceId, AcceleratorTable> accels;
    std::map<ResourceId, DialogTemplate> dialogs;
    std::map<ResourceId, Toolbar> toolbars;
    // The kind is part of the key, so a bitmap and an icon may share a number.
    std::map<std::pair<PictureKind, ResourceId>, Picture> pictures;
    VersionInfo version;

    // Also runs when load() throws after dlopen, since the unique_ptr already owns this object; a
    // refused library is closed again.
    ~Data()
    {
        if (handle)
            dlclose(handle);
    }

    void read(const ResData& r);
};

// The header is compared first, as the other fields can only be read by this layout if the version
// matches. When a number occurs twice within one map, the later record replaces the earlier.
void ResourceLibrary::Data::read(const ResData& r)
{
    if (r.magic != ResDataMagic || r.version != ResDataVersion)
        broken(QStringLiteral("unknown data version %1").arg(r.version));
    checkArray(r.strings, r.stringCount, MaxCount, "strings");
    checkArray(r.menus, r.menuCount, MaxCount, "menus");
    checkArray(r.accels, r.accelCount, MaxCount, "accelerator tables");
    checkArray(r.dialogs, r.dialogCount, MaxCount, "dialogs");
    checkArray(r.toolbars, r.toolbarCount, MaxCount, "tool bars");
    checkArray(r.pictures, r.pictureCount, MaxCount, "pictures");
    checkArray(r.versionValues, r.versionValueCount, MaxCount, "version values");

    for (std::uint32_t i = 0; i < r.stringCount; ++i)
        strings[r.strings[i].id] = text(r.strings[i].text, "strings");
    for (std::uint32_t i = 0; i < r.menuCount; ++i)
        menus[r.menus[i].id] = convertMenu(r.menus[i]);
    for (std::uint32_t i = 0; i < r.accelCount; ++i) {
        const ResAccelData& a = r.accels[i];
        // The check above covered only the array of tables; each table brings its own count and
        // pointer.
        checkArray(a.entries, a.entryCount, MaxCount, "accelerators");
        AcceleratorTable table{a.id, {}};
        for (std::uint32_t k = 0; k < a.entryCount; ++k)
            table.entries.push_back({Qt::Key(a.entries[k].key), Qt::KeyboardModifiers(int(a.entries[k].modifiers)),
                                     a.entries[k].command});
        accels[a.id] = std::move(table);
    }
    for (std::uint32_t i = 0; i < r.dialogCount; ++i)
        dialogs[r.dialogs[i].id] = convertDialog(r.dialogs[i]);
    for (std::uint32_t i = 0; i < r.toolbarCount; ++i) {
        const ResToolbarData& t = r.toolbars[i];
        checkArray(t.commands, t.commandCount, MaxCount, "tool bar buttons");
        // With a count of zero the pointer may be null, and the range is then simply empty.
        toolbars[t.id] = {t.id, QSize(int(t.width), int(t.height)),
                          std::vector<std::uint32_t>(t.commands, t.commands + t.commandCount)};
    }
    for (std::uint32_t i = 0; i < r.pictureCount; ++i) {
        const ResPictureData& p = r.pictures[i];
        if (p.kind > LastPictureKind)
            broken(QStringLiteral("picture %1 is of unknown kind").arg(p.id));
        checkArray(p.bytes, p.size, MaxPictureBytes, "picture bytes");
        const auto kind = PictureKind(p.kind);
        pictures[{kind, p.id}] = {kind, p.id,
                                  QByteArray(reinterpret_cast<const char*>(p.bytes), qsizetype(p.size)),
                                  QPoint(p.hotspotX, p.hotspotY)};
    }
    std::copy(std::begin(r.fileVersion), std::end(r.fileVersion), version.fileVersion);
    std::copy(std::begin(r.productVersion), std::end(r.productVersion), version.productVersion);
    // Kept as a list, so order and repeated names survive; VersionInfo::value() returns the first
    // match.
    for (std::uint32_t i = 0; i < r.versionValueCount; ++i)
        version.strings.emplace_back(text(r.versionValues[i].name, "version block"),
                                     text(r.versionValues[i].value, "version block"));
}

const char* ResourceLibrary::fileName()
{
    return "libRes.so";
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::load(const QString& folder)
{
    auto d = std::make_unique<Data>();
    const QString dir = folder.isEmpty() ? programFolder() : folder;
    d->path = QFileInfo(dir + QLatin1Char('/') + QLatin1String(fileName())).absoluteFilePath();
    // Tested ahead of dlopen so that a missing file gets its own message instead of the dynamic
    // loader's.
    if (!QFileInfo(d->path).isFile())
        throw ResourceError((fileTag() + QStringLiteral(" Not Found")).toStdString());

    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols from resolving references in others.
    d->handle = dlopen(QFile::encodeName(d->path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!d->handle)
        throw ResourceError((fileTag() + QStringLiteral(" cannot be loaded: ") + QString::fromLocal8Bit(dlerror()))
                                .toStdString());

    const auto getData = reinterpret_cast<ResGetDataFunction>(dlsym(d->handle, ResDataExport));
    const ResData* data = getData ? getData() : nullptr;
    if (!data)
        throw ResourceError((fileTag() + QStringLiteral(" is not a resource library")).toStdString());
    // The locale export is optional, as a library of an older build may lack it.
    if (const auto getLocale = reinterpret_cast<ResGetLocaleIdFunction>(dlsym(d->handle, ResLocaleExport)))
        d->localeId = getLocale();
    d->read(*data);
    // The constructor is private, so make_unique cannot be used here.
    return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(std::move(d)));
}

// Opens no handle, so localeId() stays 0. The caller's records are no longer needed once this
// returns.
std::unique_ptr<ResourceLibrary> ResourceLibrary::fromData(const ResData& data, const QString& name)
{
    auto d = std::make_unique<Data>();
    d->path = name;
    d->read(data);
    return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(std::move(d)));
}

ResourceLibrary::ResourceLibrary(std::unique_ptr<Data> data) : d(std::move(data)) {}

// Defined here because Data is incomplete in the header, and the unique_ptr needs the full type to
// delete it.
ResourceLibrary::~ResourceLibrary() = default;

QString ResourceLibrary::path() const
{
    return d->path;
}

int ResourceLibrary::localeId() const
{
    return d->localeId;
}

namespace {
template <typename Map>
const typename Map::mapped_type* find(const Map& map, const typename Map::key_type& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A std::map iterates in key order, which is what makes the returned numbers ascending.
template <typename Map>
std::vector<ResourceId> keys(const Map& map)
{
    std::vector<ResourceId> ids;
    ids.reserve(map.size());
    for (const auto& entry : map)
        ids.push_back(entry.first);
    return ids;
}
}  // namespace

// An unknown number and an empty text look the same here; hasString() tells them apart.
QString ResourceLibrary::string(ResourceId id) const
{
    const QString* s = find(d->strings, id);
    return s ? *s : QString();
}

bool ResourceLibrary::hasString(ResourceId id) const
{
    return d->strings.count(id) != 0;
}

const Menu* ResourceLibrary::menu(ResourceId id) const
{
    return find(d->menus, id);
}

const AcceleratorTable* ResourceLibrary::accelerators(ResourceId id) const
{
    return find(d->accels, id);
}

const DialogTemplate* ResourceLibrary::dialog(ResourceId id) const
{
    return find(d->dialogs, id);
}

const Toolbar* ResourceLibrary::toolbar(ResourceId id) const
{
    return find(d->toolbars, id);
}

// Gives null when the number exists only under another kind.
const Picture* ResourceLibrary::picture(PictureKind kind, ResourceId id) const
{
    return find(d->pictures, {kind, id});
}

// A reference into the library object, so it must not outlive it.
const VersionInfo& ResourceLibrary::version() const
{
    return d->version;
}

std::vector<ResourceId> ResourceLibrary::stringIds() const
{
    return keys(d->strings);
}

std::vector<ResourceId> ResourceLibrary::menuIds() const
{
    return keys(d->menus);
}

std::vector<ResourceId> ResourceLibrary::dialogIds() const
{
    return keys(d->dialogs);
}

}  // namespace platform::resource
