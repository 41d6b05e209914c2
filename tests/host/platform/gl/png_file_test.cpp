/*
 * Checks that WritePng writes a small picture, and that on failure it returns false with the path
 * in the error text.
 */
#include "host/platform/gl/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace host {
namespace {

TEST(PngFileTest, WritesAndRefusesWithTheFileNamed) {
    const std::filesystem::path good = std::filesystem::path(::testing::TempDir()) / "png_ok.png";
    std::string error;
    EXPECT_TRUE(WritePng(good, 2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, &error)) << error;
    // The PNG signature alone takes 8 bytes.
    EXPECT_GT(std::filesystem::file_size(good), 8u);

    // 2x2 RGBA needs 16 bytes and gets 4.
    EXPECT_FALSE(WritePng(good, 2, 2, {255, 0, 0, 255}, &error));
    EXPECT_NE(error.find("png_ok.png"), std::string::npos) << error;
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, {0, 0, 0, 255}, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
