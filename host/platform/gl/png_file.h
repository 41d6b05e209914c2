#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Writes 8-bit RGBA pixels (top row first) as a PNG. False with a message naming the file when
// the size does not match the pixels or the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string* error);

}  // namespace host
