/*
 * Loads the resource library from the build output before each test and puts the previous one back
 * afterwards, so tests can fetch expected strings by id.
 */
#pragma once
// Res installed as the current resources for the length of a test.

#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

class WithRes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override { platform::resource::setCurrentResources(std::move(m_previous)); }
    static QString Res(int id) { return platform::resource::loadString(platform::resource::ResourceId(id)); }

private:
    // Owns the replaced library until tear-down hands it back.
    std::unique_ptr<platform::resource::ResourceLibrary> m_previous;
};
