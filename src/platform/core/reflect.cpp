/*
 * Moves data between JSON and C++ records through each type's table of fields. ParseJson turns
 * text into a tree, and LoadFields hands each value to the loader of the field with that key,
 * while the LoadContext keeps the path for errors. Loaders can put off work such as resolving
 * references, so RunDeferred has to come after loading; it runs the queued checks last.
 * FromJsonLenient is the forgiving route, which skips bad fields instead of failing. A registry
 * shared by the whole program finds a type's table by name.
 */
#include "platform/core/reflect.h"

#include <algorithm>
#include <map>

namespace eng {

// The minimum is signed and the maximum unsigned so that the limits of both signed and unsigned
// 64-bit fields fit.
std::string WholeNumberRangeText(long long min, unsigned long long max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

std::string IndexLabel(size_t index) {
    std::string label = "[";
    label += std::to_string(index);
    label += ']';
    return label;
}

void LoadContext::PushIndex(size_t index) { PushField(IndexLabel(index)); }

void LoadContext::RunDeferred() {
    // Deferred work may defer more (a list of references inside a record).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out first because d.fn may append to deferred_, and a reallocation would leave a
        // reference into it dangling.
        Deferred d = std::move(deferred_[i]);
        // Restores the path saved with the work, so an error names the field that queued it.
        path_.push_back(d.path);
        d.fn(*this);
        path_.pop_back();
    }
    deferred_.clear();
    // Checks start only when the deferred list is done, so they see resolved references.
    std::vector<Deferred> checks = std::move(checks_);
    checks_.clear();
    for (Deferred& d : checks) {
        path_.push_back(d.path);
        d.fn(*this);
        path_.pop_back();
    }
}

// A list shorter than count leaves the rest of out untouched: with count 4 and minCount 3, [1, 2,
// 3] keeps the old out[3].
void LoadFloats(float* out, int count, int minCount, const Json& j, LoadContext& ctx) {
    const bool sizeOk = j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= count;
    if (!sizeOk) {
        ctx.Fail(minCount == count ? "expected a list of " + std::to_string(count) + " numbers"
                                   : "expected a list of " + std::to_string(minCount) + " to " +
                                         std::to_string(count) + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFiniteNumber(j[i], out[i])) ctx.Fail("expected a list of numbers");
}

// Walks the keys of the JSON, not the fields, so a field without a key keeps its current value.
// The lookup below relies on Fail throwing, since field is null there.
void TypeInfo::LoadFields(void* instance, const Json& object, LoadContext& ctx,
                          std::initializer_list<std::string_view> ignored) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
        const FieldInfo* field = FindField(key);
        if (!field) {
            FieldScope scope(ctx, key);
            ctx.Fail("unknown field of " + name);
        }
        FieldScope scope(ctx, key);
        field->load(instance, it.value(), ctx);
    }
}

Json TypeInfo::SaveFields(const void* instance) const {
    // Starts as an object so that a type without fields saves as {} and not null.
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.save(instance);
    return out;
}

void TypeInfo::RemapFields(void* instance, const RemapContext& remap) const {
    for (const auto& f : fields)
        if (f.remap) f.remap(instance, remap);
}

void TypeInfo::CheckLoaded(const void* instance, LoadContext& ctx) const {
    for (const auto& f : fields) {
        if (!f.missing) continue;
        // The result is a path suffix: "[]" means a list without entries, "" the field itself, and
        // "[2]" on field "items" reports "items[2]" as empty.
        if (auto what = f.missing(instance)) {
            const bool noEntry = *what == "[]";
            FieldScope scope(ctx, noEntry ? f.name : f.name + *what);
            ctx.Fail(noEntry ? "needs at least one entry" : what->empty() ? "is required" : "is empty");
        }
    }
    for (const auto& check : checks) check(instance, ctx);
}

std::optional<std::string> TypeInfo::LocateField(const void* instance, const void* address) const {
    for (const auto& f : fields)
        if (auto sub = f.locate(instance, address)) return f.name + *sub;
    return std::nullopt;
}

std::optional<std::string> LocateInRecord(const TypeInfo& type, const void* record, const void* address) {
    // The dot joins a nested record to its owner's field name: "arm" plus ".hand" gives
    // "arm.hand".
    if (auto path = type.LocateField(record, address)) return "." + *path;
    return std::nullopt;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    // Built on first use, so registration during static initialisation works in any order.
    // std::less<> lets Find look up a string_view without making a string.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

// Keeps only the pointer, so info must outlive its use; a second type of the same name replaces
// the first.
void TypeRegistry::Add(const TypeInfo* info) { Types()[info->name] = info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [n, t] : Types()) all.push_back(t);
    return all;
}

namespace {
// Deepest nesting of lists and objects in JSON text, strings skipped; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With limit 2, "[[[[" stops at 3, enough for the caller to refuse it.
            if (deepest > limit) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // Measured on the raw text, before any tree is built.
    if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nested more than " + std::to_string(kMaxJsonDepth) + " deep";
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::out_of_range& e) {  // a number beyond a double: 1e999
        if (error) *error = std::string("a number is out of range: ") + e.what();
    } catch (const Json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

// Goes by the type's fields, so unknown keys are ignored. Returns true even if fields were
// refused; false means the text was not a JSON object.
bool FromJsonLenient(const TypeInfo& type, void* record, const std::string& text, std::string* error,
                     std::vector<std::string>* refused) {
    const std::optional<Json> j = ParseJson(text, error);
    if (!j) return false;
    if (!j->is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    for (const auto& f : type.fields) {
        auto it = j->find(f.name);
        if (it == j->end()) continue;
        // A new context for each field keeps a failed load's state from reaching the next.
        LoadContext ctx("<record>");
        try {
            f.load(record, *it, ctx);
        } catch (const LoadError& e) {
            // A member of the wrong type reads as if it were missing.
            if (refused) {
                std::string value = it->dump();
                // Caps the quoted value at 40 characters: 37 plus the dots.
                if (value.size() > 40) value = value.substr(0, 37) + "...";
                refused->push_back("\"" + f.name + "\": " + value + ": " + e.Message());
            }
        }
    }
    return true;
}

}  // namespace eng
