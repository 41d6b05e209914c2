/*
 * Draws the overlay on top of a real rendered frame and judges it by the pixels read back. The
 * scene is cleared to black, so lit pixels must come from the overlay. Each frame polls events,
 * calls NewFrame, draws the scene, then calls Render.
 */
#include "host/platform/overlay/dev_overlay.h"

#include <gtest/gtest.h>

#include "host/platform/gl/gl_test_support.h"

namespace host::render_test {
namespace {

class DevOverlayTest : public GlTest {};

TEST_F(DevOverlayTest, DrawsItsPanelsOnlyWhileShown) {
    DevOverlay overlay;
    std::string error;
    ASSERT_TRUE(overlay.Init(*window, &error)) << error;
    int drawn = 0;
    overlay.AddPanel("Scene", [&drawn] { ++drawn; });
    overlay.AddPanel("Nothing", nullptr);  // ignored, never called
    for (int i = 0; i < 10; ++i) {
        overlay.PushFrameTime(16.0f + static_cast<float>(i));
    }
    RenderFrame frame;
    frame.clearColor = {0, 0, 0, 1};

    const auto frameWithOverlay = [&] {
        InputState input;
        window->PollEvents(input);
        overlay.NewFrame();
        renderer->Draw(frame, Drawable(), 1.0f);
        overlay.Render();
        return renderer->ReadPixels(Drawable());
    };
    const auto lit = [](const std::vector<std::uint8_t>& pixels) {
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // The bytes are promoted to int before they are added, so a white pixel gives 765 and
            // does not wrap round. Alpha is left out, because the clear colour already fills it.
            count += pixels[i] + pixels[i + 1] + pixels[i + 2] > 30;
        }
        return count;
    };

    EXPECT_EQ(lit(frameWithOverlay()), 0);
    EXPECT_EQ(drawn, 0);
    overlay.Toggle();
    ASSERT_TRUE(overlay.Visible());
    frameWithOverlay();  // ImGui lays windows out on their first frame
    EXPECT_GT(lit(frameWithOverlay()), 1000);
    // One call for each of the two shown frames.
    EXPECT_EQ(drawn, 2);
    // Hidden between NewFrame and Render: the frame is closed without drawing.
    overlay.NewFrame();
    overlay.Toggle();
    overlay.Render();
    EXPECT_EQ(drawn, 2);
}

}  // namespace
}  // namespace host::render_test
