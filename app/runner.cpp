/*
 * Plays one whole session as the options describe and turns the result into an exit code.
 * Process-wide settings come first, then the helpers the options ask for, then the scene, which
 * loads while the display opens. Each pass of the loop takes input, runs one engine frame, records
 * and dumps what is due, and hands the frame to the presenter. Load errors and empty references
 * end the loop but not the function, so the final reports are still written before the engine
 * shuts down.
 */
#include "runner.h"

#include <fstream>
#include <iostream>

#include "platform/core/assets.h"
#include "platform/core/cpu_clock.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/display.h"
#include "core/my_data.h"
#include "platform/services/haptics.h"
#include "platform/services/social.h"
#include "autoplay.h"
#include "core/level_data.h"
#include "core/level_manager.h"
#include "devaids/developer_mode.h"
#include "frame_gate.h"
#include "frame_stats.h"
#include "presenter.h"
#include "script_input.h"
#include "timed_files.h"
#include "tour.h"

namespace app {

namespace {
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 2;
constexpr int kExitLostDay = 1;  // the autoplay did not win every day

// Serves both the dumps due during play and the final one. It reads the live scene, so it has to
// run before the engine shuts down.
bool WriteDump(const std::string& file) {
    eng::Engine& engine = eng::Engine::Get();
    eng::Json doc = eng::Json::object();
    doc["scene"] = engine.ActiveSceneName();
    doc["frame"] = engine.FrameCount();
    doc["time"] = engine.Time();
    doc["objects"] = engine.GetScene().Dump();
    if (eng::files::WriteAll(file, doc.dump(1))) return true;
    eng::LogError("cannot write " + file);
    return false;
}

// The screen size goes into the log because events are stored in pixels: a replay on another size
// would press other places.
bool WriteRecording(const std::string& file, const ScriptRecorder& recorder, int64_t frames) {
    std::string error;
    if (!eng::files::WriteAllAtomic(file, recorder.Text(), &error)) {
        eng::LogError("cannot write the recording " + file + ": " + error);
        return false;
    }
    const int width = eng::screen::Width(), height = eng::screen::Height();
    eng::Log("record: " + std::to_string(recorder.EventCount()) + " pointer events in " + std::to_string(frames) +
             " frames to " + file + " (screen " + std::to_string(width) + "x" + std::to_string(height) + ")");
    return true;
}
}  // namespace

int Run(const Options& options) {
    // Set up before anything else can log. A failure here goes to the error stream, since the log
    // is the very thing that could not be opened.
    if (!options.logFile.empty() && !eng::SetLogFile(options.logFile)) {
        std::cerr << "error: cannot write the log file " << options.logFile << "\n";
        return kExitBadInput;
    }
    // Both roots are set before the first asset or save is touched, and the data folder is created
    // only after its path is final.
    if (!options.assetsDir.empty()) eng::assets::SetRoot(options.assetsDir);
    if (!options.dataDir.empty()) eng::files::SetDataFolder(options.dataDir);
    if (!eng::files::EnsureFolder(eng::files::DataFolder())) {
        eng::LogError("cannot create the data folder " + eng::files::DataFolder());
        return kExitBadInput;
    }

    eng::Engine& engine = eng::Engine::Get();
    // Seeded before the scene loads, so that random numbers drawn during loading repeat as well.
    engine.Rng().Seed(options.seed);
    eng::haptics::SetBackendByName(options.haptics);
    devaids::SetEnabled(options.dev);
    eng::social::SetAppName(kGameName);
    if (options.sdkOverlay) eng::social::ScheduleOverlay(options.sdkOverlay->first, options.sdkOverlay->second);

    // Checked before play, so that a bad path fails at once instead of after a long run.
    if (!options.tourDir.empty() && !eng::files::EnsureFolder(options.tourDir)) {
        eng::LogError("cannot create the tour folder " + options.tourDir);
        return kExitBadInput;
    }

    // These live outside the try block because the code after the handlers still uses them. The
    // autoplay holds a plain pointer to the tour, so it is declared later and destroyed first.
    std::unique_ptr<ScriptInput> script;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<Tour> tour;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<FrameGate> gate;
    // Its destructor warns about dumps whose second was never reached, so those warnings come as
    // Run returns.
    TimedFiles dumps(options.dumps);
    FrameStats stats;
    ScriptRecorder recorder;
    std::string error;
    int exitCode = kExitOk;
    try {
        if (!options.level.empty())
            levelManager::PlayOnly(std::static_pointer_cast<levelSO>(
                eng::assets::LoadOrThrow(levelSO::StaticType(), options.level)));
        if (!options.script.empty()) {
            // The engine is given a plain pointer while this function keeps ownership, so the
            // source must be removed from the engine before it is destroyed.
            script = std::make_unique<ScriptInput>(ScriptInput::FromFile(options.script));
            engine.AddInputSource(script.get());
        }
        if (!options.tourDir.empty())
            tour = std::make_unique<Tour>(options.tourDir, [&presenter](FramePixels& frame) {
                return presenter->ReadFrame(frame.pixels, frame.width, frame.height);
            });
        if (options.autoplay) {
            autoplay = std::make_unique<Autoplay>(options.days, tour.get());
            engine.AddInputSource(autoplay.get());
        }
        // The window opens (mostly the driver's start) while the scene loads.
        std::unique_ptr<eng::DisplayOpening> opening = StartOpeningDisplay(options);
        engine.LoadSceneNow(options.scene);
        presenter = CreatePresenter(options, std::move(opening), error);
        if (!presenter) {
            eng::LogError(error);
            return kExitBadInput;
        }
        if (!options.frameGate.empty() && !(gate = FrameGate::Open(options.frameGate, error))) {
            eng::LogError(error);
            return kExitBadInput;
        }

        // A recording is replayed frame by frame at a fixed step, so the window keeps to one too.
        const bool fixedStep = options.headless || options.dtGiven || !options.record.empty() || gate;
        // An autoplay ends by itself through Done, so it needs no frame limit.
        if (options.headless && options.frames < 0 && !options.autoplay)
            eng::LogWarning("headless without --frames runs until interrupted");
        // A negative count means no limit, while 0 runs no frame at all.
        for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (autoplay && autoplay->Done()) break;
            // The gate's driver sends the frame's input, then lets the events be taken, then waits
            // until they have been before it sends the next frame's.
            if (gate && !gate->Wait()) break;
            if (!presenter->PollEvents(engine.GetInput())) break;
            if (gate && !gate->Wait()) break;
            // A fixed step makes game time depend on the frame number alone; otherwise the step is
            // the time the last frame really took.
            const float dt = fixedStep ? static_cast<float>(options.dt) : presenter->FrameTime();
            // Asked before the frame runs, so the cost is filed under the state the frame began
            // in.
            const std::string kind = options.stats ? CurrentFrameKind() : std::string();
            // Processor time, not a steady clock: on a busy machine the thread's preemptions are no
            // frame's work.
            const double frameStart = eng::ThreadCpuSeconds();
            engine.RunFrame(dt);
            // With 0.012 s of processor time, 0.004 s of it in the driver, the sample is 8 ms.
            if (options.stats) stats.Add(kind, (eng::ThreadCpuSeconds() - frameStart - presenter->DriverSeconds()) * 1000.0);
            // The engine's count has already moved past the frame just run, so one is taken off to
            // get that frame's own number.
            if (!options.record.empty()) recorder.Record(engine.FrameCount() - 1, engine.GetInput().FrameEvents());
            // The result is kept rather than acted on at once, so EndFrame still runs and takes
            // its screenshots in a frame whose dump failed.
            const bool dumped = dumps.WriteDue(engine.Time(), WriteDump);
            if (!presenter->EndFrame(engine.Time()) || !dumped) {
                exitCode = kExitBadInput;
                break;
            }
            // With a gate, its driver sets the pace, and a step measured in real time has already
            // passed.
            if (fixedStep && !gate) presenter->KeepPace(dt);
        }
    } catch (const eng::LoadError& e) {
        eng::LogError(e.what());
        exitCode = kExitBadInput;
    } catch (const eng::EmptyReference& e) {
        // A reference that content left empty, met while playing.
        eng::LogError(e.what());
        exitCode = kExitBadInput;
    }

