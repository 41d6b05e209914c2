// The record's text: every group survives writing and reading, and a file that is not a whole
// record of this version is refused with the line and what is wrong.
#include "host/app/input_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using host::InputRecord;

// The first file's bytes hold a blank line and then "end 0 0", which looks like a record's own
// last line. It reads back whole only if the parser takes the 18 bytes by count and does not look
// at the text for an end. The second file covers a size of 0.
const std::vector<InputRecord::DataFile> kFiles = {{"saveKey.json", "{\"a\": 1}\n\nend 0 0\n"},
                                                   {"empty", ""}};

// Builds a whole record in the order the parser wants: header with arguments and files, frames,
// then the end line with the code and errors.
std::string Written(const std::vector<InputRecord::Frame>& frames) {
    std::string text = InputRecord::HeaderText({"--seed", "9", "--scene", "a scene.json"}, kFiles);
    InputRecord::Frame before;
    for (const InputRecord::Frame& frame : frames) {
        // Each frame is written against the one before it, and the first against a default Frame,
        // so `before` has to move on only after the text is made.
        text += InputRecord::FrameText(before, frame);
        before = frame;
    }
    // The count must be the number of frames written, since a record whose end line disagrees is
    // refused.
    return text + InputRecord::EndText(frames.size(), 1, {"script: step 2: no node 'X'"});
}

TEST(InputRecordTest, EveryGroupReadsBackAsItWasWritten) {
    std::vector<InputRecord::Frame> frames(5);
    // The float nearest to 1/60. It is compared exactly further down, so the text must keep enough
    // digits to give the same float back.
    frames[0].dt = 0.0166666675f;
    frames[0].input.keys.w = true;
    frames[0].input.keys.f11Pressed = true;
    frames[0].stick = glm::vec2(-0.611034453f, 1e-7f);
    frames[1].input = frames[0].input;
    frames[1].input.pointer = {true, true, false, glm::vec2(270.5f, -3), true};
    frames[1].input.gamepad = {true, glm::vec2(0.25f, -1)};
    frames[1].input.menu.back = true;
    // The first path has a space in it, so a click's text cannot be split at blanks.
    frames[1].clicks = {"Canvas/Settings Screen/Gear", "Other"};
    frames[2] = frames[1];
    frames[2].clicks.clear();
    // Keys, pointer and gamepad stay as in frame 1 while the menu and the clicks go back to
    // nothing: a group that ends must not be carried on by the reader.
    frames[2].input.menu = {};
    frames[2].input.window.minimised = true;
    frames[2].screen.Fit(glm::vec2(600, 900), glm::vec4(59, 0, 34, 0));
    frames[2].screen.pixelScale = 2;
    frames[2].resized = true;
    frames[3] = frames[2];
    frames[3].resized = false;
    frames[3].stick = glm::vec2(-0.0f, 0);  // a zero's sign is kept
    // -0.0 == 0.0 is true, so comparing the numbers would miss a lost sign. For the pointer it is
    // the compared text below that can show it.
    frames[3].input.pointer.position.x = -0.0f;
    frames[4].dt = 0.1f;  // everything back to the defaults, the stick let go
    std::string error;
    const auto read = InputRecord::Parse(Written(frames), "mem", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->args, (std::vector<std::string>{"--seed", "9", "--scene", "a scene.json"}));
    ASSERT_EQ(read->files.size(), kFiles.size());
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        EXPECT_EQ(read->files[i].name, kFiles[i].name);
        EXPECT_EQ(read->files[i].bytes, kFiles[i].bytes);
    }
    EXPECT_EQ(read->code, 1);
    EXPECT_EQ(read->errors, std::vector<std::string>{"script: step 2: no node 'X'"});
    ASSERT_EQ(read->frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const InputRecord::Frame& want = frames[i];
        const InputRecord::Frame& got = read->frames[i];
        EXPECT_EQ(got.dt, want.dt);
        // Both are written against a default frame, so the texts compare the whole state and not
        // just the change from the frame before.
        EXPECT_EQ(InputRecord::FrameText({}, got), InputRecord::FrameText({}, want));
        ASSERT_EQ(got.stick.has_value(), want.stick.has_value());
        if (want.stick) {
            EXPECT_EQ(std::signbit(got.stick->x), std::signbit(want.stick->x));
        }
        EXPECT_EQ(got.clicks, want.clicks);
        EXPECT_EQ(got.resized, want.resized);
    }
}

TEST(InputRecordTest, ABadOrCutShortRecordNamesTheLineAndWhatIsWrong) {
    const std::string head = "lapidary input record 1\nframes\n";
    const struct {
        std::string text;
        std::string said;
    } cases[] = {
        {"", "mem: line 1: empty, not an input record"},
        {"{\"saveKey\": 1}\n", "mem: line 1: not an input record"},
        {"lapidary input record 2\nframes\nend 0 0\n",
         "mem: line 1: version 2 of the format; this build reads 1"},
        {"lapidary input record 1\nseed 4\n", "mem: line 2: expected 'arg', 'file' or 'frames'"},
        {"lapidary input record 1\nfile saveKey.json 10\n{\"a\":\n1}\n",
         "mem: line 2: cut short in the file saveKey.json"},
        {"lapidary input record 1\nfile ../x 1\na\nframes\nend 0 0\n",
         "mem: line 2: '../x' is no plain file name"},
        {"lapidary input record 1\nfile x -1\n", "mem: line 2: 'file' needs a name and a size"},
        {"lapidary input record 1\nfile x 2\n\n\n\nframes\nf\nend 1 0\n",
         "mem: line 7: a frame needs its time step"},
        {head + "f 0\nf 0.016 k 1", "mem: line 4: cut short in the middle of a line"},
        {head + "f 0\nf 0\n", "mem: line 5: cut short: no end line after 2 frames"},
        {head + "f 0\nend 2 0\n", "mem: line 4: the end line counts 2 frames, the record holds 1"},
        {head + "end 0 300\n", "mem: line 3: 'end' needs the frame count and an exit code"},
        {head + "end 0 0\nf 0\n", "mem: line 4: more after the end line"},
        {head + "f\nend 1 0\n", "mem: line 3: a frame needs its time step"},
        {head + "f -0.5\nend 1 0\n", "mem: line 3: a frame needs its time step"},
        {head + "f 5\nend 1 0\n", "mem: line 3: a frame needs its time step"},
        {head + "f nan\nend 1 0\n", "mem: line 3: a frame needs its time step"},
        {head + "f 0 k zz\nend 1 0\n", "mem: line 3: 'k' needs the keys as hex bits"},
        {head + "f 0 p 1 3\nend 1 0\n", "mem: line 3: 'p' needs the pointer's bits"},
        {head + "f 0 o 1\nend 1 0\n", "mem: line 3: 'o' needs the stick's position"},
        {head + "f 0 s 0 960 0 0 0 960 1\nend 1 0\n", "mem: line 3: the screen's size"},
        {head + "f 0 q 1\nend 1 0\n", "mem: line 3: unknown group 'q'"},
        {head + "c Canvas/Gear\nend 0 0\n", "mem: line 4: a click or resize with no frame"},
        {head + "x\nend 0 0\n", "mem: line 3: unknown line 'x'"},
        {head + "error oops\nf 0\nend 1 0\n", "mem: line 4: expected 'error' or 'end'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        std::string error;
        EXPECT_FALSE(InputRecord::Parse(test.text, "mem", &error));
        // Finding the text at position 0 means the message starts with it; what follows may
        // differ, as in the case that gives just "the screen's size".
        EXPECT_EQ(error.rfind(test.said, 0), 0u) << error;
    }
}

}  // namespace
