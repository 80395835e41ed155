/*
 * Points the process-wide asset root at a temporary folder for the length of one test, then puts
 * the shipped root back with an empty cache.
 */
#pragma once
// A throwaway asset folder, so loaders are tested through resource paths as the game uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/files.h"

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("cobbler_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_ / "Resources" / "T");
        eng::assets::SetRoot(root_.string());
        // The cache is shared by the whole process, so an object loaded earlier under the same
        // path could otherwise answer for a new file.
        eng::assets::ClearCache();
    }
    void TearDown() override {
        eng::assets::ClearCache();
        eng::assets::SetRoot(COBBLER_SOURCE_ASSETS);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(eng::files::WriteAll((root_ / "Resources" / name).string(), text));
    }
    // An empty result means that the load threw no LoadError.
    std::string LoadFailure(const eng::TypeInfo& type, const std::string& path) {
        try {
            eng::assets::LoadOrThrow(type, path);
        } catch (const eng::LoadError& e) {
            return e.what();
        }
        return "";
    }
    std::filesystem::path root_;
};
