/*
 * Keeps a node's place in the tree, its cached world transform and its active flags in step with
 * each other. Setters, world-space ones included, end in the three local values and mark the
 * subtree dirty; getters rebuild the world matrix and rotation on demand, asking the parent first.
 * Reparenting or toggling an attached node recomputes the inherited active flags before the scene
 * hears of it through SyncLiveness.
 */
#include "host/scene/node.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "host/core/assert.h"
#include "host/scene/scene.h"

namespace host {
namespace {

glm::quat FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Yaw, then pitch, then roll, applied to the vector from the right: the usual order for
    // a +Z-forward, +Y-up world.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Undoes FromEuler by reading the angles off the rotation matrix, which glm indexes as
// m[column][row]: for yaw * pitch * roll, m[2][1] is minus the sine of the pitch.
glm::vec3 ToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
    float y = 0;
    float z = 0;
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a degree of straight up or down, yaw and roll turn about the same axis and
        // cannot be told apart: roll stays 0 and yaw carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Negative angles move up by a full turn: -90 is reported as 270.
        if (degrees[i] < 0) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

}  // namespace

// Null leaves an empty ref. The weak pointer tells whether the node still lives and the raw one is
// the quick way to it, so both are set together.
NodeRef::NodeRef(Node* node) {
    if (node != nullptr) {
        this->node = node->weak_from_this();
        raw = node;
    }
}

NodeRef::NodeRef(Node& node) : node(node.weak_from_this()), raw(&node) {}

Node::Node(Scene& scene, std::string name)
    : scene(&scene), name(std::move(name)), instanceId(scene.nextInstanceId++) {}

Node::~Node() = default;

void Node::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    // Outside the live tree only the node's own flag is recorded.
    if (!attached) {
        return;
    }
    RefreshHierarchyActive(parent == nullptr || parent->activeInHierarchy);
    scene->SyncLiveness(*this);
}

// Works downwards, each node handing its result to its children, so the caller supplies the
// parent's flag (true for a root). A child with activeSelf set still comes out inactive under an
// inactive parent.
void Node::RefreshHierarchyActive(bool parentActive) {
    activeInHierarchy = attached && parentActive && activeSelf;
    for (const auto& child : children) {
        child->RefreshHierarchyActive(activeInHierarchy);
    }
}

Node* Node::Child(std::size_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

// A linear search of the parent's children, or of the scene's roots for a parentless node; -1 when
// that list does not hold it.
int Node::SiblingIndex() const {
    const auto& siblings = parent != nullptr ? parent->children : scene->Roots();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        return;
    }
    // A node hung under itself or its own subtree, or into another scene, is a mistake of the
    // caller, not a request to ignore.
    LAPIDARY_ASSERT(newParent == nullptr || &newParent->GetScene() == scene);
    for (const Node* up = newParent; up != nullptr; up = up->parent) {
        LAPIDARY_ASSERT(up != this);
    }
    // The world pose is read before the links change, since it is computed through the old parent.
    // Reading it also leaves the node clean, so marking it dirty below is sure to raise the
    // version.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    // The sibling list owns the node: without this extra reference, erasing it there could free it
    // in the middle of the move.
    std::shared_ptr<Node> self = shared_from_this();
    auto& oldSiblings = parent != nullptr ? parent->children : scene->roots;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), self), oldSiblings.end());
    parent = newParent;
    auto& newSiblings = parent != nullptr ? parent->children : scene->roots;
    // The node becomes the last sibling, whatever its index was before.
    newSiblings.push_back(self);

    if (worldPositionStays) {
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1);
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetLocalScale(worldScale / parentScale);
    }
    // Needed even after the setters above: if the local values came out bitwise the same, or were
    // not touched, nothing has yet dropped the matrix computed under the old parent.
    MarkTransformDirty();
    if (attached) {
        RefreshHierarchyActive(parent == nullptr || parent->activeInHierarchy);
        scene->SyncLiveness(*this);
    }
}

// Takes the first child of the right name at each level and never backs up: with two children "a"
// of which only the second has a "b", "a/b" finds nothing. For "spawnPoints/0" the first part ends
// at index 11 and the second starts at 12.
Node* Node::Find(const std::string& path) const {
    const Node* current = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Node* next = nullptr;
        for (const auto& child : current->children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        if (slash == std::string::npos) {
            return const_cast<Node*>(current);
        }
        start = slash + 1;
    }
    return nullptr;
}

