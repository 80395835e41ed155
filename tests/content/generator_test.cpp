// The content generator owns its files whole: rerunning it changes no committed file.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/core/files.h"

namespace fs = std::filesystem;

TEST(ContentGenerator, RewritesTheCommittedFilesUnchanged) {
    // The shell's own lookup decides, so a machine without python3 reports a skip and not a
    // failure.
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
    const fs::path source = fs::path(COBBLER_SOURCE_ASSETS) / "Resources";
    // The process id keeps parallel runs out of each other's folder; the removal below clears what
    // an earlier run with the same id may have left.
    const fs::path out = fs::temp_directory_path() / ("cobbler_generated_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string script = (fs::path(COBBLER_SOURCE_ASSETS).parent_path() / "scripts" / "make_content.py").string();
    ASSERT_EQ(std::system(("python3 " + script + " --out " + out.string()).c_str()), 0);

    std::vector<std::string> changed;
    int written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++written;
        const fs::path relative = fs::relative(entry.path(), out);
        // The walk goes over what the script wrote, so committed files it does not produce are not
        // compared.
        if (eng::files::ReadAll(entry.path().string()) != eng::files::ReadAll((source / relative).string()))
            changed.push_back(relative.string());
    }
    fs::remove_all(out);
    // Without this, a script that wrote nothing would pass with an empty list of changes.
    EXPECT_GT(written, 0);
    EXPECT_THAT(changed, testing::IsEmpty()) << "edit scripts/make_content.py, rerun it and commit what it writes";
}
