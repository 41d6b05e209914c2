/*
 * Draws the scene view as immediate-mode ImGui widgets, rebuilt on each Draw from the engine's
 * current state: status text, then a recursive walk of the node tree, then the details of the
 * picked node. The tree and the details share only an address: clicking a row in DrawNode stores
 * it, and DrawSelection looks it up among the scene's nodes before reading anything through it. A
 * node that has left the scene is therefore compared but not dereferenced.
 */
#include "host/platform/overlay/scene_panel.h"

#include <imgui/imgui.h>

#include <string>

#include "host/app/engine.h"
#include "host/scene/class_registry.h"
#include "host/store/haptics.h"

namespace host {

void ScenePanel::Draw(Engine& engine) {
    ImGui::Text("frame %lld  time %.2f s  live components %zu",
                static_cast<long long>(engine.FrameCount()), engine.Time().frameTime,
                engine.GetScene().LiveComponentCount());
    const auto& pulses = engine.GetHaptics().Pulses();
    if (!pulses.empty()) {
        ImGui::Text("last haptic pulse: %s at %.2f s", ToString(pulses.back().kind),
                    pulses.back().time);
    }
    if (ImGui::BeginChild("tree", ImVec2(0, 260), true)) {
        for (const auto& root : engine.GetScene().Roots()) {
            DrawNode(*root);
        }
    }
    // ImGui wants EndChild after BeginChild whatever that returned, so it stays outside the if.
    ImGui::EndChild();
    DrawSelection(engine);
}

void ScenePanel::DrawNode(Node& node) {
    // The node's address as ID scope keeps the identical "##active" checkboxes, and siblings with
    // equal names, apart.
    ImGui::PushID(&node);
    bool active = node.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) {
        node.SetActive(active);
    }
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (node.ChildCount() == 0) {
        flags |= ImGuiTreeNodeFlags_Leaf;
    }
    if (selected == &node) {
        flags |= ImGuiTreeNodeFlags_Selected;
    }
    if (!node.ActiveInHierarchy()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    }
    const bool open = ImGui::TreeNodeEx(node.Name().c_str(), flags);
    if (!node.ActiveInHierarchy()) {
        ImGui::PopStyleColor();
    }
    // Refers to the last item drawn, the row itself, so it must come before the children are
    // drawn.
    if (ImGui::IsItemClicked()) {
        selected = &node;
    }
    if (open) {
        for (const auto& child : node.Children()) {
            DrawNode(*child);
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void ScenePanel::DrawSelection(Engine& engine) {
    Node* node = nullptr;
    engine.GetScene().ForEachNode([&](Node& candidate) {
        if (&candidate == selected) {
            node = &candidate;
        }
    });
    if (node == nullptr) {
        ImGui::TextDisabled("select a node");
        return;
    }
    const glm::vec3 p = node->Position();
    ImGui::Text("%s  tag '%s'  at (%.2f, %.2f, %.2f)", node->Path().c_str(), node->Tag().c_str(),
                p.x, p.y, p.z);
    for (const auto& component : node->Components()) {
        const ComponentClass* type = ClassRegistry::Instance().ClassOf(*component);
        const std::string title = component->ClassName() + (component->Enabled() ? "" : " (off)");
        // The header is drawn before type is tested, so a component with no registered class still
        // shows its title.
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type) {
            const void* object = type->object(*component);
            for (const FieldInfo& field : type->fields.All()) {
                const std::string value = field.write(object).dump();
                ImGui::TextWrapped("%s: %s", field.name.c_str(), value.c_str());
            }
        }
    }
}

}  // namespace host
