#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace host {

// Scene, template, part and script files: read whole, parsed as JSON, every fault a LoadError
// naming the file.
class DataFile {
public:
    // Far above the largest asset (under 200 KB); a bigger file is not one of ours.
    static constexpr std::size_t kMaxBytes = 16u << 20;
    // Arrays and objects inside one another; the level nests 16 deep. The loaders walk values
    // recursively, so this also bounds their stack.
    static constexpr int kMaxNesting = 256;

    // Only a regular file (a FIFO would block, a device could stream forever) of at most
    // kMaxBytes. `what` names the kind of file in the error ("scene file").
    static std::string Read(const std::filesystem::path& file, const char* what);
    // Parses text, refusing nesting deeper than kMaxNesting.
    static nlohmann::ordered_json Parse(const std::string& text, const std::string& name);
    static nlohmann::ordered_json Load(const std::filesystem::path& file, const char* what) {
        return Parse(Read(file, what), file.string());
    }
};

}  // namespace host
