#pragma once
// One declaration per class of its editor fields and its named methods. That declaration serves
// loading scenes, templates and data assets from JSON, cloning with reference remapping, calling
// methods by name, editor-wired callback lists and the state dump.
//
//   class Spinner : public eng::Component {
//       ENG_TYPE(Spinner, eng::Component)
//   public:
//       float speed = 90;
//       void Reverse() { speed = -speed; }
//       static void Reflect(eng::TypeBuilder<Spinner>& t) {
//           t.Field("speed", &Spinner::speed).Method("Reverse", &Spinner::Reverse);
//       }
//   };
//   ENG_REGISTER(Spinner)   // in the .cpp
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {

using Json = nlohmann::ordered_json;

class GameObject;
class TypeInfo;

// A problem in an authored file: which file, which field, what is wrong.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + message),
          file_(std::move(file)), field_(std::move(field)) {}
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_, field_;
};

// Finds objects by authored reference ("Path/To/Child", "#id") while a file is being loaded.
class ObjectResolver {
public:
    virtual ~ObjectResolver() = default;
    virtual GameObject* ResolveObject(const std::string& reference) const = 0;
    virtual std::string ReferenceTo(const GameObject* object) const = 0;
};

// What a field loader needs: where it is (for error messages) and a way to finish references
// once every object of the file exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }
    const std::string& FieldPath() const { return path_.empty() ? empty_ : path_.back(); }
    [[noreturn]] void Fail(const std::string& message) const { throw LoadError(file_, FieldPath(), message); }

    void PushField(const std::string& name) {
        const bool attached = name.starts_with('[') || name.starts_with('(');
        path_.push_back(path_.empty() ? name : (attached ? path_.back() + name : path_.back() + "." + name));
    }
    // "[i]" after the current field (kept out of line: g++ 12 misreads the inlined concatenation).
    void PushIndex(size_t index);
    void PopField() { path_.pop_back(); }

    void SetResolver(const ObjectResolver* resolver) { resolver_ = resolver; }
    const ObjectResolver* Resolver() const { return resolver_; }

    // Runs after every object of the file exists; keeps the field path for its errors.
    void Defer(std::function<void(LoadContext&)> fn) { deferred_.push_back({FieldPath(), std::move(fn)}); }
    // Runs once every deferred reference of the file is resolved: rules that look across fields
    // or objects. Keeps the field path too.
    void DeferCheck(std::function<void(LoadContext&)> fn) { checks_.push_back({FieldPath(), std::move(fn)}); }
    void RunDeferred();

private:
    struct Deferred {
        std::string path;
        std::function<void(LoadContext&)> fn;
    };
    std::string file_;
    std::string empty_;
    std::vector<std::string> path_;
    const ObjectResolver* resolver_ = nullptr;
    std::vector<Deferred> deferred_;
    std::vector<Deferred> checks_;
};

struct FieldScope {
    FieldScope(LoadContext& c, const std::string& name) : ctx(c) { ctx.PushField(name); }
    FieldScope(LoadContext& c, size_t index) : ctx(c) { ctx.PushIndex(index); }
    ~FieldScope() { ctx.PopField(); }
    LoadContext& ctx;
};

// Maps every object of a cloned tree (and their components) to its copy.
class RemapContext {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// How a field of type T is saved, loaded and remapped. Specialised below and next to the types.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept HasRemap = requires(T& v, const RemapContext& r) { FieldCodec<T>::Remap(v, r); };

// ---- enums -------------------------------------------------------------------------------------

struct EnumNames {
    std::vector<std::pair<std::string, int>> values;
    const char* Name(int value) const {
        for (auto& [n, v] : values)
            if (v == value) return n.c_str();
        return nullptr;
    }
};

template <class E>
struct EnumTraits {
    static const EnumNames* Names() { return nullptr; }
};

// Gives an enum its editor names:  ENG_ENUM(gameState, {"wait", 0}, {"play", 1})
#define ENG_ENUM(Type, ...)                                             \
    template <>                                                         \
    struct eng::EnumTraits<Type> {                                      \
        static const ::eng::EnumNames* Names() {                        \
            static const ::eng::EnumNames names{{__VA_ARGS__}};         \
            return &names;                                              \
        }                                                               \
    };

// ---- type information --------------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<Json(const void*)> save;
    std::function<void(void*, const Json&, LoadContext&)> load;
    std::function<void(void*, const RemapContext&)> remap;  // empty when the field holds no references
};

