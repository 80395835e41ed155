#include "core/my_data.h"

#include "core/player_manager.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

void myDataFunc::Reflect(eng::TypeBuilder<myDataFunc>& t) {
    t.Field("StartIntitialization", &myDataFunc::StartIntitialization)
        .Field("deleteFileOnStart", &myDataFunc::deleteFileOnStart)
        .Field("defaultData", &myDataFunc::defaultData)
        .Field("fileName", &myDataFunc::fileName)
        .Method("ReadFromJson", &myDataFunc::ReadFromJson)
        .Method("WriteToJson", &myDataFunc::WriteToJson);
}
ENG_REGISTER(myDataFunc)

void myDataFunc::Awake() { Instance = this; }

void myDataFunc::Start() {
    filePath = eng::files::Join(eng::files::DataFolder(), fileName);
    if (deleteFileOnStart) eng::files::Delete(filePath);
    if (!eng::files::Exists(filePath)) eng::files::WriteAllAtomic(filePath, defaultData);
    ReadFromJson();
    writeMyData = myData{};
    hasWriteRecord_ = true;
    StartIntitialization.Raise();
}

void myDataFunc::ReadFromJson() {
    dataFromJson = eng::files::ReadAll(filePath).value_or(std::string());
    readMyData = myData{};
    std::string problem;
    if (eng::FromJson(dataFromJson, readMyData, &problem)) return;
    // A torn or hand-edited save must not stop the game: keep it for inspection, start afresh.
    const std::string badPath = filePath + ".bad";
    eng::files::Delete(badPath);
    eng::files::Rename(filePath, badPath);
    eng::Log("SAVE FILE " + problem + ", kept as " + badPath + ", starting from the default");
    eng::files::WriteAllAtomic(filePath, defaultData);
    dataFromJson = defaultData;
    readMyData = myData{};
    eng::FromJson(dataFromJson, readMyData);
}

void myDataFunc::WriteToJsonWithValues(int mainLevel, int money) {
    if (!hasWriteRecord_) return;
    writeMyData.mainLevel = mainLevel;
    writeMyData.money = money;
    dataToJson = eng::ToJson(writeMyData);
    eng::files::WriteAllAtomic(filePath, dataToJson);
}

void myDataFunc::WriteToJson() {
    if (playerManager* p = playerManager::Instance.Get()) WriteToJsonWithValues(p->mainLevel, p->money);
}
