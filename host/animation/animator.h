#pragma once
#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

enum class AnimatorParameterKind { Float = 0, Bool = 1 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    float value = 0;  // a bool is 0 or 1

    static void Describe(Fields<AnimatorParameter>& fields) {
        fields.Add("name", &AnimatorParameter::name);
        fields.Add("kind", &AnimatorParameter::kind);
        fields.Add("value", &AnimatorParameter::value);
    }
};

// A character's animation controller: named bool and float parameters that the renderer
// reads to pose the character. Setting an unknown name does nothing.
class Animator : public Component {
public:
    std::vector<AnimatorParameter> parameters;

    static void Describe(Fields<Animator>& fields) {
        fields.Add("parameters", &Animator::parameters);
    }

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    // Every bool parameter not called `name` gets `value`: one pass, for characters that
    // show one pose at a time.
    void SetBoolsExcept(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }

private:
    AnimatorParameter* Find(const std::string& name, AnimatorParameterKind kind);
    const AnimatorParameter* Find(const std::string& name, AnimatorParameterKind kind) const;
};

}  // namespace host

LAPIDARY_ENUM_NAMES(host::AnimatorParameterKind, {host::AnimatorParameterKind::Float, "Float"},
                    {host::AnimatorParameterKind::Bool, "Bool"})
