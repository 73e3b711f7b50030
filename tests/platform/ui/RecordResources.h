/*
 * Answers resource lookups from maps that a test fills by number, so user interface code can run
 * without a resource library. The constructor makes the object the current source and the
 * destructor puts the former one back, so nested objects must end in reverse order of creation.
 * Records other than strings are handed out as pointers into the maps, which stay valid until the
 * record is erased or the object ends.
 */
#pragma once
// A resource module made of records built in the test, installed for the lifetime of the object.

#include "platform/ui/ResourceSource.h"

#include <map>

class RecordResources : public platform::ui::ResourceSource {
public:
    RecordResources() { m_previous = platform::ui::setResourceSource(this); }
    ~RecordResources() override { platform::ui::setResourceSource(m_previous); }

    QString string(platform::ui::ResourceId id) const override
    {
        // A number without a string gives a null QString, not an error.
        const auto it = strings.find(id);
        return it == strings.end() ? QString() : it->second;
    }
    const platform::resource::Menu* menu(platform::ui::ResourceId id) const override { return find(menus, id); }
    const platform::resource::AcceleratorTable* accelerators(platform::ui::ResourceId id) const override
    {
        return find(acceleratorTables, id);
    }
    const platform::resource::DialogTemplate* dialog(platform::ui::ResourceId id) const override
    {
        return find(dialogs, id);
    }
    const platform::resource::Toolbar* toolbar(platform::ui::ResourceId id) const override
    {
        return find(toolbars, id);
    }
    // The kind is ignored: a number holds one picture, whatever kind is asked for.
    const platform::resource::Picture* picture(platform::resource::PictureKind, platform::ui::ResourceId id) const override
    {
        return find(pictures, id);
    }

    // The maps are read at each lookup, so tests may add or change records after the object is
    // installed.
    std::map<platform::ui::ResourceId, QString> strings;
    std::map<platform::ui::ResourceId, platform::resource::Menu> menus;
    std::map<platform::ui::ResourceId, platform::resource::AcceleratorTable> acceleratorTables;
    std::map<platform::ui::ResourceId, platform::resource::DialogTemplate> dialogs;
    std::map<platform::ui::ResourceId, platform::resource::Toolbar> toolbars;
    std::map<platform::ui::ResourceId, platform::resource::Picture> pictures;

private:
    template <typename T>
    static const T* find(const std::map<platform::ui::ResourceId, T>& map, platform::ui::ResourceId id)
    {
        const auto it = map.find(id);
        // Points into the map itself: adding other records later does not move this one. An
        // unknown number gives null.
        return it == map.end() ? nullptr : &it->second;
    }
    platform::ui::ResourceSource* m_previous = nullptr;
};
