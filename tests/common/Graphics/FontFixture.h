/*
 * Gives each derived test its own asset folder holding the font under the name font.ttc. The
 * default asset directory is static state shared by the whole process, so SetUp keeps the former
 * value before replacing it and TearDown puts it back, whatever the test did in between.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "Graphics/Qor_Font.h"
#include "Ressources/Qor_AssetFile.h"
#include "support/Qor_ToolRunner.h"

// A monospaced font the system ships, installed as the default font of a
// temporary asset folder.
class FontFixture : public ::testing::Test {
protected:
    static constexpr const char* kSystemFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kSystemFont)) << "fonts-dejavu-core is not installed";
        _previousAssets = Qor_AssetFile::getDefaultAssetDirectory();
        std::filesystem::copy_file(kSystemFont, _assets.file("font.ttc"));
        Qor_WString folder;
        folder.fromUtf8String(_assets.path() + "/");
        Qor_AssetFile::setDefaultAssetDirectory(folder);
    }
    void TearDown() override { Qor_AssetFile::setDefaultAssetDirectory(_previousAssets); }

    Qor_ToolRunner::TempDir _assets;
    Qor_WString _previousAssets;
};
