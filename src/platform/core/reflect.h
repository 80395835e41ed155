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
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {

using Json = nlohmann::ordered_json;

// JSON from outside (asset files, saves, scripts): nesting deeper than this is refused before
// parsing, since the parser and every later walk over the tree recurse.
constexpr int kMaxJsonDepth = 256;
// Parses `text`; nothing, with the reason, when it is not JSON, nests too deep or holds a number
// too large for a double (1e999).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

class GameObject;
class TypeInfo;

// A problem in an authored file: which file, which field, what is wrong.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string field, const std::string& message)
        : std::runtime_error(file + ": " + (field.empty() ? std::string() : field + ": ") + message),
          file_(std::move(file)), field_(std::move(field)), message_(message) {}
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }
    const std::string& Message() const { return message_; }

private:
    std::string file_, field_, message_;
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
        const bool first = path_.empty() || path_.back().empty();
        path_.push_back(first ? (path_.empty() ? name : path_.back() + name)
                              : (attached ? path_.back() + name : path_.back() + "." + name));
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
    // Set for a required reference: the path of what is missing below the field ("" for the field
    // itself, "[2]" for an element), or nothing when it is all there.
    std::function<std::optional<std::string>(const void*)> missing;
    // The path below the field of the member at `address`, if it lies inside this field.
    std::function<std::optional<std::string>(const void* instance, const void* address)> locate;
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
    size_t size = 0;                  // sizeof the class
    // Content rules beyond single fields, run once the instance is loaded and its references resolved.
    std::vector<std::function<void(const void*, LoadContext&)>> checks;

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
    // Required fields present, then the class's own checks; errors name the field.
    void CheckLoaded(const void* instance, LoadContext& ctx) const;
    // "field[2].member" of the member at `address` inside `instance`, if a declared field holds it.
    std::optional<std::string> LocateField(const void* instance, const void* address) const;
};

class TypeRegistry {
public:
    static void Add(const TypeInfo* info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// ---- required fields and finding a field by address ---------------------------------------------

template <class T> struct IsVectorLike : std::false_type {};
template <class T> struct IsVectorLike<std::vector<T>> : std::true_type {};
template <class T, size_t N> struct IsVectorLike<std::array<T, N>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Whether a field of type F can be declared Required.
template <class F>
constexpr bool CanBeMissing() {
    if constexpr (IsHandle<F>::value || IsSharedPtr<F>::value || std::is_same_v<F, std::string>) return true;
    else if constexpr (IsVectorLike<F>::value) return CanBeMissing<typename F::value_type>();
    else return false;
}

// "[i]" (out of line: g++ 12 misreads the inlined concatenation).
std::string IndexLabel(size_t index);

// What is missing in a required value: "" for the value itself, "[]" for a list with no entry,
// "[i]" for an empty entry.
template <class F>
std::optional<std::string> MissingIn(const F& value) {
    if constexpr (IsHandle<F>::value || IsSharedPtr<F>::value) {
        if (!value) return std::string();
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (value.empty()) return std::string();
    } else if constexpr (IsVectorLike<F>::value && CanBeMissing<F>()) {
        if (value.empty()) return std::string("[]");
        for (size_t i = 0; i < value.size(); ++i)
            if (auto sub = MissingIn(value[i])) return IndexLabel(i) + *sub;
    }
    return std::nullopt;
}

template <class F>
std::optional<std::string> LocateMember(const F& value, const void* address);

// The path below a record's fields; records know their own fields.
std::optional<std::string> LocateInRecord(const TypeInfo& type, const void* record, const void* address);

template <class F>
std::optional<std::string> LocateMember(const F& value, const void* address) {
    if (static_cast<const void*>(&value) == address) return std::string();
    if constexpr (IsVectorLike<F>::value) {
        for (size_t i = 0; i < value.size(); ++i)
            if (auto sub = LocateMember(value[i], address)) return IndexLabel(i) + *sub;
    } else if constexpr (requires { F::StaticType(); } && !std::is_base_of_v<Object, F>) {
        return LocateInRecord(F::StaticType(), &value, address);
    }
    return std::nullopt;
}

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
        f.locate = [member](const void* p, const void* address) { return LocateMember(Self(p)->*member, address); };
        info_.fields.push_back(std::move(f));
        if constexpr (CanBeMissing<F>()) lastMissing_ = [member](const void* p) { return MissingIn(Self(p)->*member); };
        else lastMissing_ = nullptr;
        return *this;
    }

