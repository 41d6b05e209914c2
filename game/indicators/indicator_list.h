#pragma once
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "game/world/indicator_follow.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "host/scene/scene.h"
#include "host/ui/ui_rect.h"

// The live indicators of one system (bubbles, progress rings), each a record with the
// indicator node `Transform`, the world node `Target` it hangs over and the `Placed` flag.
// Records are held by shared pointer, so that the per-frame walk over a snapshot of the list
// and the list itself see the same record.
template <class Data>
class IndicatorList {
public:
    using Entry = std::shared_ptr<Data>;

    const std::vector<Entry>& Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }

    // The first record that `match` accepts, or null.
    template <class Match>
    Entry Find(Match match) const {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&match](const Entry& entry) { return match(*entry); });
        return found != entries.end() ? *found : nullptr;
    }

    // A new record over `target`, its node made from the template under `parent` and parked
    // off screen until its first frame; null without a parent or when the template cannot be
    // built (IndicatorFollow::Spawn reports that).
    Entry Spawn(host::Engine& engine, const host::TemplateRef& prefab, host::Node* parent,
                host::Node& target) {
        if (parent == nullptr || !prefab) {
            return nullptr;
        }
        host::Node* node = IndicatorFollow::Spawn(engine, prefab, *parent);
        if (node == nullptr) {
            return nullptr;
        }
        auto entry = std::make_shared<Data>();
        entry->Transform = node->Ref();
        entry->Target = target.Ref();
        entries.push_back(entry);
        return entry;
    }

    // Drops the record and destroys its node.
    void Destroy(host::Engine& engine, const Entry& entry) {
        const Entry keep = entry;  // it may be the caller's own copy in the list
        std::erase(entries, keep);
        if (host::Node* node = keep->Transform.Get()) {
            engine.Destroy(*node);
        }
    }

    // The frame's walk over a snapshot: a record whose node or target is gone is destroyed;
    // every other node eases towards its target's screen point (raised by `adjust`), its
    // first frame straight onto it, and `then(entry, node, world, point)` follows with the
    // target's world position, the point missing where the target has none (no camera, or
    // behind it).
    template <class Then>
    void Follow(host::Engine& engine, float speed, glm::vec3 adjust, Then then) {
        Follow(
            engine, speed, adjust,
            [](const Entry&, const host::UiRect&, glm::vec2, glm::vec2 point, glm::vec2) {
                return point;
            },
            then);
    }

    // The same, with `place(entry, rect, extent, point, screenSize)` choosing where on the
    // screen the indicator's pivot goes for its target's point (offsets, keeping clear of the
    // edges), `extent` being the indicator's drawn size.
    template <class Place, class Then>
    void Follow(host::Engine& engine, float speed, glm::vec3 adjust, Place place, Then then) {
        if (entries.empty()) {
            return;
        }
        const host::Camera* camera = follow.MainCamera(engine.GetScene());
        const float share = IndicatorFollow::Share(speed, engine.Time().deltaTime);
        const glm::vec2 screenSize = engine.Screen().size;
        const IndicatorFollow::ViewKey view = IndicatorFollow::KeyOf(camera, screenSize);
        const IndicatorFollow::Projector project(camera, screenSize);
        IndicatorFollow::ParentFrame frame;
        const std::vector<Entry> snapshot = entries;
        for (const Entry& entry : snapshot) {
            if (IndicatorFollow::IsGone(entry->Target) ||
                IndicatorFollow::IsGone(entry->Transform)) {
                Destroy(engine, entry);
                continue;
            }
            host::Node& node = *entry->Transform.Get();
            const glm::vec3 world = entry->Target->Position() + entry->Lift;
            IndicatorFollow::Rest& rest = entry->Rest;
            // Most indicators hang still over still targets: the work is kept for those that
            // move, or that the view moves past.
            if (rest.Holds(view, world)) {
                then(entry, node, world, std::optional<glm::vec2>(rest.point));
                continue;
            }
            const std::optional<glm::vec2> point = project(world + adjust);
            rest.settled = false;
            host::UiRect* rect = ElementOf(*entry, node);
            if (point && rect != nullptr) {
                const glm::vec2 goal =
                    place(entry, *rect, rect->size * frame.ScaleOf(*rect), *point, screenSize);
                // The pivot moves with the offset from the anchor.
                glm::vec2 gap = goal - frame.PivotOf(*rect, screenSize);
                const float step = entry->Placed ? share : 1.0f;
                // Offsets count in the parent's units, which a scaled canvas draws larger or
                // smaller than a pixel.
                rect->position += gap * step / frame.ParentScale();
                gap *= 1.0f - step;
                entry->Placed = true;
                // The last hair of an ease is not worth frames of work: it lands, and rests.
                if (glm::dot(gap, gap) <
                    IndicatorFollow::restDistance * IndicatorFollow::restDistance) {
                    rect->position += gap;
                    rest = {true, view, world, *point};
                }
            }
            then(entry, node, world, point);
        }
    }

private:
    // The node's first element, as GetComponent finds it: components are only ever added
    // after it, so the kept one stays the first while it lives on that node.
    static host::UiRect* ElementOf(Data& data, host::Node& node) {
        host::UiRect* kept = data.Element.Get();
        if (kept != nullptr && &kept->GetNode() == &node) {
            return kept;
        }
        host::UiRect* found = node.GetComponent<host::UiRect>();
        data.Element = host::ComponentRef<host::UiRect>(found);
        return found;
    }

    std::vector<Entry> entries;
    IndicatorFollow follow;
};
