#pragma once
// A clean engine per test: a temporary assets folder to write scenes and resources into, a
// temporary data folder, captured log lines, and everything torn down afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("cobbler_test_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets/Resources");
        std::filesystem::create_directories(root_ / "assets/Scenes");
        std::filesystem::create_directories(root_ / "data");
        previousAssets_ = eng::assets::Root();
        previousData_ = eng::files::DataFolder();
        eng::assets::SetRoot((root_ / "assets").string());
        eng::assets::ClearCache();
        eng::files::SetDataFolder((root_ / "data").string());
        eng::SetLogQuiet(true);
        eng::SetLogCapture(true);
        eng::ClearCapturedLog();
        eng::Engine::Get().SetTimeScale(1);
    }
    void TearDown() override {
        eng::Engine::Get().Shutdown();
        eng::assets::ClearCache();
        eng::ClearCapturedLog();
        // Later tests in the same process see the folders as they were.
        eng::assets::SetRoot(previousAssets_);
        eng::files::SetDataFolder(previousData_);
        std::filesystem::remove_all(root_);
    }

    // Writes a file under the temporary assets folder ("Scenes/x.json", "Resources/Prefab/y.json").
    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = root_ / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        eng::files::WriteAll(path.string(), text);
    }
    std::string AssetPath(const std::string& relative) const { return (root_ / "assets" / relative).string(); }
    std::string DataPath(const std::string& name) const { return (root_ / "data" / name).string(); }

    static void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) eng::Engine::Get().RunFrame(dt);
    }
    static bool LogContains(const std::string& text) {
        for (const auto& line : eng::CapturedLog())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root_;
    std::string previousAssets_, previousData_;
};

}  // namespace testing_support