struct MethodInfo {
    std::string name;
    std::function<void(void*)> invoke;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;   // base fields first, in declaration order
    std::vector<MethodInfo> methods;  // base methods first
    std::function<void*()> create;    // default instance (for components and assets), new'd
    std::function<void*(const void*)> copy;  // copy-constructs

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const MethodInfo* FindMethod(std::string_view method) const {
        for (auto it = methods.rbegin(); it != methods.rend(); ++it)  // derived overrides win
            if (it->name == method) return &*it;
        return nullptr;
    }
    const FieldInfo* FindField(std::string_view field) const {
        for (auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
    bool HasReferences() const {
        for (auto& f : fields)
            if (f.remap) return true;
        return false;
    }

    // Fields of `instance` from a JSON object; unknown members are errors.
    void LoadFields(void* instance, const Json& object, LoadContext& ctx,
                    std::initializer_list<std::string_view> ignored = {}) const;
    Json SaveFields(const void* instance) const;
    void RemapFields(void* instance, const RemapContext& remap) const;
};

class TypeRegistry {
public:
    static void Add(const TypeInfo* info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.save = [member](const void* p) { return FieldCodec<F>::Save(Self(p)->*member); };
        f.load = [member](void* p, const Json& j, LoadContext& ctx) { FieldCodec<F>::Load(Self(p)->*member, j, ctx); };
        if constexpr (HasRemap<F>) {
            f.remap = [member](void* p, const RemapContext& r) { FieldCodec<F>::Remap(Self(p)->*member, r); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.methods.push_back({name, [method](void* p) { (Self(p)->*method)(); }});
        return *this;
    }

private:
    static T* Self(void* p) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(static_cast<Object*>(p));
        else return static_cast<T*>(p);
    }
    static const T* Self(const void* p) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const T*>(static_cast<const Object*>(p));
        else return static_cast<const T*>(p);
    }
    TypeInfo& info_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& b) { T::Reflect(b); };

// Builds the type information of T once: base first, then T's own Reflect.
template <class T, class Base>
const TypeInfo& BuildTypeInfo(const char* name) {
    static TypeInfo* info = [&] {
        auto* t = new TypeInfo();
        t->name = name;
        if constexpr (!std::is_same_v<Base, void>) {
            const TypeInfo& base = Base::StaticType();
            t->base = &base;
            t->fields = base.fields;
            t->methods = base.methods;
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (std::is_base_of_v<Object, T>) {
                t->create = []() -> void* { return static_cast<Object*>(new T()); };
                if constexpr (std::is_copy_constructible_v<T>) {
                    t->copy = [](const void* p) -> void* {
                        return static_cast<Object*>(new T(*static_cast<const T*>(static_cast<const Object*>(p))));
                    };
                }
            } else {
                t->create = []() -> void* { return new T(); };
                if constexpr (std::is_copy_constructible_v<T>)
                    t->copy = [](const void* p) -> void* { return new T(*static_cast<const T*>(p)); };
            }
        }
        if constexpr (Reflected<T>) {
            TypeBuilder<T> builder(*t);
            T::Reflect(builder);
        }
        TypeRegistry::Add(t);
        return t;
    }();
    return *info;
}

// Inside a class: its type information and its base.
#define ENG_TYPE(Class, Base)                                                   \
public:                                                                         \
    using Super = Base;                                                         \
    static const ::eng::TypeInfo& StaticType();                                 \
    const ::eng::TypeInfo& Type() const override { return StaticType(); }      \
                                                                                \
private:

// In one .cpp: defines the type information and registers it at start-up.
#define ENG_REGISTER(Class)                                                                      \
    const ::eng::TypeInfo& Class::StaticType() {                                                 \
        return ::eng::BuildTypeInfo<Class, Class::Super>(#Class);                                 \
    }                                                                                            \
    [[maybe_unused]] static const ::eng::TypeInfo& eng_registered_##Class = Class::StaticType();

// Plain records (no base, not objects): save and load by their field list.
#define ENG_RECORD(Class)                                                                  \
public:                                                                                    \
    static const ::eng::TypeInfo& StaticType() { return ::eng::BuildTypeInfo<Class, void>(#Class); }

// ---- codecs for plain values -------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static Json Save(bool v) { return v; }
    static void Load(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Save(T v) { return v; }
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) v = j.get<T>();
        else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>())))
            v = static_cast<T>(j.get<double>());
        else ctx.Fail("expected a whole number");
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Save(T v) { return v; }
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail("expected a number");
        v = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Save(const std::string& v) { return v; }
    static void Load(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        v = j.get<std::string>();
    }
};

// Vectors and colours are JSON arrays of numbers; a colour may leave out alpha.
void LoadFloats(float* out, int count, int minCount, const Json& j, LoadContext& ctx);

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Save(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Load(V& v, const Json& j, LoadContext& ctx) { LoadFloats(&v[0], N, N, j, ctx); }
};
template <> struct FieldCodec<Vec2> : VecCodec<2> {};
template <> struct FieldCodec<Vec3> : VecCodec<3> {};
template <> struct FieldCodec<Vec4> : VecCodec<4> {};

template <>
struct FieldCodec<Color> {
    static Json Save(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Load(Color& c, const Json& j, LoadContext& ctx) {
        float v[4] = {1, 1, 1, 1};
        LoadFloats(v, 4, 3, j, ctx);
        c = {v[0], v[1], v[2], v[3]};
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Json Save(E v) {
        const int value = static_cast<int>(v);
        if (const EnumNames* names = EnumTraits<E>::Names())
            if (const char* n = names->Name(value)) return n;
        return value;
    }
    static void Load(E& v, const Json& j, LoadContext& ctx) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if (j.is_string()) {
            if (const EnumNames* names = EnumTraits<E>::Names()) {
                for (auto& [n, value] : names->values)
                    if (n == j.get<std::string>()) {
                        v = static_cast<E>(value);
                        return;
                    }
                ctx.Fail("unknown value \"" + j.get<std::string>() + "\"");
            }
        }
        ctx.Fail("expected an enumeration name or number");
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json Save(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Save(e));
        return a;
    }
    static void Load(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, static_cast<size_t>(i));
            FieldCodec<T>::Load(v[i], j[i], ctx);
        }
    }
    static void Remap(std::vector<T>& v, const RemapContext& r) requires HasRemap<T> {
        for (auto& e : v) FieldCodec<T>::Remap(e, r);
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static Json Save(const std::array<T, N>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Save(e));
        return a;
    }
    static void Load(std::array<T, N>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() > N) ctx.Fail("expected a list of at most " + std::to_string(N));
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, static_cast<size_t>(i));
            FieldCodec<T>::Load(v[i], j[i], ctx);
        }
    }
    static void Remap(std::array<T, N>& v, const RemapContext& r) requires HasRemap<T> {
        for (auto& e : v) FieldCodec<T>::Remap(e, r);
    }
};

// Nested plain records (a struct with its own Reflect) load as JSON objects.
template <class T>
struct FieldCodec<T, std::enable_if_t<Reflected<T> && !std::is_base_of_v<Object, T>>> {
    static Json Save(const T& v) { return T::StaticType().SaveFields(&v); }
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected an object");
        T::StaticType().LoadFields(&v, j, ctx);
    }
    static void Remap(T& v, const RemapContext& r) { T::StaticType().RemapFields(&v, r); }
};

// ---- plain records to and from compact JSON ----------------------------------------------------

// Compact JSON with members in declaration order.
template <class T>
std::string ToJson(const T& record) {
    return T::StaticType().SaveFields(&record).dump();
}

// Takes the members it knows (a missing one keeps its default: 0 for numbers) and ignores the
// rest. False when the text is not a JSON object; `record` is then left as it was.
bool FromJsonLenient(const TypeInfo& type, void* record, const std::string& text, std::string* error);
template <class T>
bool FromJson(const std::string& text, T& record, std::string* error = nullptr) {
    return FromJsonLenient(T::StaticType(), &record, text, error);
}

}  // namespace eng
