// The renderer keeps its linked programs as the driver's binaries: a later renderer loads them
// and draws the same frame, and a damaged or foreign file is compiled again and replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/screen.h"
#include "platform/render/display.h"
#include "platform/render/renderer.h"
#include "render_scene.h"

namespace program_cache_test {

namespace fs = std::filesystem;

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("cobbler_programs_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        previous_ = eng::files::CacheFolder();
        eng::files::SetCacheFolder(folder_.string());
        eng::DisplayOptions options;
        options.offscreen = true;
        options.width = 135;
        options.height = 240;
        std::string error;
        display_ = eng::Display::Open(options, error);
        ASSERT_TRUE(display_) << error;
        eng::screen::SetSize(options.width, options.height);
    }
    void TearDown() override {
        eng::Engine::Get().Shutdown();
        display_.reset();
        eng::files::SetCacheFolder(previous_);
        fs::remove_all(folder_);
    }
    // The test scene's frame drawn by a new renderer.
    std::vector<eng::Rgba8> Draw() {
        std::string error;
        auto renderer = eng::Renderer::Create({}, error);
        EXPECT_TRUE(renderer) << error;
        if (!renderer) return {};
        eng::Engine& engine = eng::Engine::Get();
        engine.AddSystem(eng::FramePhase::Render, renderer.get());
        engine.Rng().Seed(5);  // the same particles each time
        LoadRenderTestScene();
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
        std::vector<eng::Rgba8> pixels;
        int w = 0, h = 0;
        renderer->ReadPixels(pixels, w, h);
        engine.RemoveSystem(renderer.get());
        engine.Shutdown();
        return pixels;
    }
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> files;
        if (fs::exists(folder_ / "programs"))
            for (const auto& entry : fs::directory_iterator(folder_ / "programs")) files.push_back(entry.path());
        return files;
    }

    fs::path folder_;
    std::string previous_;
    std::unique_ptr<eng::Display> display_;
};

TEST_F(ProgramCacheTest, KeptProgramsDrawTheSameFrameAndBadOnesAreReplaced) {
    const std::vector<eng::Rgba8> compiled = Draw();
    const std::vector<fs::path> kept = Kept();
    ASSERT_FALSE(kept.empty()) << "the driver offers no program binaries";
    std::vector<uintmax_t> sizes;
    for (const fs::path& file : kept) sizes.push_back(fs::file_size(file));
    // Marked, so that a file written again shows.
    for (const fs::path& file : kept) fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::vector<fs::file_time_type> times;
    for (const fs::path& file : kept) times.push_back(fs::last_write_time(file));

    EXPECT_EQ(Draw(), compiled);  // from the kept binaries, which stay as they were
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(fs::last_write_time(kept[i]), times[i]) << kept[i];

    // Damaged files: one cut short, the others with their bytes after the header turned over.
    for (size_t i = 0; i < kept.size(); ++i) {
        std::string bytes = eng::files::ReadAll(kept[i].string()).value_or("");
        if (i == 0) bytes.resize(6);
        else
            for (size_t k = 8; k < bytes.size(); ++k) bytes[k] = static_cast<char>(~bytes[k]);
        ASSERT_TRUE(eng::files::WriteAll(kept[i].string(), bytes));
    }
    EXPECT_EQ(Draw(), compiled);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(fs::file_size(kept[i]), sizes[i]) << kept[i];  // written anew

    eng::files::SetCacheFolder("");  // nowhere to keep them: compiled every time
    fs::remove_all(folder_);
    EXPECT_EQ(Draw(), compiled);
    EXPECT_TRUE(Kept().empty());
}

}  // namespace program_cache_test
