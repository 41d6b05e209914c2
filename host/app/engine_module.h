#pragma once

namespace host {

// A host facility that takes part in the frame: physics, navigation, tweens, input. The
// engine calls the hooks in the frame order; each module does its own part.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // After the fixed updates of one physics step: the step itself and its callbacks.
    virtual void FixedStep(float /*dt*/) {}
    // Before the component updates of a frame (input is read here).
    virtual void BeforeUpdates(float /*dt*/) {}
    // After the component updates (navigation agents move here).
    virtual void AfterUpdates(float /*dt*/) {}
    // After the routine pass (tweens advance here).
    virtual void Animate(float /*dt*/) {}
    // The scene's content is about to be replaced.
    virtual void SceneUnloading() {}
};

}  // namespace host