std::string Node::Path() const {
    return parent != nullptr ? parent->Path() + "/" + name : name;
}

// Setting the pose a node already has (agents standing, bodies at rest) keeps it clean, so
// nothing that follows it is recomputed. Bitwise, so a signed zero still counts as a change.
template <class T>
static bool Same(const T& a, const T& b) {
    // Unlike ==, this also treats a NaN as equal to one with the same bits.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void Node::SetLocalPosition(glm::vec3 value) {
    if (Same(value, localPosition)) {
        return;
    }
    localPosition = value;
    MarkTransformDirty();
}

void Node::SetLocalRotation(glm::quat value) {
    // Normalized before the comparison, because the stored value is: a scaled copy of the current
    // rotation can then still count as no change.
    const glm::quat normalized = glm::normalize(value);
    if (Same(normalized, localRotation)) {
        return;
    }
    localRotation = normalized;
    MarkTransformDirty();
}

void Node::SetLocalScale(glm::vec3 value) {
    if (Same(value, localScale)) {
        return;
    }
    localScale = value;
    MarkTransformDirty();
}

glm::vec3 Node::LocalEulerAngles() const {
    return ToEuler(localRotation);
}

void Node::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(FromEuler(degrees));
}

const glm::mat4& Node::LocalToWorld() const {
    if (transformDirty) {
        // Scale acts first, then rotation, then translation: with scale 2 and position (5, 0, 0),
        // the local point (1, 0, 0) lands on (7, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition) *
                          glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1), localScale);
        localToWorld = parent != nullptr ? parent->LocalToWorld() * local : local;
        // Composed from quaternions, because the matrix has scale mixed into its axes.
        worldRotation = parent != nullptr ? parent->Rotation() * localRotation : localRotation;
        transformDirty = false;
    }
    return localToWorld;
}

glm::vec3 Node::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Node::Rotation() const {
    LocalToWorld();  // refreshes the cached world rotation with the matrix
    return worldRotation;
}

// Multiplies the scales axis by axis up to the root, ignoring rotations between them. It is not
// cached, so each call walks the ancestors.
glm::vec3 Node::LossyScale() const {
    return parent != nullptr ? parent->LossyScale() * localScale : localScale;
}

void Node::SetPosition(glm::vec3 value) {
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(value) : value);
}

void Node::SetRotation(glm::quat value) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Node::EulerAngles() const {
    return ToEuler(Rotation());
}

void Node::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

glm::vec3 Node::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 Node::InverseTransformPoint(glm::vec3 world) const {
    const glm::mat4& toWorld = LocalToWorld();
    // LocalToWorld() must run first: a version stands for one matrix only while the node is clean.
    // The initial inverseVersion differs from version 0, so the first call computes the inverse.
    if (inverseVersion != transformVersion) {
        worldToLocal = glm::inverse(toWorld);
        inverseVersion = transformVersion;
    }
    return glm::vec3(worldToLocal * glm::vec4(world, 1));
}

glm::vec3 Node::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Node::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

void Node::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 direction = target - Position();
    // A target closer than about 1e-6 gives no direction to face, and the rotation stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 right = glm::cross(worldUp, forward);
    // Looking along worldUp leaves no sideways axis, so world Z stands in for it. Looking straight
    // up with the default worldUp gives right (-1, 0, 0) and up (0, 0, 1).
    if (glm::dot(right, right) < 1e-12f) {
        right = glm::cross(glm::vec3(0, 0, 1), forward);
    }
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

Component* Node::AddComponent(std::shared_ptr<Component> component) {
    // The component must not be null. Its node is set, and it is in the list, before the scene is
    // told, so whatever the scene runs on it can already reach both.
    component->node = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    scene->ComponentAdded(*this, *raw);
    return raw;
}

void Node::MarkTransformDirty() {
    // A dirty node's descendants are dirty already (a child can only be recomputed after its
    // parent), so a stack of nodes moved one by one stays linear.
    // Bumped only when the node turns dirty: whoever saw the last version read the pose, so
    // the node was clean then and its next change comes through here.
    if (transformDirty) {
        return;
    }
    transformDirty = true;
    ++transformVersion;
    scene->TransformChanged();
    for (const auto& child : children) {
        child->MarkTransformDirty();
    }
}

}  // namespace host
