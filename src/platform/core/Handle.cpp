/*
 * Gives each engine object an id made of a table slot and a generation, and answers whether an id
 * still refers to a live object. Construction takes a freed slot or adds one, and Retire gives it
 * back.
 */
#include "platform/core/Handle.h"

#include <vector>

namespace cardrive::platform {

namespace {
// Slots of live objects. Engine objects are created and destroyed on the main thread only.
struct Slot {
    const EngineObject* object = nullptr;
    std::uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null id
    std::vector<std::uint32_t> free;
};
SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

EngineObject::EngineObject() {
    SlotTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
}

EngineObject::~EngineObject() {
    Retire();
}

void EngineObject::Retire() {
    // Makes a second call harmless: the destructor calls this again after an early Retire.
    if (_id.index == 0) return;
    SlotTable& t = Table();
    Slot& slot = t.slots[_id.index];
    if (slot.object == this && slot.generation == _id.generation) {
        slot.object = nullptr;
        // Outdates ids already handed out: after {5, 1} retires, slot 5 is reused as {5, 2}, and
        // the old id no longer matches.
        ++slot.generation;
        t.free.push_back(_id.index);
    }
    _id.index = 0;
}

bool EngineObject::IsAlive() const {
    return _id.index != 0;
}

bool EngineObject::IsAlive(ObjectId id) {
    if (id.index == 0) return false;
    const SlotTable& t = Table();
    return id.index < t.slots.size() && t.slots[id.index].generation == id.generation &&
           t.slots[id.index].object != nullptr;
}

}  // namespace cardrive::platform
