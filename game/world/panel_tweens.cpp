#include "game/world/panel_tweens.h"

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

namespace {

// Puts every tween of the node back to its start and drops it: a rewound tween left paused
// would stay listed for as long as the node lives, one more with every press.
void RewindAndDrop(host::TweenEngine& tweens, host::Node& node) {
    tweens.Rewind(node);
    tweens.Kill(node);
}

}  // namespace

void PanelTweens::PopIn(host::Engine& engine, host::Node& panel) {
    host::TweenEngine& tweens = engine.Tweens();
    panel.SetLocalScale(glm::vec3(0));
    RewindAndDrop(tweens, panel);
    panel.SetLocalScale(glm::vec3(0));  // a rewound tween may have put its own start back
    tweens.Scale(panel, popInScale, popInTime)->OnComplete([&tweens, ref = panel.Ref()] {
        if (host::Node* live = ref.Get()) {
            tweens.Scale(*live, 1.0f, settleTime);
        }
    });
}

void PanelTweens::PopOut(host::Engine& engine, host::Node& panel, std::function<void()> done) {
    // A panel left while it still pops in shrinks from where it is; the pop-in's settling step
    // would otherwise grow it again under the pop-out.
    engine.Tweens().Kill(panel);
    engine.Tweens().Scale(panel, popOutScale, popOutTime)->OnComplete(std::move(done));
}

void PanelTweens::Shake(host::Engine& engine, host::Node& button) {
    host::TweenEngine& tweens = engine.Tweens();
    RewindAndDrop(tweens, button);
    tweens.ShakePosition(button, shakeTime, glm::vec3(shakeStrength), shakeVibrato,
                         shakeRandomness);
}
