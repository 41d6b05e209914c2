#pragma once
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/view/visual.h"

class UnlockableObject;

// Until it is bought a station stands as a pale outline of itself: each of its parts gets an
// outline in its place, and what would otherwise show of it (a conveyor running with nothing
// on it) is not drawn. Bought, or opened at loading, it shows itself and the outlines go.
// It only draws: its colliders, points and the unlocking are the station's own.
class StationGhost : public host::Component {
public:
    // The pieces whose outlines stand in their place, each the box of its own mesh.
    std::vector<host::NodeRef> parts;
    std::vector<host::ComponentRef<host::Visual>> hide;  // not drawn while the station is locked
    // The library's outline, a unit box: one mesh for every outline, so one draw for them all.
    static constexpr const char* outlineMesh = "GhostBox";

    static void Describe(host::Fields<StationGhost>& fields) {
        fields.Add("parts", &StationGhost::parts);
        fields.Add("hide", &StationGhost::hide);
    }

    void Start() override;
    void Update() override;

    // Whether the outline shows now.
    bool Ghosted() const { return ghosted; }

private:
    bool Open() const;
    void Show(bool open);

    std::vector<host::NodeRef> outlines;
    // Found at the start: looking among the node's components for it in every frame of every
    // station was a twentieth of a whole-game run.
    host::ComponentRef<UnlockableObject> station;
    bool ghosted = false;
    bool shown = false;
};
