#pragma once
// Callback lists: multicast, subscribe and unsubscribe by identity (object and method).
// A raise calls the subscribers as they were when it began, in subscription order; changes made
// during the raise apply from the next one. Destroyed subscribers are skipped.
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"

namespace eng {

template <class... Args>
class Callbacks {
public:
    template <class C, class M>
    void Subscribe(C* object, void (M::*method)(Args...)) requires std::is_base_of_v<M, C> {
        entries_.push_back(Make<M>(object, method));
    }
    // Removes one subscription of this pair; false when there is none.
    template <class C, class M>
    bool Unsubscribe(C* object, void (M::*method)(Args...)) requires std::is_base_of_v<M, C> {
        const Entry probe = Make<M>(object, method);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->target == probe.target && it->methodKey == probe.methodKey) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot)
            if (Object* target = e.target.Get()) e.call(target, args...);
    }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        Handle<Object> target;
        std::string methodKey;  // the member pointer's bytes: identity of the method
        std::function<void(Object*, Args...)> call;
    };
    template <class C>
    static Entry Make(C* object, void (C::*method)(Args...)) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return Entry{Handle<Object>(static_cast<Object*>(object)), std::move(key),
                     [method](Object* o, Args... a) { (static_cast<C*>(o)->*method)(a...); }};
    }
    std::vector<Entry> entries_;
};

}  // namespace eng
