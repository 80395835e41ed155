#include "core/level_data.h"

void colorPresetSO::Reflect(eng::TypeBuilder<colorPresetSO>& t) {
    t.Field("characterType", &colorPresetSO::characterType).Field("characterColors", &colorPresetSO::characterColors);
}
ENG_REGISTER(colorPresetSO)

void levelSO::Reflect(eng::TypeBuilder<levelSO>& t) {
    t.Field("moneyAward", &levelSO::moneyAward)
        .Field("objectType", &levelSO::objectType)
        .Field("characterType", &levelSO::characterType)
        .Field("randomCharacterColor", &levelSO::randomCharacterColor)
        .Field("loadColorPreset", &levelSO::loadColorPreset)
        .Field("shoePrefab", &levelSO::shoePrefab)
        .Field("sneakerMechanicsSequence", &levelSO::sneakerMechanicsSequence)
        .Field("MSOMechanicsSequence", &levelSO::MSOMechanicsSequence);
}
ENG_REGISTER(levelSO)
ENG_REGISTER(levelProgressionSO)
