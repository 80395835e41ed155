#pragma once
// The step icon bar over the level's sequence, and the order dialog with the shoe's picture.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "repair/gameplay_manager.h"

namespace eng {
class Image;
}

// The component on the icon template's root. The root's own image is where the done mark goes.
class mechIconPfb : public eng::Component {
    ENG_TYPE(mechIconPfb, eng::Component)
public:
    eng::Handle<eng::Image> myImage;  // shows the step's picture
    static void Reflect(eng::TypeBuilder<mechIconPfb>& t);
};

class upPageUI : public eng::Component {
    ENG_TYPE(upPageUI, eng::Component)
public:
    float allIconScale = 1;
    float selectIconScale = 1.3f;
    eng::Handle<eng::GameObject> container;

private:
    std::shared_ptr<eng::Prefab> iconPfb;
    std::vector<eng::Handle<eng::GameObject>> allIcons;

public:
    gameplayManager::Picture doneMechSprite;

    void Awake() override;

    void GenerateIcons(const std::vector<gameplayManager::SneakersMechanics>& sequence);
    void GenerateIcons(const std::vector<gameplayManager::MaleShoeOld>& sequence);
    void ActivateIcons();
    void StartMechanicsUI(int seqArrNumb);
    void FinishMechanicsUI(int seqArrNumb);

    const std::vector<eng::Handle<eng::GameObject>>& Icons() const { return allIcons; }

    static void Reflect(eng::TypeBuilder<upPageUI>& t);

private:
    eng::GameObject* AddIcon(const gameplayManager::Picture& picture, float scale);
};

class dialogBoxUI : public eng::Component {
    ENG_TYPE(dialogBoxUI, eng::Component)
public:
    eng::Handle<eng::GameObject> container;

private:
    std::shared_ptr<eng::Prefab> iconPfb;

public:
    eng::Handle<eng::Image> dbImage;  // the shoe picture

    void Awake() override;
    void GenerateShoeIcon(gameplayManager::ROType shoeType);

    static void Reflect(eng::TypeBuilder<dialogBoxUI>& t);
};
