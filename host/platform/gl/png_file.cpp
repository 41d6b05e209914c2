#include "host/platform/gl/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <string>

#include "host/files/file_layer.h"

namespace host {

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = "screenshot " + path.string() + ": " + why;
        }
        return false;
    };
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return fail("the image size does not match its pixels");
    }
    // Encoded in memory and written through the file layer: a full disk or a device under the
    // name is then a failed write, not a cut picture reported as saved.
    std::string bytes;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4)) {
        return fail("cannot be encoded");
    }
    const FileLayer::Outcome written = FileLayer::Write(path, bytes);
    if (!written.Ok()) {
        return fail(written.fault);
    }
    return true;
}

}  // namespace host
