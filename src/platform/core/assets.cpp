/*
 * Turns a resource path and a type into a shared asset. LoadOrThrow checks the path, picks a
 * registered loader by type and file extension, and keeps the result in a cache keyed by file and
 * type name; Load and LoadAll are built on it. RegisterLoader and RegisterJsonLoader add kinds,
 * while data assets and prefabs use the JSON loader registered here during static initialization.
 * The loader list, the cache and the set of loads in progress are shared without a lock, so calls
 * must not overlap between threads.
 */
#include "platform/core/assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace eng {

const TypeInfo& Asset::StaticType() { return BuildTypeInfo<Asset, void>("Asset"); }
ENG_REGISTER(DataAsset)
ENG_REGISTER(Prefab)

namespace assets {
namespace fs = std::filesystem;

namespace {
// Kinds are matched by address, so `kind` must point at the one TypeInfo that the type's
// StaticType() returns.
struct LoaderEntry {
    const TypeInfo* kind;
    std::string extension;
    AssetLoader load;
};

// Empty means not chosen yet; Root() then fills it.
std::string gRoot;
// A function-local static is built on first use, so static initializers can register loaders in
// whatever order they run.
std::vector<LoaderEntry>& Loaders() {
    static std::vector<LoaderEntry> loaders;
    return loaders;
}
// Holds strong references: an asset stays loaded, even with no other user, until ClearCache or
// Forget drops it.
std::map<std::string, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::string, std::shared_ptr<Asset>> cache;
    return cache;
}
std::set<std::string>& Loading() {  // guards against a file that refers to itself
    static std::set<std::string> loading;
    return loading;
}

// Every loader of the nearest kind (in the type's ancestry) that has one, in registration order:
// a kind may come from files of several extensions (a texture from .png or from .json).
std::vector<const LoaderEntry*> FindLoaders(const TypeInfo& type) {
    // The climb stops at the first ancestor with a loader, so a kind's own loaders replace those
    // of its base, and a DataAsset subclass without one falls back to the DataAsset entry. The
    // pointers aim into the Loaders() vector, so no loader may be registered while they are held.
    std::vector<const LoaderEntry*> found;
    for (const TypeInfo* t = &type; t && found.empty(); t = t->base)
        for (const LoaderEntry& e : Loaders())
            if (e.kind == t) found.push_back(&e);
    return found;
}

// The loader whose file exists for `path`, else the first one (for the error message).
const LoaderEntry* FindLoader(const TypeInfo& type, std::string_view path) {
    const auto loaders = FindLoaders(type);
    for (const LoaderEntry* e : loaders)
        if (files::Exists(ResourceFile(path, e->extension))) return e;
    return loaders.empty() ? nullptr : loaders.front();
}

// Data assets and templates both come from JSON files whose "type" names their class.
std::shared_ptr<Asset> LoadJsonAsset(const std::string& file, const std::string& path, const TypeInfo& requested,
                                     LoadContext& ctx) {
    const Json doc = ReadJsonFile(file, ctx);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) ctx.Fail("a resource needs a \"type\"");
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsA(Asset::StaticType())) {
        FieldScope scope(ctx, "type");
        ctx.Fail("unknown asset type \"" + typeName + "\"");
    }
    // A type derived from the requested one passes, so a caller may ask for a base kind and get
    // the class the file names.
    if (!type->IsA(requested)) {
        FieldScope scope(ctx, "type");
        ctx.Fail("is a " + typeName + ", not a " + requested.name);
    }
    if (type == &Prefab::StaticType()) {
        // An extra member is an error, so a misspelt name fails the load and is not silently
        // ignored.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "type" && it.key() != "root") {
                FieldScope scope(ctx, it.key());
                ctx.Fail("unknown member of a Prefab");
            }
        if (!doc.contains("root")) ctx.Fail("a Prefab needs a \"root\" object");
        auto prefab = std::make_shared<Prefab>();
        FieldScope scope(ctx, "root");
        // BuildObjects takes a list of objects, so the single root is wrapped in an array.
        prefab->SetTree(BuildObjects(Json::array({doc["root"]}), ctx));
        return prefab;
    }
    if (!type->create) ctx.Fail(typeName + " cannot be made from a file");
    // The shared_ptr owns the object before its fields load, so an exception further down frees
    // it.
    std::shared_ptr<Asset> asset(static_cast<Asset*>(static_cast<Object*>(type->create())));
    asset->SetResourcePath(path);
    Object* instance = asset.get();
    type->LoadFields(instance, doc, ctx, {"type"});
    // The check captures a raw pointer, so RunDeferred has to come before this function gives up
    // `asset`. Deferring it past LoadFields lets it see the fields filled in.
    ctx.DeferCheck([type, instance](LoadContext& c) { type->CheckLoaded(instance, c); });
    ctx.RunDeferred();
    return asset;
}