    // The field declared just before must be set once the file is loaded: a reference that is
    // not empty, a list with no empty entry and at least one, a text that is not empty.
    TypeBuilder& Required() {
        if (!lastMissing_) throw std::logic_error(info_.name + "." + info_.fields.back().name + " cannot be required");
        info_.fields.back().missing = lastMissing_;
        return *this;
    }

    // A content rule of the class: `check(instance, ctx)` calls ctx.Fail (inside a FieldScope for
    // the field at fault) when the loaded instance breaks it.
    TypeBuilder& Check(std::function<void(const T&, LoadContext&)> check) {
        info_.checks.push_back([check = std::move(check)](const void* p, LoadContext& ctx) { check(*Self(p), ctx); });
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
    std::function<std::optional<std::string>(const void*)> lastMissing_;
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
            t->checks = base.checks;
        }
        t->size = sizeof(T);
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

// A JSON number that is a whole number within T's range (2.0 counts; 2.5, 2^32 for a 32-bit
// field and -1 for an unsigned one do not).
template <class T>
bool ReadWholeNumber(const Json& j, T& out) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(Limits::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();  // negative: non-negative ones are stored unsigned
        if (!Limits::is_signed || i < static_cast<int64_t>(Limits::min())) return false;
        out = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!(d == std::trunc(d)) || d < static_cast<double>(Limits::min()) || d >= std::ldexp(1.0, Limits::digits))
            return false;
        out = static_cast<T>(d);
        return true;
    }
    return false;
}

// "a whole number from -2147483648 to 2147483647", for messages. Built out of line, which also
// keeps g++ 12's false string-bounds warnings away.
std::string WholeNumberRangeText(long long min, unsigned long long max);
template <class T>
std::string WholeNumberRange() {
    return WholeNumberRangeText(static_cast<long long>(std::numeric_limits<T>::min()),
                                static_cast<unsigned long long>(std::numeric_limits<T>::max()));
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Save(T v) { return v; }
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!ReadWholeNumber(j, v)) ctx.Fail("expected " + WholeNumberRange<T>());
    }
};

// A JSON number that fits T without turning infinite.
template <class T>
bool ReadFiniteNumber(const Json& j, T& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Save(T v) { return v; }
    static void Load(T& v, const Json& j, LoadContext& ctx) {
        if (!ReadFiniteNumber(j, v)) ctx.Fail("expected a number");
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
    // A name, or the number of a named value; a number that names no value is refused, so a
    // switch over the values never meets one it does not know.
    static void Load(E& v, const Json& j, LoadContext& ctx) {
        const EnumNames* names = EnumTraits<E>::Names();
        int number = 0;
        if (ReadWholeNumber(j, number)) {
            if (names && !names->Name(number)) ctx.Fail(std::to_string(number) + " is not a value of this enumeration" + Listed(names));
            v = static_cast<E>(number);
            return;
        }
        if (j.is_string() && names) {
            for (auto& [n, value] : names->values)
                if (n == j.get<std::string>()) {
                    v = static_cast<E>(value);
                    return;
                }
            ctx.Fail("unknown value \"" + j.get<std::string>() + "\"" + Listed(names));
        }
        ctx.Fail("expected an enumeration name or number");
    }

private:
    static std::string Listed(const EnumNames* names) {
        std::string list;
        for (auto& [n, value] : names->values) list += (list.empty() ? " (" : ", ") + n;
        return list.empty() ? list : list + ")";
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
// rest. False when the text is not a JSON object; `record` is then left as it was. A known member
// whose value does not fit its field keeps the default too, and is named in `refused` with why.
bool FromJsonLenient(const TypeInfo& type, void* record, const std::string& text, std::string* error,
                     std::vector<std::string>* refused = nullptr);
template <class T>
bool FromJson(const std::string& text, T& record, std::string* error = nullptr,
              std::vector<std::string>* refused = nullptr) {
    return FromJsonLenient(T::StaticType(), &record, text, error, refused);
}

}  // namespace eng
