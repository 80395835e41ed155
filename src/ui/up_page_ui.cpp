/*
 * Builds a row of icons from a level's steps and shows progress along it. GenerateIcons appends to
 * the list without emptying it, so an icon's index equals its step's number as long as it runs
 * once per bar. StartMechanicsUI and FinishMechanicsUI rely on that index. Awake must have loaded
 * the prefab first. The dialog component only swaps its picture for the shoe type.
 */
#include "ui/up_page_ui.h"

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/widgets.h"

void mechIconPfb::Reflect(eng::TypeBuilder<mechIconPfb>& t) { t.Field("myImage", &mechIconPfb::myImage); }
ENG_REGISTER(mechIconPfb)

void dialogBoxUI::Reflect(eng::TypeBuilder<dialogBoxUI>& t) {
    t.Field("container", &dialogBoxUI::container).Field("dbImage", &dialogBoxUI::dbImage);
}
ENG_REGISTER(dialogBoxUI)

void upPageUI::Reflect(eng::TypeBuilder<upPageUI>& t) {
    t.Field("allIconScale", &upPageUI::allIconScale)
        .Field("selectIconScale", &upPageUI::selectIconScale)
        .Field("container", &upPageUI::container)
        .Field("doneMechSprite", &upPageUI::doneMechSprite)
        .Method("ActivateIcons", &upPageUI::ActivateIcons);
}
ENG_REGISTER(upPageUI)

void upPageUI::Awake() { iconPfb = eng::LoadOrThrow<eng::Prefab>("UI/UIMechIconPfb"); }  // the bar is made of it

eng::GameObject* upPageUI::AddIcon(const gameplayManager::Picture& picture, float scale) {
    // The prefab's root and the container are used unchecked, so both must be there before the
    // first icon.
    eng::GameObject* icon = eng::Instantiate(*iconPfb->Root(), &container->transform());
    if (mechIconPfb* m = icon->GetComponent<mechIconPfb>(); m && m->myImage) m->myImage->picture = picture;
    // Set after parenting, so these values count in the container's space and replace what the
    // prefab stored.
    icon->transform().SetLocalScale(eng::Vec3(scale));
    icon->transform().SetLocalEulerAngles({0, 0, 0});
    icon->transform().SetLocalPosition({0, 0, 0});
    allIcons.push_back(icon);
    return icon;
}

// The first icon starts enlarged, because step 0 is current before StartMechanicsUI is called.
void upPageUI::GenerateIcons(const std::vector<gameplayManager::SneakersMechanics>& sequence) {
    const gameplayManager& catalogue = *gameplayManager::Instance;
    for (size_t i = 0; i < sequence.size(); ++i)
        AddIcon(catalogue.GenerateMechanicsIconSprite(sequence[i]), i == 0 ? 1.3f : 1.0f);
}

void upPageUI::GenerateIcons(const std::vector<gameplayManager::MaleShoeOld>& sequence) {
    const gameplayManager& catalogue = *gameplayManager::Instance;
    for (size_t i = 0; i < sequence.size(); ++i)
        AddIcon(catalogue.GenerateMechanicsIconSprite(sequence[i]), i == 0 ? selectIconScale : allIconScale);
}

void upPageUI::ActivateIcons() {
    eng::SetActiveIfSet(container, true);
}

void upPageUI::StartMechanicsUI(int seqArrNumb) {
    // An index past the end changes nothing; a negative one is not allowed, as it is cast to
    // size_t below.
    if (seqArrNumb >= static_cast<int>(allIcons.size())) return;
    // Shrinks the whole row first, so one icon ends up large whichever was selected before.
    for (const auto& icon : allIcons) icon->transform().SetLocalScale(eng::Vec3(allIconScale));
    allIcons[static_cast<size_t>(seqArrNumb)]->transform().SetLocalScale(eng::Vec3(selectIconScale));
}

void upPageUI::FinishMechanicsUI(int seqArrNumb) {
    // seqArrNumb itself is not marked: 3 marks icons 0, 1 and 2.
    for (int i = 0; i < seqArrNumb && i < static_cast<int>(allIcons.size()); ++i)
        if (eng::Image* root = allIcons[static_cast<size_t>(i)]->GetComponent<eng::Image>()) root->picture = doneMechSprite;
}

void dialogBoxUI::Awake() { iconPfb = eng::LoadPrefab("UI/ShoeIconPfb"); }

void dialogBoxUI::GenerateShoeIcon(gameplayManager::ROType shoeType) {
    if (eng::Image* image = dbImage.Get()) image->picture = gameplayManager::Instance->GenerateShoeIconSprite(shoeType);
}
