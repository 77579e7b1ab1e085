#pragma once

#include <cstdint>
#include <type_traits>

namespace cardrive::platform {

// Identity of an engine object: a slot and the generation the slot had when the object took it.
// A destroyed object frees its slot and bumps the generation, so an old id never resolves again.
struct ObjectId {
    std::uint32_t index = 0;  // 0 is "no object"
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Base of everything a Ref can point at (game objects and components).
class EngineObject {
  public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    ObjectId Id() const { return _id; }
    bool IsAlive() const;

    // Frees the slot now: every Ref to this object reads false from here on.
    void Retire();

    static bool IsAlive(ObjectId id);

  private:
    ObjectId _id;
};

namespace detail {
template <class T>
const EngineObject* AsEngineObject(const T* p) {
    if constexpr (std::is_base_of_v<EngineObject, T>) {
        return static_cast<const EngineObject*>(p);
    } else {
        return dynamic_cast<const EngineObject*>(p);
    }
}
}  // namespace detail

// The only way one component keeps another object or component. It reads false from the
// moment its target is destroyed, and never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (const EngineObject* o = target ? detail::AsEngineObject(target) : nullptr) {
            _id = o->Id();
        } else {
            _ptr = nullptr;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _ptr && EngineObject::IsAlive(_id) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    ObjectId _id;
    T* _ptr = nullptr;
};

}  // namespace cardrive::platform
