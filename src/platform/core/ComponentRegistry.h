#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cardrive::platform {

// Where a component sits in a registry; a member of the component.
struct RegistrySlot {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t index = kNone;
};

// The components of one kind that are enabled on active objects, in hierarchy order: the order
// a walk of the world's roots, children and components would meet them. Components join in
// OnEnable and leave in OnDisable, so a frame reads them without walking every object; the
// order is restored on the first read after a change (newcomers are merged in; only a move in
// the hierarchy sorts the members again).
template <class T>
class ComponentRegistry {
  public:
    void Join(T* component, RegistrySlot& slot) {
        if (slot.index != RegistrySlot::kNone) return;
        slot.index = _entries.size();
        _entries.push_back({component, &slot});
        ++_appended;
    }
    void Leave(RegistrySlot& slot) {
        if (slot.index == RegistrySlot::kNone) return;
        _entries[slot.index] = {nullptr, nullptr};
        slot.index = RegistrySlot::kNone;
        _holes = true;
    }

    // Reused by the next read: take what is needed before the hierarchy changes again.
    const std::vector<T*>& InHierarchyOrder(const World& world) {
        if (_holes || _appended > 0 || _version != world.HierarchyVersion()) Restore(world);
        return _view;
    }
    std::size_t size() const { return _entries.size(); }

  private:
    struct Entry {
        T* component;
        RegistrySlot* slot;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return ComesBefore(*a.component, *b.component);
    }

    void Restore(const World& world) {
        if (_holes) {
            std::erase_if(_entries, [](const Entry& e) { return e.component == nullptr; });
            _holes = false;
        }
        const std::size_t sorted = _entries.size() - std::min(_appended, _entries.size());
        if (_version != world.HierarchyVersion()) {
            std::sort(_entries.begin(), _entries.end(), Before);
        } else if (sorted < _entries.size()) {
            // Only newcomers (a spawned car, a built scene): sort them and merge them in, which
            // costs the members once rather than a sort of them all.
            const auto middle = _entries.begin() + static_cast<std::ptrdiff_t>(sorted);
            std::sort(middle, _entries.end(), Before);
            std::inplace_merge(_entries.begin(), middle, _entries.end(), Before);
        }
        _appended = 0;
        _version = world.HierarchyVersion();
        _view.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            _entries[i].slot->index = i;
            _view.push_back(_entries[i].component);
        }
    }

    std::vector<Entry> _entries;
    std::vector<T*> _view;
    std::size_t _appended = 0;
    std::uint64_t _version = 0;
    bool _holes = false;
};

}  // namespace cardrive::platform
