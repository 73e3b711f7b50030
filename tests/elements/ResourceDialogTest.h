// A test of a dialog built from the resource library: the built libRes.so is
// the resource source and message boxes are recorded. Skipped in a tree
// without the library.
#pragma once

#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace elementtest {

class ResourceDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
        source = std::make_unique<platform::ui::LibraryResources>(*library);
        previousSource = platform::ui::setResourceSource(source.get());
        previousBox = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& request) {
            messages << request.text;
            return int(platform::ui::IDOK);
        });
    }
    void TearDown() override
    {
        if (!source)
            return;
        platform::ui::setResourceSource(previousSource);
        platform::ui::setMessageBoxHandler(previousBox);
    }

    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previousSource = nullptr;
    platform::ui::MessageBoxHandler previousBox;
    QStringList messages;
};

} // namespace elementtest
