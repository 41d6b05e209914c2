#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/routines/routine_scheduler.h"

namespace Ravlo {

// A small state machine: states by key, and for each key the keys that may follow it. Faults
// (a key added twice, an unknown key) are reported by the result, never thrown.
template <class TKey, class TState>
class FSMProcessor {
public:
    FSMProcessor() = default;
    FSMProcessor(const TKey& key, std::shared_ptr<TState> state) {
        AddState(key, std::move(state), {});
        SetState(key);
    }
    // A delayed change refers back to its machine: it stays where it was made.
    FSMProcessor(const FSMProcessor&) = delete;
    FSMProcessor& operator=(const FSMProcessor&) = delete;

    const std::shared_ptr<TState>& State() const { return state; }
    bool HasState() const { return hasState; }
    const TKey& CurrentStateKey() const { return currentStateKey; }

    // False when the key already has a state or a transition list.
    bool AddState(const TKey& key, std::shared_ptr<TState> added, std::vector<TKey> allowed) {
        if (states.count(key) != 0 || allowedTransition.count(key) != 0) {
            return false;
        }
        states[key] = std::move(added);
        order.push_back(key);
        allowedTransition[key] = std::move(allowed);
        return true;
    }

    bool AddTransition(const TKey& key, std::vector<TKey> allowed) {
        return allowedTransition.emplace(key, std::move(allowed)).second;
    }

    // Null for a key that was never added.
    std::shared_ptr<TState> GetState(const TKey& key) const {
        const auto found = states.find(key);
        return found != states.end() ? found->second : nullptr;
    }

    std::vector<std::shared_ptr<TState>> GetAllStates() const {
        std::vector<std::shared_ptr<TState>> all;
        for (const TKey& key : order) {
            all.push_back(states.at(key));
        }
        return all;
    }

    // Only the first call has an effect; false if the key has no state.
    bool SetState(const TKey& key) {
        if (hasState) {
            return true;
        }
        const auto found = states.find(key);
        if (found == states.end()) {
            return false;
        }
        currentStateKey = key;
        state = found->second;
        hasState = true;
        return true;
    }

    // A refused change does nothing; so does a change to a key without a state.
    bool ChangeState(const TKey& key) {
        if (!IsAllowed(key)) {
            return false;
        }
        const auto found = states.find(key);
        if (found == states.end()) {
            return false;
        }
        state = found->second;
        currentStateKey = key;
        hasState = true;
        return true;
    }

    // The change after `delay` seconds, on the main loop; dropped if the machine is gone.
    void ChangeState(const TKey& key, float delay, host::RoutineScheduler& routines) {
        routines.After(delay, [alive = std::weak_ptr<FSMProcessor*>(self), key] {
            if (auto machine = alive.lock()) {
                (*machine)->ChangeState(key);
            }
        });
    }

    bool IsAllowed(const TKey& key) const {
        if (!hasState) {
            return true;
        }
        const auto found = allowedTransition.find(currentStateKey);
        if (found == allowedTransition.end()) {
            return true;
        }
        return std::find(found->second.begin(), found->second.end(), key) != found->second.end();
    }

    std::map<TKey, std::shared_ptr<TState>> states;
    std::map<TKey, std::vector<TKey>> allowedTransition;

private:
    std::shared_ptr<TState> state;
    TKey currentStateKey{};
    bool hasState = false;
    std::vector<TKey> order;
    std::shared_ptr<FSMProcessor*> self = std::make_shared<FSMProcessor*>(this);
};

}  // namespace Ravlo