    // Reached after a caught error too, so a failed run still leaves its state and its recording
    // behind.
    if (!options.dumpState.empty() && !WriteDump(options.dumpState)) exitCode = kExitBadInput;
    if (!options.record.empty() && !WriteRecording(options.record, recorder, engine.FrameCount())) exitCode = kExitBadInput;
    if (tour && !tour->Finish()) exitCode = kExitBadInput;
    if (script) engine.RemoveInputSource(script.get());
    if (autoplay) {
        engine.RemoveInputSource(autoplay.get());
        // A lost day replaces only a clean result: bad input found earlier keeps its code 2.
        if (exitCode == kExitOk && !autoplay->Succeeded()) exitCode = kExitLostDay;
        // Failed saves share code 1 with a lost day, even when every day was won.
        if (exitCode == kExitOk && myDataFunc::FailedSaves() > 0) {
            eng::LogError("autoplay: " + std::to_string(myDataFunc::FailedSaves()) + " saves failed");
            exitCode = kExitLostDay;
        }
    }
    if (options.stats)
        for (const std::string& line : stats.Report(PeakMemoryKilobytes())) eng::Log(line);
    levelManager::PlayOnly(nullptr);
    engine.Shutdown();
    presenter.reset();  // after the scene: the renderer goes with its context
    return exitCode;
}

}  // namespace app
