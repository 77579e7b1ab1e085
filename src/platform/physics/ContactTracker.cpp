/*
 * Gathers the contacts of a step and compares them with remembered pairs to produce enter, exit
 * and start notices. Touch stores contacts under an ordered key; EndStep sorts them, drops repeats
 * and walks them beside the remembered lists. Those lists keep the same key order, so one forward
 * pass finds new, continuing and ended pairs.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include "platform/physics/Collider.h"

namespace cardrive::platform {

// The index fills the upper half, so ids sort by index first: index 3, generation 2 gives
// 0x0000000300000002. The same index with another generation is a different id.
std::uint64_t ContactTracker::IdOf(const Collider* c) {
    const ObjectId id = c->Id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

void ContactTracker::Touch(Collider* a, Collider* b, bool trigger, const glm::vec3& point,
                           const glm::vec3& normalFromBToA) {
    if (!a || !b || a == b) return;
    Touching t;
    t.key = {IdOf(a), IdOf(b)};
    t.a = a;
    t.b = b;
    t.trigger = trigger;
    t.point = point;
    t.normal = normalFromBToA;
    t.order = _touches.size();
    // The smaller id goes first, so A on B and B on A share one key. The normal runs from b to a
    // and must turn with the swap.
    if (t.key.b < t.key.a) {
        std::swap(t.key.a, t.key.b);
        std::swap(t.a, t.b);
        t.normal = -t.normal;
    }
    _touches.push_back(t);
}

void ContactTracker::EndStep(double time, double stepLength) {
    _notices.clear();
    // One entry per pair, in key order, keeping the first contact reported for it (a plain sort
    // on the report order too: a stable sort would take a buffer from the heap every step).
    std::sort(_touches.begin(), _touches.end(), [](const Touching& x, const Touching& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });
    _touches.erase(std::unique(_touches.begin(), _touches.end(),
                               [](const Touching& x, const Touching& y) { return x.key == y.key; }),
                   _touches.end());

    // Triggers: enter when a pair appears, leave when it is gone.
    _triggersBefore.swap(_triggersNow);
    _triggersNow.clear();
    for (const Touching& t : _touches) {
        if (!t.trigger) continue;
        _triggersNow.push_back({t.key, t.a, t.b, time});
    }
    auto before = _triggersBefore.begin();
    // With keys written as single numbers, before {1, 3} and now {2, 3} give exit 1, enter 2 and
    // nothing for 3.
    for (const Pair& now : _triggersNow) {
        while (before != _triggersBefore.end() && before->key < now.key) {
            _notices.push_back({Kind::TriggerExit, before->a, before->b});
            ++before;
        }
        if (before != _triggersBefore.end() && before->key == now.key) {
            ++before;
        } else {
            _notices.push_back({Kind::TriggerEnter, now.a, now.b});
        }
    }
    for (; before != _triggersBefore.end(); ++before)
        _notices.push_back({Kind::TriggerExit, before->a, before->b});

    // Collisions: a start when the pair was not touching within the restart time.
    _collisionsKept.clear();
    auto known = _collisions.begin();
    // A pair touched in the previous step is already one step old, so the step length is added:
    // 0.1 s restart and 0.02 s steps allow 0.12 s.
    const double apartLimit = _restartSeconds + stepLength + 1e-9;
    for (const Touching& t : _touches) {
        if (t.trigger) continue;
        while (known != _collisions.end() && known->key < t.key) {
            // The old lastTouch is kept, so the time apart goes on counting.
            if (time - known->lastTouch <= apartLimit) _collisionsKept.push_back(*known);
            ++known;
        }
        const bool recent = known != _collisions.end() && known->key == t.key &&
                            time - known->lastTouch <= apartLimit;
        if (known != _collisions.end() && known->key == t.key) ++known;
        if (!recent) _notices.push_back({Kind::CollisionStart, t.a, t.b, t.point, t.normal});
        _collisionsKept.push_back({t.key, t.a, t.b, time});
    }
    for (; known != _collisions.end(); ++known) {
        if (time - known->lastTouch <= apartLimit) _collisionsKept.push_back(*known);
    }
    _collisions.swap(_collisionsKept);
    _touches.clear();
}

void ContactTracker::Forget(const Collider* collider) {
    const std::uint64_t id = IdOf(collider);
    auto involves = [id](const Pair& p) { return p.key.a == id || p.key.b == id; };
    _triggersNow.erase(std::remove_if(_triggersNow.begin(), _triggersNow.end(), involves),
                       _triggersNow.end());
    _collisions.erase(std::remove_if(_collisions.begin(), _collisions.end(), involves),
                      _collisions.end());
    // Touches still waiting for EndStep must go too, or they would bring the pair back.
    // _triggersBefore can stay, since EndStep replaces it before reading.
    _touches.erase(
        std::remove_if(_touches.begin(), _touches.end(),
                       [id](const Touching& t) { return t.key.a == id || t.key.b == id; }),
        _touches.end());
}

void ContactTracker::Clear() {
    _touches.clear();
    _triggersNow.clear();
    _triggersBefore.clear();
    _collisions.clear();
    _collisionsKept.clear();
    _notices.clear();
}

}  // namespace cardrive::platform
