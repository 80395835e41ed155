/*
 * Keeps the list of dirt chunks for the scraping template, free of its type parameters.
 * CollectChunks builds and checks the list at load, PinAll fixes the chunks when work begins,
 * Remove drops each one knocked loose, and ThrowOffAll releases the rest at the end.
 */
#include "steps/sneaker/sole_dirt/sole_dirt_scraping.h"

#include <algorithm>

#include "platform/physics/rigidbody.h"
#include "tools/dirt_chunk.h"

namespace sole_dirt {

// Used only to label load errors, so a missing manager, level or prefab yields a generic phrase
// instead of a failure.
std::string ShoeTemplatePath() {
    const levelManager* levels = levelManager::Instance.Get();
    const levelSO* level = levels ? levels->curentLevel.get() : nullptr;
    return level && level->shoePrefab ? level->shoePrefab->ResourcePath() : std::string("the shoe's template");
}

void FailShoe(const std::string& shoeTemplate, const char* field, const std::string& message) {
    throw eng::LoadError(shoeTemplate, field, message);
}

// One unfit child fails the whole load. The rigid body must sit on the child itself, while the
// collider may be deeper.
std::vector<eng::Handle<eng::GameObject>> CollectChunks(const eng::GameObject* holder, const std::string& shoeTemplate) {
    std::vector<eng::Handle<eng::GameObject>> chunks;
    if (!holder) FailShoe(shoeTemplate, "soleNewObject", "its first child holds the dirt chunks");
    for (const eng::Transform* child : holder->transform().Children()) {
        const eng::GameObject& chunk = child->gameObject();
        if (chunk.Layer() != dirt_chunk::kLayer || !chunk.GetComponent<eng::Rigidbody>() ||
            !chunk.GetComponentInChildren<eng::Collider>())
            FailShoe(shoeTemplate, "soleNewObject",
                     "\"" + holder->Name() + "/" + chunk.Name() +
                         "\" is not a dirt chunk (layer 19 with a rigid body and a collider)");
        chunks.emplace_back(&chunk);
    }
    // Both steps end only through a chunk knocked loose.
    if (chunks.empty()) FailShoe(shoeTemplate, "soleNewObject", "the dirt holder \"" + holder->Name() + "\" has no chunk");
    return chunks;
}

namespace {
// Skips handles whose chunk is gone, so callers may pass a list that was not swept.
template <class Act>
void ForEachBody(const std::vector<eng::Handle<eng::GameObject>>& chunks, Act act) {
    for (const auto& chunk : chunks)
        if (eng::Rigidbody* body = chunk ? chunk->GetComponent<eng::Rigidbody>() : nullptr) act(*body);
}
}  // namespace

void PinAll(const std::vector<eng::Handle<eng::GameObject>>& chunks) { ForEachBody(chunks, dirt_chunk::Pin); }

// The list keeps its entries; the caller clears it.
void ThrowOffAll(const std::vector<eng::Handle<eng::GameObject>>& chunks) { ForEachBody(chunks, dirt_chunk::ThrowOff); }

// From [A, gone, B], removing A leaves [B]. A null or already removed chunk takes out no live
// entry, so a repeated report is not counted twice, but dead handles are still swept.
void Remove(std::vector<eng::Handle<eng::GameObject>>& chunks, const eng::GameObject* chunk) {
    if (auto it = std::find(chunks.begin(), chunks.end(), chunk); chunk && it != chunks.end()) chunks.erase(it);
    std::erase_if(chunks, [](const eng::Handle<eng::GameObject>& c) { return !c; });
}

// Tests the handles, not the size, since a list may hold only dead ones.
bool AnyLeft(const std::vector<eng::Handle<eng::GameObject>>& chunks) {
    return std::any_of(chunks.begin(), chunks.end(), [](const auto& c) { return static_cast<bool>(c); });
}

void ShowHint(tutorUI::tutorType type) {
    const uiManager* ui = uiManager::Instance.Get();
    if (tutorUI* hint = ui ? ui->_tutorUi.Get() : nullptr) hint->ActivateTutor(type);
}

void EnableBox(shpatelTool& spatula) {
    if (auto* box = spatula.gameObject().GetComponent<eng::BoxCollider>(); box && !box->Enabled()) box->SetEnabled(true);
}

}  // namespace sole_dirt
