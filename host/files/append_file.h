#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/files/file_layer.h"

namespace host {

// A log that lines are appended to, under the file layer's rules. The name is looked at again
// before each line: when the folder has been deleted and made again, or the file replaced, the
// lines go to a new file under the name rather than into the old one nobody can see.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    FileLayer::Outcome Open(const std::filesystem::path& file);
    // `history` goes first when the name has come to lead to a new file: what was appended to
    // the old one went with it.
    FileLayer::Outcome Append(std::string_view bytes,
                              const std::function<std::string()>& history = nullptr);
    bool IsOpen() const { return fd >= 0; }
    void Close();

private:
    FileLayer::Outcome Reopen();
    std::filesystem::path path;
    int fd = -1;
};

}  // namespace host
