/*
 * Lays tweens and callbacks out as pieces with start times, then plays them by moving one timeline
 * position. Until the sequence starts, the building calls check each new piece and grow the cycle
 * duration to cover it; Startup then sorts the pieces. ApplyAt walks them from the old position to
 * the new, and Visit runs a crossed callback or moves a nested tween to its local time. A callback
 * may move or end the sequence, so the walk stops once the timeline stamp or active state changes.
 */
#include "host/tween/tween_sequence.h"

#include <algorithm>

#include "host/core/float_math.h"
#include "host/scene/node.h"

namespace host {
TweenSequence::TweenSequence(Node& owner) : Tween(NodeRef(owner), 0, Ease::Linear) {}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    if (Accepts(tween)) {
        Place(CycleDuration(), tween);
    }
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    if (Accepts(tween)) {
        // Only Place sets lastInsert, so an interval or callback added in between does not shift
        // where the tween joins.
        Place(lastInsert, tween);
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(float at, const TweenHandle& tween) {
    if (Accepts(tween)) {
        Place(NonNegative(at), tween);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (CanBuild()) {
        SetCycleDuration(CycleDuration() + NonNegative(seconds));
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(CycleDuration(), std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> callback) {
    if (CanBuild() && callback) {
        const float start = NonNegative(at);
        pieces.push_back(Piece{start, nullptr, std::move(callback)});
        SetCycleDuration(std::max(CycleDuration(), start));
    }
    return *this;
}

bool TweenSequence::CanBuild() const {
    // Once it has started, or once a sequence has taken it in, its length is fixed.
    return IsActive() && !IsStarted() && !IsNested();
}

bool TweenSequence::Accepts(const TweenHandle& tween) const {
    if (!tween || tween.get() == this || !CanBuild()) {
        return false;
    }
    // A nested sequence cannot take pieces, so no sequence can end up inside itself.
    return tween->IsActive() && !tween->started && !tween->nested;
}

void TweenSequence::Place(float at, const TweenHandle& tween) {
    tween->nested = true;
    if (tween->loops < 0) {
        tween->loops = 1;
    }
    // The delay moves into the start and is then cleared, so it is not waited twice: a 2 s tween
    // with a 0.5 s delay placed at 1 starts at 1.5, and the timeline grows to at least 3.5.
    const float start = at + tween->delay;
    tween->delay = 0;
    tween->elapsedDelay = 0;
    lastInsert = start;
    pieces.push_back(Piece{start, tween, {}});
    SetCycleDuration(std::max(CycleDuration(), start + tween->Duration()));
}

void TweenSequence::Startup(Node& /*owner*/) {
    // Insert can add pieces out of time order; the stable sort keeps pieces with equal starts in
    // the order they were added.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.start < b.start; });
}

void TweenSequence::ApplyAt(Node& /*owner*/, float cycleTime, bool jump) {
    const float length = CycleDuration();
    const float to = length > 0 ? Progress(cycleTime) * length : 0.0f;
    const float from = position;
    const bool includeFrom = freshStart;
    // Both are stored before any piece runs, so that a callback which moves the sequence does not
    // have its new state overwritten. After a jump, callbacks exactly at the landing point are
    // still due.
    position = to;
    freshStart = jump;
    const std::uint64_t stamp = TimelineStamp();
    // Forwards in timeline order, backwards in reverse, so that pieces animating the same
    // value hand it on from one to the next.
    if (to >= from) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!Visit(pieces[i], from, to, jump, includeFrom, stamp)) {
                return;
            }
        }
        return;
    }
    for (std::size_t i = pieces.size(); i-- > 0;) {
        if (!Visit(pieces[i], from, to, jump, includeFrom, stamp)) {
            return;
        }
    }
}

bool TweenSequence::Visit(Piece& piece, float from, float to, bool jump, bool includeFrom,
                          std::uint64_t stamp) {
    const bool forward = to >= from;
    if (!piece.tween) {
        if (jump || !piece.callback) {
            return true;
        }
        // A step leaves out the point it came from, so neighbouring steps do not run a callback
        // twice: from 1 to 2 runs the one at 2, not the one at 1.
        const bool crossed =
            forward
                ? (piece.start > from || (includeFrom && piece.start == from)) && piece.start <= to
                : piece.start >= to && piece.start < from;
        if (!crossed) {
            return true;
        }
        const std::function<void()> callback = piece.callback;  // it may end the sequence
        callback();
        return IsActive() && TimelineStamp() == stamp;
    }
    Tween& tween = *piece.tween;
    if (!tween.IsActive() || (to < piece.start && !tween.started)) {
        return true;
    }
    const double full = tween.FullDuration();
    const double local = std::clamp(static_cast<double>(to) - piece.start, 0.0, full);
    // A jump that lands before or inside a piece lets it announce its end again. The start test
    // covers zero-length pieces, whose local time is never below their full length.
    if (jump && (piece.start >= to || local < full)) {
        tween.reachedEnd = false;
    }
    const bool announces = !jump && forward && local >= full && !tween.reachedEnd;
    if (tween.started && local == tween.elapsed && !announces) {
        return true;
    }
    tween.MoveNested(local, jump);
    return IsActive() && TimelineStamp() == stamp;
}

void TweenSequence::Ended() {
    for (Piece& piece : pieces) {
        if (piece.tween && piece.tween->IsActive()) {
            piece.tween->Die();
        }
        piece.callback = nullptr;
    }
}

}  // namespace host
