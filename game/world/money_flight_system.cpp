/*
 * Shows collected money as coins flying to the counter, and lets the displayed number follow. A
 * gain either starts a coin or adds to the newest one, and the value of coins in the air is held
 * back from the number the counter aims for. Each late update moves the coins first and counts
 * second, so a coin that lands is counted in that same frame. The balance itself is only read
 * here.
 */
#include "game/world/money_flight_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/world/fit_to_text.h"
#include "game/world/money_place.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"

void MoneyFlightSystem::OnInit() {
    changes.Subscribe(GetEngine().Signals(), *this, &MoneyFlightSystem::ResourceChange);
}

void MoneyFlightSystem::ResourceChange(ResourceType type, int amount) {
    // Spending starts no coin; the counter simply follows the lower balance. Gains before the
    // first late update are ignored too, because the starting number is read from the balance
    // then.
    if (type != ResourceType::Money || amount <= 0 || !shown) {
        return;
    }
    const double now = GetEngine().Time().time;
    // Money lands in quick runs: one coin carries a run, the later landings ride along.
    if (!GetEngine().Time().Due(nextCoin) && !coins.empty()) {
        coins.back().value += amount;
        return;
    }
    nextCoin = now + coinInterval;
    Launch(amount);
}

void MoneyFlightSystem::Launch(int value) {
    host::Engine& engine = GetEngine();
    const host::UiLabel* counter = Counter();
    const host::Node* character = game != nullptr ? game->player.Get() : nullptr;
    const host::Camera* camera = game != nullptr ? game->camera.Get() : nullptr;
    // The coin is placed two levels above the label, beside the panel that holds the counter, and
    // not inside it.
    host::Node* layer = counter != nullptr && counter->GetNode().Parent() != nullptr
                            ? counter->GetNode().Parent()->Parent()
                            : nullptr;
    if (!coinPrefab || character == nullptr || camera == nullptr || layer == nullptr) {
        return;  // the counter takes the money straight away
    }
    const auto from =
        camera->WorldToScreenPoint(character->Position() + glm::vec3(0, coinHeight, 0));
    if (!from) {
        return;
    }
    const host::Instantiated coin = engine.TryInstantiate(coinPrefab, layer);
    if (!coin) {
        return;
    }
    coins.push_back({coin->Ref(), *from, engine.Time().time, value});
    // Places the new coin on its path at once, rather than leaving it where its template puts it
    // until the next late update.
    Fly(engine.Time().time, engine.Screen().size);
}

void MoneyFlightSystem::LateUpdate() {
    host::Engine& engine = GetEngine();
    if (!shown) {
        shown = Balance();  // the loaded balance shows as it is
    }
    Fly(engine.Time().time, engine.Screen().size);
    Count(engine.Time().deltaTime);
}

void MoneyFlightSystem::Fly(double now, glm::vec2 screenSize) {
    const host::UiLabel* counter = Counter();
    const host::Node* money = counter != nullptr ? counter->GetNode().Parent() : nullptr;
    const host::UiRect* pill = money != nullptr ? money->GetComponent<host::UiRect>() : nullptr;
    const glm::vec2 to = pill != nullptr ? pill->ScreenRect(screenSize).Center() : glm::vec2(0);
    std::vector<Coin> landed;
    for (const Coin& coin : coins) {
        host::Node* node = coin.node.Get();
        const float share =
            flightTime > 0 ? static_cast<float>((now - coin.start) / flightTime) : 1.0f;
        // A coin also counts as landed when its node is gone or there is no counter to fly to;
        // otherwise its value would stay held back from the displayed number.
        if (node == nullptr || share >= 1 || pill == nullptr) {
            landed.push_back(coin);
            continue;
        }
        // Quick at first and slowing as it reaches the counter, bowed out to one side.
        const float t = 1 - (1 - share) * (1 - share);
        // The bow points away from the counter. It shifts only the curve's control point, so the
        // path itself strays by half of it at most: 60 pixels for an arc of 120.
        const glm::vec2 bow = glm::vec2(coin.from.x < to.x ? -arc : arc, 0);
        const glm::vec2 middle = (coin.from + to) * 0.5f + bow;
        // A quadratic Bezier curve from start to counter. At half the flight time t is 0.75, which
        // weighs start, middle and counter by 0.0625, 0.375 and 0.5625.
        const glm::vec2 at = (1 - t) * (1 - t) * coin.from + 2 * (1 - t) * t * middle + t * t * to;
        if (auto* rect = node->GetComponent<host::UiRect>()) {
            rect->SetScreenPosition(at, screenSize);
        }
        node->SetLocalScale(glm::vec3(1.0f - 0.35f * t));
    }
    for (const Coin& coin : landed) {
        if (host::Node* node = coin.node.Get()) {
            GetEngine().Destroy(*node);
        }
    }
    std::erase_if(coins, [&landed](const Coin& coin) {
        return std::any_of(landed.begin(), landed.end(),
                           [&coin](const Coin& done) { return done.node == coin.node; });
    });
}

// Needs shown to hold a value, which LateUpdate makes sure of before calling.
void MoneyFlightSystem::Count(float frameTime) {
    host::UiLabel* counter = Counter();
    if (counter == nullptr) {
        return;
    }
    int flying = 0;
    for (const Coin& coin : coins) {
        flying += coin.value;
    }
    const double goal = static_cast<double>(Balance()) - flying;
    const double gap = goal - *shown;
    // The gap closes by a share per second and at least one unit a frame, so it always ends.
    const double step = gap * std::clamp(static_cast<double>(frameTime) * countRate, 0.0, 1.0);
    if (std::abs(gap) <= 1 || std::abs(step) >= std::abs(gap)) {
        shown = goal;
    } else {
        *shown += std::abs(step) < 1 ? (gap > 0 ? 1 : -1) : step;
    }
    const std::string text = std::to_string(static_cast<long long>(std::llround(*shown)));
    // The text is written and refitted only when the rounded number differs from what the label
    // holds.
    if (counter->text != text) {
        counter->text = text;
        FitToText::Refit(*counter);
    }
}

host::UiLabel* MoneyFlightSystem::Counter() const {
    if (game == nullptr) {
        return nullptr;
    }
    for (const ResourceData& entry : game->resourceData) {
        if (entry.Type == ResourceType::Money) {
            return entry.Text.Get();
        }
    }
    return nullptr;
}

int MoneyFlightSystem::Balance() const {
    return MoneyPlace::Balance(player.get());
}

LAPIDARY_REGISTER_COMPONENT(MoneyFlightSystem, "MoneyFlightSystem")
