#pragma once
// The shared vocabulary of steps, tools and kinds, the tool factory and the icon lookup.
#include <memory>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/object.h"

namespace eng {
class Texture;
}

class gameplayManager : public eng::Component {
    ENG_TYPE(gameplayManager, eng::Component)
public:
    enum class CharacterType : int32_t { male = 0, female = 1 };
    enum class ROType : int32_t { sneakers = 0, maleShoesOld = 1, femaleShoes = 2 };
    // wait and finish are not steps; step value v lives at myAllMechanics[v - 2].
    enum class SneakersMechanics : int32_t { wait = 0, finish = 1, soleDirtCleaning = 2, clean = 3, sideSoleClean = 4 };
    enum class MaleShoeOld : int32_t {
        wait = 0, finish = 1, nailsOut = 2, nailsIn = 3, painting = 4, polishing = 5, soleOut = 6,
        soleGlue = 7, soleCreate = 8, soleDrop = 9, heelTurning = 10, soleDirtCleaning = 11
    };
    enum class GameTools : int32_t {
        hammerOut = 0, hammerIn = 1, paint_Gus = 2, polishTool = 3, glueTool = 4, shpatelTool = 5,
        glueTool2 = 6, foamTool = 7, cleanerTool = 8, trashTool = 9
    };
    using Picture = std::shared_ptr<eng::Texture>;

    struct ShoeIconLinks {
        ENG_RECORD(ShoeIconLinks)
    public:
        ROType shoeType = ROType::sneakers;
        Picture icon;
        static void Reflect(eng::TypeBuilder<ShoeIconLinks>& t);
    };
    struct SneakerShoewIconsLinks {
        ENG_RECORD(SneakerShoewIconsLinks)
    public:
        SneakersMechanics mechanics = SneakersMechanics::wait;
        Picture icon;
        static void Reflect(eng::TypeBuilder<SneakerShoewIconsLinks>& t);
    };
    struct MaleOldShoeNewIconsLinks {
        ENG_RECORD(MaleOldShoeNewIconsLinks)
    public:
        MaleShoeOld mechanics = MaleShoeOld::wait;
        Picture icon;
        static void Reflect(eng::TypeBuilder<MaleOldShoeNewIconsLinks>& t);
    };
    struct GameToolsLinks {
        ENG_RECORD(GameToolsLinks)
    public:
        GameTools tool = GameTools::hammerOut;
        std::shared_ptr<eng::Prefab> prefab;
        static void Reflect(eng::TypeBuilder<GameToolsLinks>& t);
    };

    std::vector<ShoeIconLinks> shoesIcons;
    std::vector<SneakerShoewIconsLinks> SneakersShoeIcon;
    std::vector<MaleOldShoeNewIconsLinks> MaleShoeOldIcon;
    static inline eng::Handle<gameplayManager> Instance;
    std::vector<GameToolsLinks> gameToolsPrefabs;

    void Awake() override { Instance = this; }

    // A clone of the tool's template at this world pose, with no parent; null when the table
    // has no such tool.
    eng::GameObject* GenerateToolObject(GameTools tool, const eng::Vec3& position, const eng::Vec3& euler) const;
    Picture GenerateMechanicsIconSprite(MaleShoeOld mech) const;
    Picture GenerateMechanicsIconSprite(SneakersMechanics mech) const;
    // Null after the warning when the table lacks the kind.
    Picture GenerateShoeIconSprite(ROType type) const;

    static void Reflect(eng::TypeBuilder<gameplayManager>& t);
};

// Editor names of the enumerations.
ENG_ENUM(gameplayManager::CharacterType, {"male", 0}, {"female", 1})
ENG_ENUM(gameplayManager::ROType, {"sneakers", 0}, {"maleShoesOld", 1}, {"femaleShoes", 2})
ENG_ENUM(gameplayManager::SneakersMechanics, {"wait", 0}, {"finish", 1}, {"soleDirtCleaning", 2}, {"clean", 3},
         {"sideSoleClean", 4})
ENG_ENUM(gameplayManager::MaleShoeOld, {"wait", 0}, {"finish", 1}, {"nailsOut", 2}, {"nailsIn", 3}, {"painting", 4},
         {"polishing", 5}, {"soleOut", 6}, {"soleGlue", 7}, {"soleCreate", 8}, {"soleDrop", 9},
         {"heelTurning", 10}, {"soleDirtCleaning", 11})
ENG_ENUM(gameplayManager::GameTools, {"hammerOut", 0}, {"hammerIn", 1}, {"paint_Gus", 2}, {"polishTool", 3}, {"glueTool", 4},
         {"shpatelTool", 5}, {"glueTool2", 6}, {"foamTool", 7}, {"cleanerTool", 8}, {"trashTool", 9})


// Index of a step value in a repair object's myAllMechanics.
template <class Step>
constexpr int MechanicsIndex(Step step) { return static_cast<int>(step) - 2; }
