/*
 * Checks that an RGBA buffer fits its stated size, then has stb_image_write encode it, reporting
 * either failure through one path-prefixed message.
 */
#include "host/platform/gl/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace host {

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "screenshot " + path.string() + ": " + why;
        }
        return false;
    };
    // Non-positive sizes are refused first, so the casts cannot wrap; a 2x2 image needs exactly 16
    // bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return fail("the image size does not match its pixels");
    }
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        return fail("cannot be written");
    }
    return true;
}

}  // namespace host
