#pragma once
// Reads the members of an authored description (a mesh builder's or a texture's parameters):
// each read names its member in errors, and members nobody read are typos, refused by Finish.
#include <set>
#include <string>

#include "platform/core/reflect.h"

namespace eng {

class JsonParams {
public:
    JsonParams(const Json& doc, LoadContext& ctx, std::set<std::string> alreadyRead = {"type"})
        : doc_(doc), ctx_(ctx), read_(std::move(alreadyRead)) {
        if (!doc_.is_object()) ctx_.Fail("expected an object");
    }

    bool Has(const std::string& name) const { return doc_.contains(name); }
    // The member as it is, for nested lists the caller walks itself (null when missing).
    const Json& Raw(const std::string& name) {
        static const Json kNull;
        read_.insert(name);
        return doc_.contains(name) ? doc_[name] : kNull;
    }

    template <class T>
    T Get(const std::string& name, T fallback) {
        read_.insert(name);
        if (!doc_.contains(name)) return fallback;
        FieldScope scope(ctx_, name);
        FieldCodec<T>::Load(fallback, doc_[name], ctx_);
        return fallback;
    }
    template <class T>
    T Require(const std::string& name) {
        if (!doc_.contains(name)) Fail(name, "missing");
        return Get<T>(name, T{});
    }
    // A number that must be at least `min`.
    template <class T>
    T AtLeast(const std::string& name, T min, T fallback) {
        const T v = Get<T>(name, fallback);
        if (v < min) Fail(name, "must be at least " + std::to_string(min));
        return v;
    }
    // A number from `min` to `max`: counts that size memory or loops have a ceiling.
    template <class T>
    T Between(const std::string& name, T min, T max, T fallback) {
        const T v = AtLeast(name, min, fallback);
        if (v > max) Fail(name, "must be at most " + std::to_string(max));
        return v;
    }
    float Positive(const std::string& name, float fallback) {
        const float v = Get<float>(name, fallback);
        if (!(v > 0)) Fail(name, "must be greater than 0");
        return v;
    }

    [[noreturn]] void Fail(const std::string& name, const std::string& message) const {
        FieldScope scope(ctx_, name);
        ctx_.Fail(message);
    }
    void Finish() const {
        for (auto it = doc_.begin(); it != doc_.end(); ++it)
            if (!read_.count(it.key())) Fail(it.key(), "unknown member");
    }
    LoadContext& Context() const { return ctx_; }

private:
    const Json& doc_;
    LoadContext& ctx_;
    std::set<std::string> read_;
};

}  // namespace eng
