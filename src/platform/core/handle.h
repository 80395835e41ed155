#pragma once
// Safe handles to engine objects: a slot index and a generation. Once an object is destroyed its
// slot's generation moves on and every handle to it reads as empty.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Object;

// An empty handle read through -> or *: a reference that content or code never set, or whose
// object is gone. The message names the object and the field that hold it where one does.
class EmptyReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// Throws EmptyReference for the handle at `handle` (kept out of line: the search for its owner
// runs only on this path, so reading a handle costs one test).
[[noreturn]] void ThrowEmptyReference(const void* handle, const std::type_info& target);

class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Register(Object* object);  // returns the slot index
    static void Unregister(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    static uint32_t GenerationOf(uint32_t index) { return slots_[index].generation; }
    static size_t LiveCount() { return slots_.size() - freeList_.size(); }
    static const std::vector<Slot>& Slots() { return slots_; }

private:
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeList_;
};

// Base of everything a handle can point at (scene objects and components).
class Object {
public:
    Object() : slot_(ObjectRegistry::Register(this)), generation_(ObjectRegistry::GenerationOf(slot_)) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { ObjectRegistry::Unregister(slot_); }

    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) {
        if (object) {
            index_ = object->HandleSlot();
            generation_ = object->HandleGeneration();
        }
    }
    template <class U>
    Handle(const Handle<U>& other) requires std::is_convertible_v<U*, T*>
        : index_(other.RawIndex()), generation_(other.RawGeneration()) {}

    T* Get() const { return generation_ ? static_cast<T*>(ObjectRegistry::Resolve(index_, generation_)) : nullptr; }
    // Never null: an empty handle throws EmptyReference. Get() is for handles that may be empty.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    // True when the handle was set to an object, alive or not.
    bool WasSet() const { return generation_ != 0; }

    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* o) const { return *this == Handle(o); }

    uint32_t RawIndex() const { return index_; }
    uint32_t RawGeneration() const { return generation_; }

private:
    T* Checked() const {
        T* object = Get();
        if (!object) [[unlikely]]
            ThrowEmptyReference(this, typeid(T));
        return object;
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 never names a live object
};

}  // namespace eng
