// Crash consistency: autoplays killed with SIGKILL at random moments, many of them right after a
// save has begun. After every kill the save must be whole, level and money must never go back,
// and no day the program reported as won may be missing. COBBLER_KILLS sets the number of kills
// (`make killtest KILLS=1000` for a long run).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "core/my_data.h"
#include "support/engine_fixture.h"

namespace kill_test {

using Clock = std::chrono::steady_clock;

// One run of the program, its output read line by line as it comes.
class ProgramRun {
public:
    explicit ProgramRun(std::vector<std::string> args) {
        args.insert(args.begin(), COBBLER_BINARY);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(COBBLER_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() {
        if (pid_ > 0) Kill();
        if (fd_ >= 0) ::close(fd_);
    }
    // The next whole line, or nothing when none came before `deadline` (or the program ended).
    std::optional<std::string> NextLine(Clock::time_point deadline) {
        for (;;) {
            if (const size_t end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<size_t>(n));
        }
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Sends `signal`; the wait status once the program has ended, or nothing if it still runs at
    // `deadline` (then it is killed).
    std::optional<int> Interrupt(int signal, Clock::time_point deadline) {
        ::kill(pid_, signal);
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (ended != pid_) return std::nullopt;
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string pending_;
};

ProgramRun Autoplay(const std::string& dataDir, uint64_t seed) {
    return ProgramRun({"--headless", "--autoplay", "--days", "100000", "--assets", COBBLER_SOURCE_ASSETS, "--data-dir", dataDir,
                "--seed", std::to_string(seed)});
}

class KillTest : public testing_support::EngineTest {};

// A headless run that draws has SDL running, which takes an interrupt (Ctrl-C, kill) as a request
// to quit: the run must end, through its normal end.
TEST_F(KillTest, AnInterruptedHeadlessRunThatDrawsEnds) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ProgramRun run({"--headless", "--render", "--size", "90x160", "--assets", COBBLER_SOURCE_ASSETS, "--data-dir",
                 DataPath("interrupted")});
        // Running frames: the social service reports in the first ones.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(60);
        bool running = false;
        while (!running) {
            const std::optional<std::string> line = run.NextLine(until);
            if (!line) break;
            running = line->find("social: initialised") != std::string::npos;
        }
        EXPECT_TRUE(running);
        const std::optional<int> status = run.Interrupt(signal, Clock::now() + std::chrono::seconds(30));
        EXPECT_TRUE(status) << "still running 30 s after the signal";
        if (status) EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal, not through its end";
    }
}

TEST_F(KillTest, TheSaveSurvivesKillsAtAnyMoment) {
    const char* asked = std::getenv("COBBLER_KILLS");
    const int kills = asked && *asked ? std::atoi(asked) : 24;
    std::mt19937_64 random(20261224);
    const std::string folder = DataPath("");
    const std::string save = DataPath("myData.json");
    int corrupt = 0, backwards = 0, lostDays = 0, afterSaveStarted = 0, midWrite = 0, leftoverTemporaries = 0;
    myData last;
    int done = 0;
    for (int k = 0; k < kills; ++k, ++done) {
        ProgramRun run = Autoplay(folder, random());
        int wonDay = 0;
        auto note = [&](const std::string& line) {
            if (line.rfind("DAY ", 0) == 0) wonDay = std::atoi(line.c_str() + 4);
        };
        if (random() % 3 != 0) {
            // Right after a save begins: the line before the write, then a moment of 0 to 2 ms.
            const int saveToWaitFor = 1 + static_cast<int>(random() % 6);
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            for (int saves = 0; saves < saveToWaitFor;) {
                const auto line = run.NextLine(deadline);
                ASSERT_TRUE(line) << "the autoplay stopped or stalled";
                note(*line);
                if (*line == "SAVE VALUES") ++saves;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2 ? 0 : random() % 2000));
            ++afterSaveStarted;
        } else {
            // Anywhere: at start-up, mid-day, between days.
            const auto deadline = Clock::now() + std::chrono::microseconds(random() % 150000);
            while (auto line = run.NextLine(deadline)) note(*line);
        }
        run.Kill();

        myData now;
        std::vector<std::string> refused;
        const auto text = eng::files::ReadAll(save);
        const bool whole = text && eng::FromJson(*text, now, nullptr, &refused) && refused.empty() &&
                           !eng::files::Exists(DataPath("myData.json.bad"));
        if (!whole) {
            ++corrupt;
            ADD_FAILURE() << "kill " << k << ": the save is not whole: " << text.value_or("(none)");
            break;
        }
        if (now.mainLevel < last.mainLevel || now.money < last.money) {
            ++backwards;
            ADD_FAILURE() << "kill " << k << ": went back from " << eng::ToJson(last) << " to " << *text;
        }
        if (now.mainLevel < wonDay) {
            ++lostDays;
            ADD_FAILURE() << "kill " << k << ": day " << wonDay << " was reported won, the save holds " << *text;
        }
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("myData.json.tmp.")) ++temporaries;
        if (temporaries == 1) ++midWrite;              // the kill came between creating and renaming it
        if (temporaries > 1) ++leftoverTemporaries;  // the one a kill interrupted is removed at the next start
        last = now;
    }
    std::printf("kill test: %d kills (%d right after a save began, %d in the middle of a write), %d corrupt saves, "
                "%d went back, %d lost days, %d times temporaries piled up; reached day %d with %d money\n",
                done, afterSaveStarted, midWrite, corrupt, backwards, lostDays, leftoverTemporaries, last.mainLevel,
                last.money);
    EXPECT_EQ(leftoverTemporaries, 0);
    EXPECT_GT(last.mainLevel, 0) << "no day was ever saved: the kills came too early to test anything";
}

}  // namespace kill_test
