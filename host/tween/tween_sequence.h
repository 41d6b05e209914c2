#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "host/tween/tween.h"

namespace host {

// A timeline of tweens, intervals and callbacks that plays as one tween. The pieces belong to
// the sequence from the moment they are added: they no longer run on their own, and they end
// with it. A piece's own delay moves its place on the timeline; a piece that loops forever
// plays once. A piece whose target is destroyed drops out without its completion while the
// rest play on. The timeline can only be built before the sequence has started; pieces that
// have started, already belong to a sequence, or would contain this one are refused.
// Killing a sequence with complete=true sets every piece to its end value and runs only the
// sequence's own completion, not the callbacks along the way.
class TweenSequence : public Tween {
public:
    explicit TweenSequence(Node& owner);

    TweenSequence& Append(const TweenHandle& tween);
    // Starts together with the piece added last (at that piece's place on the timeline).
    TweenSequence& Join(const TweenHandle& tween);
    TweenSequence& Insert(float at, const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float at, std::function<void()> callback);

protected:
    void Startup(Node& owner) override;
    void ApplyAt(Node& owner, float cycleTime, bool jump) override;
    void Ended() override;

private:
    struct Piece {
        float start = 0;
        TweenHandle tween;               // null for a callback
        std::function<void()> callback;  // only for a callback
    };

    bool CanBuild() const;
    bool Accepts(const TweenHandle& tween) const;
    void Place(float at, const TweenHandle& tween);
    // false when a callback killed, rewound or otherwise moved the sequence.
    bool Visit(Piece& piece, float from, float to, bool jump, bool includeFrom,
               std::uint64_t stamp);

    std::vector<Piece> pieces;
    float lastInsert = 0;
    float position = 0;      // where the timeline stood after the last move
    bool freshStart = true;  // callbacks right at `position` are still to run
};

}  // namespace host
