/*
 * Keeps named values in one flat list and finds them by a linear search on name and kind together,
 * so a bool and a float may share a name without meeting. The setters write through the pointer
 * the search returns and skip a miss, while the getters turn a miss into false or zero. Bools sit
 * in the same float field as 1 or 0.
 */
#include "host/animation/animator.h"

namespace host {

AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterKind kind) {
    for (auto& parameter : parameters) {
        if (parameter.name == name && parameter.kind == kind) {
            return &parameter;
        }
    }
    return nullptr;
}

const AnimatorParameter* Animator::Find(const std::string& name, AnimatorParameterKind kind) const {
    for (const auto& parameter : parameters) {
        if (parameter.name == name && parameter.kind == kind) {
            return &parameter;
        }
    }
    return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* parameter = Find(name, AnimatorParameterKind::Bool)) {
        parameter->value = value ? 1.0f : 0.0f;
    }
}

void Animator::SetFloat(const std::string& name, float value) {
    if (auto* parameter = Find(name, AnimatorParameterKind::Float)) {
        parameter->value = value;
    }
}

// Walks the list itself instead of using Find, so every bool entry with another name is written,
// duplicates included.
void Animator::SetBoolsExcept(const std::string& name, bool value) {
    for (auto& parameter : parameters) {
        if (parameter.kind == AnimatorParameterKind::Bool && parameter.name != name) {
            parameter.value = value ? 1.0f : 0.0f;
        }
    }
}

bool Animator::GetBool(const std::string& name) const {
    const auto* parameter = Find(name, AnimatorParameterKind::Bool);
    return parameter != nullptr && parameter->value != 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    const auto* parameter = Find(name, AnimatorParameterKind::Float);
    return parameter != nullptr ? parameter->value : 0.0f;
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::Animator, "Animator")
