/*
 * Pushes raw SDL events into SDL's queue and checks what PollEvents makes of them in InputState.
 * The fixture's helpers only queue events; nothing reaches `input` until Poll, so the events
 * between two polls make up one frame. The same `input` is passed each time: held keys and the
 * pointer carry over, while edges such as f1Pressed last for one poll.
 */
#include "host/platform/sdl_window.h"

#include <gtest/gtest.h>

// The test plays the operating system: it pushes raw SDL events and reads InputState back.
#include <SDL2/SDL.h>

#include <cstdlib>

namespace host {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when its video part starts, so it has to be set before Create. The last
        // argument overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = SdlWindow::Create("lapidary test", 0, 0, &error);
        // GTEST_SKIP returns from SetUp, so the Poll below is not reached with a null window, and
        // the test body does not run.
        if (!window) {
            GTEST_SKIP() << "no window can be made here: " << error;
        }
        Poll();  // whatever the window produced while opening
    }

    // Returns the fixture's own `input`, not a copy, so a reference kept from one poll shows the
    // results of later ones.
    const InputState& Poll() {
        window->PollEvents(input);
        return input;
    }

    static void Key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.scancode = code;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }

    static void Button(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // SDL gives touch positions as fractions of the window from 0 to 1, unlike the pixels that
    // Button takes.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    static void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<SdlWindow> window;
    InputState input;
};

TEST_F(SdlWindowTest, OpensPortraitWithAContext) {
    // SetUp asked for 0 by 0, which has to come out as the default size.
    EXPECT_EQ(window->WindowSize(),
              glm::ivec2(SdlWindow::kDefaultWidth, SdlWindow::kDefaultHeight));
    EXPECT_EQ(window->DrawableSize(), window->WindowSize());
    EXPECT_FLOAT_EQ(window->PixelScale(), 1.0f);
    EXPECT_NE(window->NativeContext(), nullptr);
    EXPECT_FALSE(window->Minimised());
}

TEST_F(SdlWindowTest, KeysAreHeldAndEdgesLastOneFrame) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_F1, true);
    Key(SDL_SCANCODE_Q, true);  // not one of ours
    EXPECT_TRUE(Poll().keys.w);
    EXPECT_TRUE(input.keys.f1 && input.keys.f1Pressed);

    Key(SDL_SCANCODE_F1, true, true);  // auto-repeat is not a new press
    EXPECT_TRUE(Poll().keys.w);
    EXPECT_TRUE(input.keys.f1);
    EXPECT_FALSE(input.keys.f1Pressed);

    // The key is held both before and after this poll. Only the queued events show the new press;
    // comparing held states would miss it.
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_F1, false);
    Key(SDL_SCANCODE_F1, true);
    EXPECT_FALSE(Poll().keys.w);
    EXPECT_TRUE(input.keys.f1Pressed);
}

TEST_F(SdlWindowTest, F11TogglesFullscreenAndReportsTheEdge) {
    const bool before = window->Fullscreen();
    Key(SDL_SCANCODE_F11, true);
    EXPECT_TRUE(Poll().keys.f11Pressed);
    Key(SDL_SCANCODE_F11, false);
    Key(SDL_SCANCODE_F11, true);
    Poll();
    EXPECT_EQ(window->Fullscreen(), before);  // twice is back where it was
}

TEST_F(SdlWindowTest, MouseAndFirstFingerDriveOnePointer) {
    Button(true, 10, 20);
    // Bound to the fixture's `input`, so the bare Poll calls below refresh what this refers to.
    const InputState::Pointer& pointer = Poll().pointer;
    EXPECT_TRUE(pointer.down && pointer.pressed);
    EXPECT_EQ(pointer.position, glm::vec2(10, 20));
    Button(false, 12, 22);
    Poll();
    EXPECT_TRUE(!pointer.down && pointer.released && !pointer.pressed);

    // A finger, its mouse echo (ignored), and a second finger (ignored while the first is down).
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // SDL puts this id on mouse events it makes up from touches. If it counted, the pointer would
    // jump to (1, 1).
    Button(true, 1, 1, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Poll();
    EXPECT_TRUE(pointer.down && pointer.pressed && pointer.touch);
    // The fractions are scaled by the window size: 0.5 of 540 is 270, and 0.25 of 960 is 240.
    EXPECT_EQ(pointer.position, glm::vec2(270, 240));
    // The second finger moves and lifts while the first stays down, so neither event may move or
    // release the pointer. Only finger 7 counts, taking y to 0.5 of 960, which is 480.
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Poll();
    EXPECT_TRUE(pointer.down && !pointer.released);
    EXPECT_EQ(pointer.position, glm::vec2(270, 480));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Poll();
    EXPECT_TRUE(!pointer.down && pointer.released);

    // A tap within one frame is both pressed and released.
    Button(true, 5, 5);
    Button(false, 5, 5);
    Poll();
    EXPECT_TRUE(pointer.pressed && pointer.released && !pointer.down);
}

// Releases go to whichever window has focus: losing it must not leave anything held.
TEST_F(SdlWindowTest, LosingFocusReleasesEverything) {
    Key(SDL_SCANCODE_D, true);
    Button(true, 10, 10);
    Poll();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Poll();
    EXPECT_FALSE(input.keys.d);
    EXPECT_FALSE(input.pointer.down);
    // The loss of focus must itself raise the release edge, as no button-up event was queued.
    EXPECT_TRUE(input.pointer.released);
}

TEST_F(SdlWindowTest, WindowEventsAndQuit) {
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_TRUE(Poll().window.resized);
    // With no new event queued, the next poll has to clear the flag.
    EXPECT_FALSE(Poll().window.resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(Poll().window.quitRequested);
    EXPECT_FALSE(input.gamepad.connected);  // none in CI
    EXPECT_EQ(input.gamepad.leftStick, glm::vec2(0));
}

// An overlay may take a press, but the release still reaches the game.
TEST_F(SdlWindowTest, HookKeepsPressesButNeverReleases) {
    window->SetEventHook([](const void*) { return true; });
    Button(true, 10, 10);
    EXPECT_FALSE(Poll().pointer.down);
    // Without the hook the same press gets through, which gives the release below a held pointer
    // to let go of.
    window->SetEventHook(nullptr);
    Button(true, 10, 10);
    EXPECT_TRUE(Poll().pointer.down);
    window->SetEventHook([](const void*) { return true; });
    Button(false, 10, 10);
    EXPECT_TRUE(Poll().pointer.released);
}

TEST_F(SdlWindowTest, SetSizeResizesAndIgnoresNonsense) {
    window->SetSize(300, 400);
    EXPECT_EQ(window->WindowSize(), glm::ivec2(300, 400));
    // A size that is not positive leaves the last good one in place.
    window->SetSize(0, -5);
    EXPECT_EQ(window->WindowSize(), glm::ivec2(300, 400));
}

// Stands outside the fixture, whose SetUp would open a window with the working driver first.
TEST(SdlWindowCreateTest, NoDisplayIsAnErrorNotACrash) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    const auto window = SdlWindow::Create("lapidary test", 100, 100, &error);
    // Switched back before the checks, so the missing driver's name does not stay in the
    // environment of the test process.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
