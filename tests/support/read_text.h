#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// A whole file as bytes; empty when it cannot be read (the checks then say what was expected).
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
