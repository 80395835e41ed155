#pragma once
// The player's whole progress and the save file that holds it.
#include <string>

#include "platform/core/object.h"

// The save record: exactly these two members, in this order, go to the file.
struct myData {
    ENG_RECORD(myData)
public:
    int mainLevel = 0;  // zero-based index of the level to play next
    int money = 0;
    static void Reflect(eng::TypeBuilder<myData>& t) {
        t.Field("mainLevel", &myData::mainLevel).Field("money", &myData::money);
    }
};

// Owns "myData.json": finds or creates it on the first frame, reads it, then starts the game
// through StartIntitialization.
class myDataFunc : public eng::Component {
    ENG_TYPE(myDataFunc, eng::Component)
public:
    eng::WiredCallbacks StartIntitialization;
    static inline eng::Handle<myDataFunc> Instance;
    bool deleteFileOnStart = false;
    std::string dataToJson;
    std::string dataFromJson;
    std::string defaultData = R"({"mainLevel":0,"money":0})";
    myData readMyData;
    myData writeMyData;
    std::string fileName = "myData.json";
    std::string filePath;

    void Awake() override;
    void Start() override;

    void ReadFromJson();
    void WriteToJsonWithValues(int mainLevel, int money);
    void WriteToJson();

    // Saves that failed since the program started; each was logged with its reason. The game
    // plays on after one, but an autoplay that had one does not count as a success.
    static int FailedSaves() { return failedSaves_; }

    static void Reflect(eng::TypeBuilder<myDataFunc>& t);

private:
    // Writes the save (atomically); a failure is logged with its reason and counted.
    bool WriteSave(const std::string& text);
    // Moves an unusable save beside as "<file>.bad", then writes `replacement` in its place. When
    // it cannot be moved, it stays untouched and this run saves nothing, so it is never lost.
    void SetAside(const std::string& problem, const std::string& replacement);

    bool hasWriteRecord_ = false;  // writeMyData exists only after the first frame
    std::string savesOff_;         // why this run must not write the save, when it must not
    static inline int failedSaves_ = 0;
};
