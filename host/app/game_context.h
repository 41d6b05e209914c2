#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace host {

class Engine;

// What the layers above the engine keep for one game (the bootstrap's states and events, the
// screens, the pools, the registries of live instances) lives here instead of in statics, so
// that two engines in one process share nothing. The engine owns it but names none of those
// types: each layer asks for its own state object by type, and the first to ask makes it. It
// outlives the scene, whose teardown still reaches it.
class GameContext {
public:
    explicit GameContext(Engine& engine) : engine(engine) {}
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;
    ~GameContext();

    // The object of class T, made on first use (from the engine when T takes one).
    template <class T>
    T& Get();

private:
    // Each class gets a slot once per process, so a look-up is one index and no search.
    static std::size_t NextSlot();
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }

    // Kept apart from Get, so that the look-up every frame makes stays small enough to inline.
    template <class T>
    T& Make(std::size_t slot);

    Engine& engine;
    std::vector<void*> bySlot;
    std::vector<std::shared_ptr<void>> made;  // in the order made, taken down in reverse
};

template <class T>
inline T& GameContext::Get() {
    const std::size_t slot = SlotOf<T>();
    if (slot < bySlot.size() && bySlot[slot] != nullptr) {
        return *static_cast<T*>(bySlot[slot]);
    }
    return Make<T>(slot);
}

template <class T>
T& GameContext::Make(std::size_t slot) {
    std::shared_ptr<T> object;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        object = std::make_shared<T>(engine);
    } else {
        object = std::make_shared<T>();
    }
    if (slot >= bySlot.size()) {
        bySlot.resize(slot + 1, nullptr);
    }
    bySlot[slot] = object.get();
    made.push_back(object);
    return *object;
}

}  // namespace host
