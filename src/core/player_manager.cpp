/*
 * Carries progress between the save and the running game. SetValues copies what myDataFunc has
 * read and then raises the start-up lists; SaveValues hands the current values back for writing.
 */
#include "core/player_manager.h"

#include "core/my_data.h"
#include "platform/core/log.h"

void playerManager::Reflect(eng::TypeBuilder<playerManager>& t) {
    t.Field("mainLevel", &playerManager::mainLevel)
        .Field("money", &playerManager::money)
        .Field("StartIntits", &playerManager::StartIntits)
        .Method("SetValues", &playerManager::SetValues)
        .Method("IncreaseMainLevel", &playerManager::IncreaseMainLevel)
        .Method("SaveValues", &playerManager::SaveValues);
}
ENG_REGISTER(playerManager)

void playerManager::SetValues() {
    // myDataFunc must exist and have read its save by now, as Instance is used directly.
    const myData& saved = myDataFunc::Instance->readMyData;
    mainLevel = saved.mainLevel;
    money = saved.money;
    // Raised in list order, after both values are set, so handlers see the loaded progress.
    for (const eng::WiredCallbacks& list : StartIntits) list.Raise();
}

void playerManager::SaveValues() {
    eng::Log("SAVE VALUES");
    if (myDataFunc* data = myDataFunc::Instance.Get()) data->WriteToJsonWithValues(mainLevel, money);
}
