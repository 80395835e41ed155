#pragma once
// Runs the real program (COBBLER_BINARY) headless on the test's own assets and data folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/engine_fixture.h"

namespace program_test {

// 'text' for the shell, whatever it holds.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class ProgramTest : public testing_support::EngineTest {
protected:
    // Runs the program with `args` from the data folder; returns its exit code (-1 when a signal
    // ended it) and everything it printed. `shellPrefix` runs first in the same shell (limits).
    int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
                   const std::string& shellPrefix = "") {
        std::string line;
        for (const std::string& a : args) {
            line += ' ';
            line += ShellQuoted(a);
        }
        return RunShell(line, output, shellPrefix);
    }
    // The same, headless on the test's assets and data folders.
    int RunCobbler(const std::vector<std::string>& args, std::string* output = nullptr,
                   const std::string& shellPrefix = "") {
        std::vector<std::string> all = {"--headless", "--assets", AssetPath(""), "--data-dir", DataPath("")};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, output, shellPrefix);
    }
    // With the arguments as the shell reads them ("--tour ''" gives an empty one).
    int RunCobbler(const std::string& args, std::string* output = nullptr) {
        return RunShell(" --headless --assets " + ShellQuoted(AssetPath("")) + " --data-dir " + ShellQuoted(DataPath("")) +
                            " " + args,
                        output, "");
    }

private:
    int RunShell(const std::string& arguments, std::string* output, const std::string& shellPrefix) {
        const std::string command =
            "cd " + ShellQuoted(DataPath("")) + " && " + shellPrefix + "exec " + COBBLER_BINARY + arguments;
        FILE* pipe = popen(("(" + command + ") 2>&1 </dev/null").c_str(), "r");
        std::string text;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        const int status = pclose(pipe);
        if (output) *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

protected:
    // The game's own content, to change one thing in.
    void UseShippedAssets() {
        std::filesystem::copy(COBBLER_SOURCE_ASSETS, AssetPath(""),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    eng::Json ReadAssetJson(const std::string& relative) const {
        return eng::Json::parse(eng::files::ReadAll(AssetPath(relative)).value_or("null"));
    }
    void EditAssetJson(const std::string& relative, const std::function<void(eng::Json&)>& edit) {
        eng::Json doc = ReadAssetJson(relative);
        edit(doc);
        WriteAsset(relative, doc.dump(1));
    }
    // Calls `edit` on the first component of `type` in a scene or template file.
    void EditComponent(const std::string& relative, const std::string& type, const std::function<void(eng::Json&)>& edit) {
        EditAssetJson(relative, [&](eng::Json& doc) {
            std::function<eng::Json*(eng::Json&)> find = [&](eng::Json& object) -> eng::Json* {
                if (object.contains("components"))
                    for (eng::Json& c : object["components"])
                        if (c.value("type", "") == type) return &c;
                if (object.contains("children"))
                    for (eng::Json& child : object["children"])
                        if (eng::Json* c = find(child)) return c;
                return nullptr;
            };
            eng::Json* found = nullptr;
            if (doc.contains("root")) found = find(doc["root"]);
            else
                for (eng::Json& object : doc["objects"])
                    if ((found = find(object))) break;
            ASSERT_TRUE(found) << "no " << type << " in " << relative;
            edit(*found);
        });
    }
};

}  // namespace program_test
