#include "host/scene/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/scene/load_error.h"

namespace host {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

std::string DataFile::Read(const std::filesystem::path& file, const char* what) {
    const std::string name = file.string();
    // Non-blocking, so that opening a FIFO returns at once and is then refused below.
    const Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) {
        throw LoadError(name + ": cannot open the " + what + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw LoadError(name + ": the " + what + " is not a regular file");
    }
    if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) {
        throw LoadError(name + ": the " + what + " is larger than " +
                        std::to_string(kMaxBytes >> 20) + " MB");
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // A file that grows while being read is cut at the size it had; one that shrinks ends early.
    while (filled < text.size()) {
        const ssize_t count = ::read(in.fd, text.data() + filled, text.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            throw LoadError(name + ": cannot read the " + what + ": " + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    text.resize(filled);
    return text;
}

int DataFile::Nesting(const std::string& text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
            if (depth > deepest) {
                deepest = depth;
                if (deepest > limit) {
                    return deepest;
                }
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

nlohmann::ordered_json DataFile::Parse(const std::string& text, const std::string& name) {
    if (Nesting(text, kMaxNesting) > kMaxNesting) {
        throw LoadError(name + ": values nested more than " + std::to_string(kMaxNesting) +
                        " deep");
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw LoadError(name + ": not valid JSON: " + error.what());
    }
}

}  // namespace host
