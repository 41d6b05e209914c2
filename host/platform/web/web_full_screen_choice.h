#pragma once
#include "host/app/full_screen_choice.h"

namespace host {

// The page's full-screen choice (`lapidary.setFullScreenWanted`, kept by the page in its local
// storage), offered where the page would ask for the whole screen: a phone's browser that has
// not installed the game full screen.
class WebFullScreenChoice : public FullScreenChoice {
public:
    bool Offered() const override;
    bool Wanted() const override;
    void SetWanted(bool on) override;
};

}  // namespace host
