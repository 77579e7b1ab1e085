#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Handle.h"

namespace cardrive::platform {

class Collider;

// Turns the touching pairs the simulation sees in each step into notifications: a trigger pair
// enters and leaves once each; a collision starts once when two colliders first touch and not
// again while they keep touching or part for a moment (contacts flicker while bodies push each
// other); after more than `restartSeconds` apart it starts again. Knows nothing of the
// simulation, so it is tested alone.
class ContactTracker {
  public:
    enum class Kind { TriggerEnter, TriggerExit, CollisionStart };
    struct Notice {
        Kind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from b towards a
    };

    explicit ContactTracker(double restartSeconds) : _restartSeconds(restartSeconds) {}

    // One step: report every touching contact (repeats are fine), then end the step at `time`
    // (seconds of simulation) with its length. The notices of the step are in notices() until
    // the next EndStep, in a fixed order.
    void Touch(Collider* a, Collider* b, bool trigger, const glm::vec3& point,
               const glm::vec3& normalFromBToA);
    void EndStep(double time, double stepLength);
    const std::vector<Notice>& notices() const { return _notices; }

    // A collider left the world: its pairs are forgotten without notices, so it enters afresh
    // when it comes back.
    void Forget(const Collider* collider);
    void Clear();

    std::size_t TriggerPairCount() const { return _triggersNow.size(); }

  private:
    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend bool operator<(const Key& x, const Key& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        }
    };
    struct Touching {
        Key key;
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        std::size_t order = 0;  // when it was reported in the step
    };
    struct Pair {
        Key key;
        Ref<Collider> a;
        Ref<Collider> b;
        double lastTouch = 0.0;  // collisions only
    };
    static std::uint64_t IdOf(const Collider* c);

    double _restartSeconds;
    std::vector<Touching> _touches;
    std::vector<Pair> _triggersNow;
    std::vector<Pair> _triggersBefore;
    std::vector<Pair> _collisions;
    std::vector<Pair> _collisionsKept;
    std::vector<Notice> _notices;
};

}  // namespace cardrive::platform
