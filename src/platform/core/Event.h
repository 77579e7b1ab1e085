#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace cardrive::platform {

// A callback list: listeners run in subscription order. A run works on the list as it was when
// the run began, so listeners may join or leave during it; a listener that left is skipped.
// A listener tied to an owner is skipped once the owner is destroyed.
template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Callback callback) { return Add(std::move(callback), ObjectId{}, false); }
    Token Subscribe(const EngineObject* owner, Callback callback) {
        return Add(std::move(callback), owner ? owner->Id() : ObjectId{}, owner != nullptr);
    }

    void Unsubscribe(Token token) {
        if (!_list) return;
        for (const auto& l : *_list) {
            if (l->token == token) l->removed = true;
        }
        Mutable().erase(std::remove_if(Mutable().begin(), Mutable().end(),
                                       [token](const auto& l) { return l->token == token; }),
                        Mutable().end());
    }

    void Clear() {
        if (!_list) return;
        for (const auto& l : *_list) l->removed = true;
        _list.reset();
    }

    bool HasListeners() const { return _list && !_list->empty(); }
    std::size_t ListenerCount() const { return _list ? _list->size() : 0; }

    void Invoke(Args... args) const {
        if (!HasListeners()) return;
        auto snapshot = _list;  // keeps this run's list alive while listeners change the event
        for (const auto& l : *snapshot) {
            if (l->removed) continue;
            if (l->owned && !EngineObject::IsAlive(l->owner)) continue;
            l->callback(args...);
        }
    }

  private:
    struct Listener {
        Token token;
        Callback callback;
        ObjectId owner;
        bool owned;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    Token Add(Callback callback, ObjectId owner, bool owned) {
        Token token = ++_nextToken;
        Mutable().push_back(
            std::make_shared<Listener>(Listener{token, std::move(callback), owner, owned}));
        return token;
    }

    // Copy on write: a run in progress keeps the old list.
    List& Mutable() {
        if (!_list) {
            _list = std::make_shared<List>();
        } else if (_list.use_count() > 1) {
            _list = std::make_shared<List>(*_list);
        }
        return *_list;
    }

    std::shared_ptr<List> _list;
    Token _nextToken = 0;
};

}  // namespace cardrive::platform