const bool kJsonLoaders = [] {
    RegisterLoader(DataAsset::StaticType(), "json", LoadJsonAsset);
    RegisterLoader(Prefab::StaticType(), "json", LoadJsonAsset);
    return true;
}();
}  // namespace

void SetRoot(std::string folder) { gRoot = std::move(folder); }
const std::string& Root() {
    // The choice is made once and kept: an unset or empty variable selects the built-in folder,
    // and later changes to the environment have no effect. SetRoot with an empty string makes the
    // next call choose again.
    if (gRoot.empty()) {
        if (const char* env = std::getenv("COBBLER_ASSETS"); env && *env) gRoot = env;
        else gRoot = COBBLER_SOURCE_ASSETS;
    }
    return gRoot;
}

std::string ScenePath(const std::string& sceneName) {
    // A scene name comes from the command line: never let it name a file outside the scenes.
    if (!IsSafeResourcePath(sceneName))
        throw LoadError("scene \"" + sceneName + "\"", "", "a scene name is relative and has no \"..\"");
    return files::Join(files::Join(Root(), "Scenes"), sceneName + ".json");
}

bool IsSafeResourcePath(std::string_view path) {
    // A colon would allow a drive prefix, and a zero byte would cut the name short in file calls
    // that take C strings.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    // Tests whole parts between slashes, so "a..b" passes and "a/../b" does not. The bound is `<=`
    // to catch a trailing slash: for "a/" the second round starts at 2, equal to the size, finds
    // an empty part and refuses the path.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

std::string ResourceFile(std::string_view path, std::string_view extension) {
    return files::Join(files::Join(Root(), "Resources"), std::string(path) + "." + std::string(extension));
}

namespace {
std::string ReadContentFile(const std::string& file, size_t maxBytes) {
    std::string error;
    std::optional<std::string> text = files::ReadAll(file, maxBytes, &error);
    if (!text) throw LoadError(file, "", error);
    // Moved explicitly because `*text` is not itself a local variable, and returning it plainly
    // would copy the whole file's text.
    return std::move(*text);
}

Json ParseContent(const std::string& file, std::string_view text) {
    std::string error;
    std::optional<Json> doc = ParseJson(text, &error);
    if (!doc) throw LoadError(file, "", error);
    return std::move(*doc);
}
}  // namespace

Json ReadJsonFile(const std::string& file, LoadContext&, size_t maxBytes) {
    return ParseContent(file, ReadContentFile(file, maxBytes));
}

void RegisterLoader(const TypeInfo& kind, std::string extension, AssetLoader loader) {
    Loaders().push_back({&kind, std::move(extension), std::move(loader)});
}

void RegisterJsonLoader(const TypeInfo& kind, JsonAssetMaker make, JsonTextReader quickReader) {
    // The lambda keeps `kind` by reference, so the TypeInfo must live as long as the registration.
    RegisterLoader(kind, "json",
                   [&kind, make = std::move(make), quickReader = std::move(quickReader)](
                       const std::string& file, const std::string&, const TypeInfo&, LoadContext& ctx) {
                       // Read once and used by both readers, so falling back to `make` does not
                       // touch the disk again.
                       const std::string text = ReadContentFile(file, kMaxContentFileBytes);
                       if (quickReader)
                           if (std::shared_ptr<Asset> asset = quickReader(text, ctx)) return asset;
                       const Json doc = ParseContent(file, text);
                       // A missing "type" yields a JSON null, which equals no string, so absent
                       // and wrong types fail the same way. The object test comes first because
                       // value() throws on other JSON values.
                       if (!doc.is_object() || doc.value("type", Json()) != kind.name) {
                           FieldScope scope(ctx, "type");
                           std::string expected = "expected \"type\": \"";
                           expected.append(kind.name).push_back('"');
                           ctx.Fail(expected);
                       }
                       return make(doc, ctx);
                   });
}

std::shared_ptr<Asset> LoadOrThrow(const TypeInfo& type, std::string_view path) {
    const std::string where = "resource \"" + std::string(path) + "\"";
    if (!IsSafeResourcePath(path)) throw LoadError(where, "", "a resource path is relative and has no \"..\"");
    const LoaderEntry* loader = FindLoader(type, path);
    if (!loader) throw LoadError(where, "", "no loader for " + type.name);
    const std::string file = ResourceFile(path, loader->extension);
    // For "Items/Box" asked as a Prefab the key is "<root>/Resources/Items/Box.json#Prefab". The
    // type name is part of it, so one file asked for as two kinds gives two entries, each with its
    // own instance.
    const std::string key = file + "#" + type.name;
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    if (!files::Exists(file)) throw MissingAsset(file, "", "no " + type.name + " at resource path \"" + std::string(path) + "\"");
    // An asset enters the cache only once complete, so a cycle shows up here: A loads B, B asks
    // for A, and A's key is still in the set. Without this test the two would recurse until the
    // stack ran out.
    if (Loading().count(key)) throw LoadError(file, "", "refers to itself");
    Loading().insert(key);
    std::shared_ptr<Asset> asset;
    try {
        LoadContext ctx(file);
        asset = loader->load(file, std::string(path), type, ctx);
    } catch (...) {
        // A failed load must give up its key too, or the next attempt would be reported as a
        // self-reference.
        Loading().erase(key);
        throw;
    }
    Loading().erase(key);
    if (!asset) throw LoadError(file, "", "could not be loaded as " + type.name);
    // Set for every loader's result, since saving an asset reference writes this path.
    asset->SetResourcePath(std::string(path));
    Cache()[key] = asset;
    return asset;
}

std::shared_ptr<Asset> Load(const TypeInfo& type, std::string_view path) {
    try {
        return LoadOrThrow(type, path);
    } catch (const MissingAsset& e) {
        LogWarning(e.what());
        return nullptr;
    }
}

std::vector<std::shared_ptr<Asset>> LoadAll(const TypeInfo& type, std::string_view folder) {
    std::vector<std::shared_ptr<Asset>> out;
    // An empty folder is allowed here and means all of Resources.
    if (!folder.empty() && !IsSafeResourcePath(folder)) {
        LogWarning("refused resource folder \"" + std::string(folder) + "\"");
        return out;
    }
    const auto loaders = FindLoaders(type);
    if (loaders.empty()) return out;
    const fs::path resources = fs::path(Root()) / "Resources";
    const fs::path dir = resources / std::string(folder);
    std::error_code ec;
    // A folder that does not exist gives an empty list, not an error.
    if (!fs::is_directory(dir, ec)) return out;
    auto handled = [&](const fs::path& file) {
        for (const LoaderEntry* e : loaders)
            if (file.extension() == "." + e->extension) return true;
        return false;
    };
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file() && handled(it->path())) found.push_back(it->path());
    // Directory order is unspecified, so sorting makes the result repeatable. The file name
    // decides before the folder: "b/1.json" comes before "a/2.json", and the full path only breaks
    // ties.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename() != b.filename() ? a.filename() < b.filename() : a < b;
    });
    for (const fs::path& file : found) {
        // Relative to Resources and not to `folder`, so the path is the one a direct Load would
        // use and both share a cache entry: Levels/World/1.json becomes "Levels/World/1".
        std::string rel = fs::relative(file, resources).replace_extension().generic_string();
        // Only files of the asked kind: peek at the "type" of JSON resources first.
        if (file.extension() == ".json") {
            LoadContext ctx(file.string());
            const Json doc = ReadJsonFile(file.string(), ctx);
            const TypeInfo* t = doc.is_object() && doc.contains("type") && doc["type"].is_string()
                                    ? TypeRegistry::Find(doc["type"].get<std::string>())
                                    : nullptr;
            if (!t || !t->IsA(type)) continue;
        }
        if (auto a = Load(type, rel)) out.push_back(std::move(a));
    }
    return out;
}

// Assets still held elsewhere stay alive; the next load makes a new instance beside them.
void ClearCache() { Cache().clear(); }

void Forget(std::string_view path) {
    // The closing dot keeps "Levels/1" from also matching "Levels/10.json", while still covering
    // every extension and kind cached for the path.
    const std::string prefix = files::Join(files::Join(Root(), "Resources"), std::string(path)) + ".";
    std::erase_if(Cache(), [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

}  // namespace assets
}  // namespace eng
