/*
 * Keeps the level index and the money in a JSON save file. Start settles the path, creates the
 * file from the default text when nothing is there, reads it into readMyData and then raises the
 * start-up callbacks; later saves travel the other way, through writeMyData and dataToJson. An
 * unusable file is either moved aside and replaced or, if it cannot be read or moved, left alone
 * with savesOff_ set. Save text goes out through WriteSave, which refuses for the rest of the run
 * once savesOff_ holds a reason.
 */
#include "core/my_data.h"

#include <filesystem>

#include "core/player_manager.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace {
// Two numbers fit in a few bytes; anything much larger is not a save.
constexpr size_t kMaxSaveBytes = 64 * 1024;

// Runs both when the component is loaded and again in Start, because the name can change in
// between.
void CheckFileName(const std::string& fileName, eng::LoadContext& ctx) {
    if (eng::files::IsPlainFileName(fileName)) return;
    eng::FieldScope scope(ctx, "fileName");
    ctx.Fail("\"" + fileName + "\" is not a plain file name inside the data folder");
}

// Parses the default text into a throwaway record. A member that does not fit fails the load just
// as broken JSON does, because ReadFromJson later falls back on this text without looking at the
// result of the parse.
void CheckDefaultData(const std::string& defaultData, eng::LoadContext& ctx) {
    myData record;
    std::string problem;
    std::vector<std::string> refused;
    if (eng::FromJson(defaultData, record, &problem, &refused) && refused.empty()) return;
    eng::FieldScope scope(ctx, "defaultData");
    ctx.Fail("is not a save: " + (problem.empty() ? refused.front() : problem));
}

std::string JoinedProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
    return text;
}
}  // namespace

void myDataFunc::Reflect(eng::TypeBuilder<myDataFunc>& t) {
    t.Field("StartIntitialization", &myDataFunc::StartIntitialization)
        .Field("deleteFileOnStart", &myDataFunc::deleteFileOnStart)
        .Field("defaultData", &myDataFunc::defaultData)
        .Field("fileName", &myDataFunc::fileName)
        .Check([](const myDataFunc& data, eng::LoadContext& ctx) {
            CheckFileName(data.fileName, ctx);
            CheckDefaultData(data.defaultData, ctx);
        })
        .Method("ReadFromJson", &myDataFunc::ReadFromJson)
        .Method("WriteToJson", &myDataFunc::WriteToJson);
}
ENG_REGISTER(myDataFunc)

void myDataFunc::Awake() { Instance = this; }

void myDataFunc::Start() {
    {
        // The name may have been changed after loading: it must still name a file in the folder.
        eng::LoadContext ctx(gameObject().Name() + "(myDataFunc)");
        CheckFileName(fileName, ctx);
    }
    filePath = eng::files::Join(eng::files::DataFolder(), fileName);
    eng::files::RemoveStaleTemporaries(filePath);
    // Deleting comes before the existence test below, so a deleted save is created afresh from
    // defaultData in the same start.
    if (deleteFileOnStart && !eng::files::Delete(filePath)) eng::LogWarning("SAVE FILE " + filePath + " could not be deleted");
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and is not replaced by the default here.
    if (!std::filesystem::exists(std::filesystem::symlink_status(filePath, ec))) WriteSave(defaultData);
    ReadFromJson();
    // The write record is made ready before the callbacks are raised, so a handler may already
    // save. The read comes earlier still, so a handler that copies readMyData, as
    // playerManager::SetValues does, finds it filled.
    writeMyData = myData{};
    hasWriteRecord_ = true;
    StartIntitialization.Raise();
}

// Sorts the file into cases: nothing there, there but unreadable, parsed, or broken. In each of
// them readMyData and dataFromJson are filled, from the file or from defaultData, so the game can
// go on.
void myDataFunc::ReadFromJson() {
    readMyData = myData{};
    std::string error;
    const std::optional<std::string> text = eng::files::ReadAll(filePath, kMaxSaveBytes, &error);
    std::error_code ec;
    const bool present = std::filesystem::exists(std::filesystem::symlink_status(filePath, ec));
    if (!text && !present) {
        // No save and none could be written (the failure is logged): play from the default.
        dataFromJson = defaultData;
        eng::FromJson(dataFromJson, readMyData);
        return;
    }
    // Size separates a file that is no save from one that merely cannot be read: a regular file of
    // 70,000 bytes is over the limit of 65,536 and goes on to be set aside as broken. The
    // regular-file test comes first, so a folder is never measured and is left alone instead.
    const bool tooLarge = std::filesystem::is_regular_file(filePath, ec) && std::filesystem::file_size(filePath, ec) > kMaxSaveBytes;
    if (!text && !tooLarge) {
        // There but unreadable (permissions, a folder): it may be a good save, so it is left alone.
        savesOff_ = "the save could not be read at start (" + error + ")";
        eng::LogWarning("SAVE FILE " + filePath + ": " + savesOff_ + "; playing from the default without saving");
        dataFromJson = defaultData;
        eng::FromJson(dataFromJson, readMyData);
        return;
    }
    std::vector<std::string> refused;
    // An oversized file has no text and skips the parse; `error` then still carries the reason
    // from ReadAll for the log line in SetAside.
    if (text && eng::FromJson(*text, readMyData, &error, &refused)) {
        dataFromJson = *text;
        if (refused.empty()) return;
        // Members that do not fit read as missing; what the file held is kept for inspection.
        SetAside(JoinedProblems(refused), eng::ToJson(readMyData));
        return;
    }
    // Torn, hand-edited or not a save at all: it must not stop the game.
    readMyData = myData{};
    dataFromJson = defaultData;
    eng::FromJson(dataFromJson, readMyData);
    SetAside(error, defaultData);
}

// The rename must succeed before anything is written, since the replacement goes to the same path
// and would overwrite the only copy. Setting savesOff_ on failure also blocks the later saves of
// this run, not just this one.
void myDataFunc::SetAside(const std::string& problem, const std::string& replacement) {
    const std::string badPath = filePath + ".bad";
    std::string why;
    if (!eng::files::Rename(filePath, badPath, &why)) {
        savesOff_ = "the broken save could not be kept as " + badPath;
        eng::LogWarning("SAVE FILE " + filePath + ": " + problem + "; it cannot be kept as " + badPath + " (" + why +
                        "), so it is left as it is and this run saves nothing");
        return;
    }
    eng::Log("SAVE FILE " + filePath + ": " + problem + "; kept as " + badPath + ", starting from " + replacement);
    WriteSave(replacement);
}

bool myDataFunc::WriteSave(const std::string& text) {
    // A standing reason in savesOff_ doubles as the message: it skips the write and is logged as
    // the cause. Such a refused save counts as failed too.
    std::string why = savesOff_;
    if (why.empty() && eng::files::WriteAllAtomic(filePath, text, &why)) return true;
    ++failedSaves_;
    eng::LogWarning("SAVE FAILED " + filePath + ": " + why + "; playing on");
    return false;
}

// Does nothing until Start has prepared the record. Only writeMyData changes, so readMyData keeps
// what was read at start, and dataToJson holds the latest text even if writing it failed.
void myDataFunc::WriteToJsonWithValues(int mainLevel, int money) {
    if (!hasWriteRecord_) return;
    writeMyData.mainLevel = mainLevel;
    writeMyData.money = money;
    dataToJson = eng::ToJson(writeMyData);
    WriteSave(dataToJson);
}

void myDataFunc::WriteToJson() {
    if (playerManager* p = playerManager::Instance.Get()) WriteToJsonWithValues(p->mainLevel, p->money);
}
