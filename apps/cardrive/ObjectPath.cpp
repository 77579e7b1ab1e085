/*
 * Finds an object by a path such as `Canvas/Panel/Item[2]`, going down one level of the hierarchy
 * for each segment. ParseSegment splits a segment into name and index, and Pick chooses among the
 * roots or the current object's children. The first segment that fails ends the search with null
 * and a reason in `error`. Activity is not looked at, so inactive objects are found too.
 */
#include "ObjectPath.h"

#include <vector>

#include "ScriptTokens.h"
#include "platform/core/World.h"

namespace cardrive::app {

using platform::GameObject;

namespace {

struct Segment {
    std::string name;
    // Counts from 0 among siblings of the same name.
    int index = 0;
};

// For `Wheel[2]` the bracket is at 5, so the name is the first 5 characters and the index the 1
// character between the brackets. A plain `Wheel` means index 0; `[2]` and `Wheel[2` are refused.
bool ParseSegment(std::string_view text, Segment& out) {
    out = Segment{};
    const std::size_t open = text.find('[');
    if (open == std::string_view::npos) {
        out.name = std::string(text);
        return !out.name.empty();
    }
    if (text.back() != ']' || open == 0) return false;
    auto index = ParseInt(text.substr(open + 1, text.size() - open - 2));
    if (!index || *index < 0) return false;
    out.name = std::string(text.substr(0, open));
    out.index = *index;
    return true;
}

template <class Range, class ToObject>
GameObject* Pick(const Range& candidates, ToObject toObject, const Segment& segment) {
    int seen = 0;
    for (const auto& candidate : candidates) {
        GameObject* object = toObject(candidate);
        // Skipped candidates do not count: among A, B, A, the path `A[1]` is the third. An object
        // awaiting destruction gives up its index at once.
        if (object->IsDestroyPending() || object->name() != segment.name) continue;
        if (seen++ == segment.index) return object;
    }
    return nullptr;
}

}  // namespace

GameObject* FindByPath(const platform::World& world, std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "the object path is empty";
        return nullptr;
    }
    GameObject* current = nullptr;
    std::size_t start = 0;
    std::string walked;
    // The <= gives `A/` an empty last segment, which is refused, while for `A` start becomes 2,
    // past the size of 1, and the loop ends.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view text = path.substr(start, slash - start);
        Segment segment;
        if (!ParseSegment(text, segment)) {
            error = "'" + std::string(text) + "' is not an object name (Name or Name[n])";
            return nullptr;
        }
        // Null only on the first segment, since a failed pick returns below.
        if (!current) {
            current = Pick(
                world.Roots(), [](GameObject* o) { return o; }, segment);
        } else {
            current = Pick(
                current->transform().Children(), [](platform::Transform* t) { return &t->Owner(); },
                segment);
        }
        if (!current) {
            error = walked.empty() ? "no object '" + std::string(text) + "' at the top of the scene"
                                   : "'" + walked + "' has no child '" + std::string(text) + "'";
            return nullptr;
        }
        walked += (walked.empty() ? "" : "/") + std::string(text);
        start = slash + 1;
    }
    return current;
}

}  // namespace cardrive::app
