#include "platform/core/reflect.h"

#include <algorithm>
#include <map>

namespace eng {

void LoadContext::PushIndex(size_t index) {
    std::string label = "[";
    label += std::to_string(index);
    label += ']';
    PushField(label);
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more (a list of references inside a record).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Deferred d = std::move(deferred_[i]);
        path_.push_back(d.path);
        d.fn(*this);
        path_.pop_back();
    }
    deferred_.clear();
    std::vector<Deferred> checks = std::move(checks_);
    checks_.clear();
    for (Deferred& d : checks) {
        path_.push_back(d.path);
        d.fn(*this);
        path_.pop_back();
    }
}

void LoadFloats(float* out, int count, int minCount, const Json& j, LoadContext& ctx) {
    const bool sizeOk = j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= count;
    if (!sizeOk) {
        ctx.Fail(minCount == count ? "expected a list of " + std::to_string(count) + " numbers"
                                   : "expected a list of " + std::to_string(minCount) + " to " +
                                         std::to_string(count) + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected a list of numbers");
        out[i] = j[i].get<float>();
    }
}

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
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.save(instance);
    return out;
}

void TypeInfo::RemapFields(void* instance, const RemapContext& remap) const {
    for (const auto& f : fields)
        if (f.remap) f.remap(instance, remap);
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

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

bool FromJsonLenient(const TypeInfo& type, void* record, const std::string& text, std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    for (const auto& f : type.fields) {
        auto it = j.find(f.name);
        if (it == j.end()) continue;
        LoadContext ctx("<record>");
        try {
            f.load(record, *it, ctx);
        } catch (const LoadError&) {
            // A member of the wrong type reads as if it were missing.
        }
    }
    return true;
}

}  // namespace eng
