#pragma once

namespace host {

// The player's say over full screen where the program around the game offers one in the game's
// settings (a browser page, which asks for the whole screen on a phone's first tap). The desktop
// window has its own key for it, and tests and headless runs have no screen: this default
// offers nothing.
class FullScreenChoice {
public:
    virtual ~FullScreenChoice() = default;

    virtual bool Offered() const { return false; }
    virtual bool Wanted() const { return false; }
    virtual void SetWanted(bool /*on*/) {}
};

}  // namespace host
