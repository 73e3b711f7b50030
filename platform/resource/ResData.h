#pragma once
// The data block that libRes.so exports (GetResourceData) and the loader reads. Plain C records:
// texts are UTF-8 and null-terminated, arrays come with their counts. The generator writes them
// from the resource script; the loader checks every count and pointer before it builds the typed
// records of ResourceTypes.h.

#include <cstdint>

extern "C" {

struct ResStringEntry {
    std::uint32_t id;
    const char* text;
};

// Menus are flat: `depth` 0 is the menu's top level; a popup's entries follow it one level deeper.
struct ResMenuEntry {
    std::uint32_t depth;
    std::uint32_t flags;  // MenuItemFlag bits
    std::uint32_t command;
    const char* text;
};

struct ResMenuData {
    std::uint32_t id;
    std::uint32_t entryCount;
    const ResMenuEntry* entries;
};

struct ResAccelEntry {
    std::uint32_t key;        // Qt::Key
    std::uint32_t modifiers;  // Qt::KeyboardModifiers
    std::uint32_t command;
};

struct ResAccelData {
    std::uint32_t id;
    std::uint32_t entryCount;
    const ResAccelEntry* entries;
};

struct ResControlData {
    std::uint32_t kind;  // ControlKind
    const char* className;
    std::uint32_t id;
    const char* text;
    std::int32_t x, y, cx, cy;
    std::uint32_t style, exStyle;
};

struct ResDialogData {
    std::uint32_t id;
    const char* caption;
    std::int32_t x, y, cx, cy;
    const char* fontName;
    std::uint32_t pointSize;
    std::uint32_t style, exStyle;
    std::uint32_t child;
    std::uint32_t controlCount;
    const ResControlData* controls;
};

struct ResToolbarData {
    std::uint32_t id;
    std::uint32_t width, height;
    std::uint32_t commandCount;
    const std::uint32_t* commands;
};

struct ResPictureData {
    std::uint32_t kind;  // PictureKind
    std::uint32_t id;
    std::int32_t hotspotX, hotspotY;
    std::uint32_t size;
    const unsigned char* bytes;
};

struct ResVersionValue {
    const char* name;
    const char* value;
};

struct ResData {
    std::uint32_t magic;    // ResDataMagic
    std::uint32_t version;  // ResDataVersion
    std::uint32_t stringCount;
    const ResStringEntry* strings;
    std::uint32_t menuCount;
    const ResMenuData* menus;
    std::uint32_t accelCount;
    const ResAccelData* accels;
    std::uint32_t dialogCount;
    const ResDialogData* dialogs;
    std::uint32_t toolbarCount;
    const ResToolbarData* toolbars;
    std::uint32_t pictureCount;
    const ResPictureData* pictures;
    std::uint16_t fileVersion[4];
    std::uint16_t productVersion[4];
    std::uint32_t versionValueCount;
    const ResVersionValue* versionValues;
};

using ResGetDataFunction = const ResData* (*)();
using ResGetLocaleIdFunction = int (*)();

}  // extern "C"

namespace platform::resource {
constexpr std::uint32_t ResDataMagic = 0x53455254;  // "TRES"
constexpr std::uint32_t ResDataVersion = 1;
constexpr const char* ResDataExport = "GetResourceData";
constexpr const char* ResLocaleExport = "GetLocaleID";
}  // namespace platform::resource
