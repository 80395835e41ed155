#pragma once
// Assets: files under assets/Resources/ named by resource path (the file's path without its
// extension), scenes under assets/Scenes/. Loaded assets are shared and cached.
//
// JSON resources carry their kind in "type": "Prefab" (an object template), a data asset's
// class name (levels, presets...), or an engine kind ("Material", "AnimationClip"...).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace eng {

class Asset : public Object {
public:
    using Super = void;
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }
    const std::string& ResourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

private:
    std::string resourcePath_;
};

// An editor-authored record of reflected fields (levels, presets, progressions).
class DataAsset : public Asset {
    ENG_TYPE(DataAsset, Asset)
};

// An object template: a tree of objects outside the scene, copied by Instantiate.
class Prefab : public Asset {
    ENG_TYPE(Prefab, Asset)
public:
    Prefab() = default;
    Prefab(const Prefab&) = delete;
    GameObject* Root() const { return tree_.roots.empty() ? nullptr : tree_.roots.front(); }
    void SetTree(DetachedTree tree) { tree_ = std::move(tree); }

private:
    DetachedTree tree_;
};

namespace assets {

// The folder that holds Resources/ and Scenes/.
void SetRoot(std::string folder);
const std::string& Root();
// Throws a LoadError for a name that is not a safe resource path.
std::string ScenePath(const std::string& sceneName);

// A resource path is relative, without "..", backslashes or a drive; anything else is refused.
bool IsSafeResourcePath(std::string_view path);
// The file for a resource path with the given extension ("json", "png"...).
std::string ResourceFile(std::string_view path, std::string_view extension);

// Content files larger than this are refused before they are read whole.
constexpr size_t kMaxContentFileBytes = size_t(64) << 20;

// Reads and parses a JSON file; a missing file, a syntax error, nesting past kMaxJsonDepth or a
// file past `maxBytes` is a LoadError naming the file.
Json ReadJsonFile(const std::string& file, LoadContext& ctx, size_t maxBytes = kMaxContentFileBytes);

// How one kind of asset is made from its file.
using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& file, const std::string& resourcePath,
                                                         const TypeInfo& requested, LoadContext& ctx)>;
void RegisterLoader(const TypeInfo& kind, std::string extension, AssetLoader loader);
// The common case: a JSON file whose "type" names `kind`; `make` builds the asset from the document.
using JsonAssetMaker = std::function<std::shared_ptr<Asset>(const Json& doc, LoadContext& ctx)>;
// A kind whose files are mostly numbers may read the text itself, quicker than through a JSON
// document. It gives null to leave the file to `make` (anything it does not expect: the file then
// loads, or fails, exactly as through `make`).
using JsonTextReader = std::function<std::shared_ptr<Asset>(std::string_view text, LoadContext& ctx)>;
void RegisterJsonLoader(const TypeInfo& kind, JsonAssetMaker make, JsonTextReader quickReader = nullptr);

// No file for the resource path: the one load failure that a caller may meet with a fallback.
class MissingAsset : public LoadError {
public:
    using LoadError::LoadError;
};

// Loads (or finds in the cache) the asset of kind `type` at `path`; throws LoadError (MissingAsset
// when there is no such file).
std::shared_ptr<Asset> LoadOrThrow(const TypeInfo& type, std::string_view path);
// The same, but a missing file gives null with a warning. A file that is there but broken still
// throws: content mistakes stop the game with the file and the field, they are not skipped.
std::shared_ptr<Asset> Load(const TypeInfo& type, std::string_view path);
// Every asset of kind `type` under `folder` (and its subfolders), sorted by file name. A file of
// the folder that is not valid JSON, or is of the kind and broken, throws LoadError.
std::vector<std::shared_ptr<Asset>> LoadAll(const TypeInfo& type, std::string_view folder);
// Forgets cached assets (tests).
void ClearCache();
// Forgets the cached asset at one resource path (fuzzing loads a changing file under one name).
void Forget(std::string_view path);

}  // namespace assets

template <class T>
std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(assets::Load(T::StaticType(), path));
}
template <class T>
std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : assets::LoadAll(T::StaticType(), folder)) out.push_back(std::static_pointer_cast<T>(a));
    return out;
}
template <class T>
std::shared_ptr<T> LoadOrThrow(std::string_view path) {
    return std::static_pointer_cast<T>(assets::LoadOrThrow(T::StaticType(), path));
}
inline std::shared_ptr<Prefab> LoadPrefab(std::string_view path) { return Load<Prefab>(path); }

// Asset references in authored files are resource paths.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static Json Save(const std::shared_ptr<T>& a) {
        if (!a) return nullptr;
        return a->ResourcePath();
    }
    static void Load(std::shared_ptr<T>& a, const Json& j, LoadContext& ctx) {
        a.reset();
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected a resource path");
        try {
            a = std::static_pointer_cast<T>(assets::LoadOrThrow(T::StaticType(), j.get<std::string>()));
        } catch (const LoadError& e) {
            if (e.File() == ctx.File()) throw;
            ctx.Fail(e.what());
        }
    }
};

}  // namespace eng
