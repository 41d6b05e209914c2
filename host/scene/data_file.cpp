/*
 * Reads a whole file into memory and turns its text into a JSON tree, reporting faults as
 * LoadError. Reading checks type and size on the opened descriptor before allocating anything.
 * Parsing tries JsonReader first and falls back to the JSON library when that gives no value, so
 * the library's parse decides whether the text is refused and supplies the message.
 */
#include "host/scene/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/scene/json_reader.h"
#include "host/scene/load_error.h"

namespace host {

namespace {

// Closes the descriptor on every way out of Read, the throws included.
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
    // Asks about the open descriptor and not the path, so the answer concerns the very file that
    // is read. A directory can be opened read-only too and is refused here.
    if (::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw LoadError(name + ": the " + what + " is not a regular file");
    }
    // Checked before the buffer is sized from it. The limit is 16 << 20 = 16777216 bytes, which
    // the message shifts back to 16 MB.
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
        // A signal interrupted the read before any data came; the same read is tried again.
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
    // Drops the unfilled tail, so a file that shrank does not end in zero bytes.
    text.resize(filled);
    return text;
}

namespace {

// The library's own tree builder, counting how deep it is as it goes, so that the depth is
// refused in the one pass over the text the parse makes anyway (a count of brackets before
// it cost a tenth of a start).
class DepthLimitedBuilder {
public:
    using Json = nlohmann::ordered_json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The flag lets the library's builder throw on a syntax error, which Parse catches to get at
    // the message.
    explicit DepthLimitedBuilder(Json& result) : builder(result, true) {}

    bool null() { return builder.null(); }
    bool boolean(bool value) { return builder.boolean(value); }
    bool number_integer(number_integer_t value) { return builder.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return builder.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) {
        return builder.number_float(value, text);
    }
    bool string(string_t& value) { return builder.string(value); }
    bool binary(binary_t& value) { return builder.binary(value); }
    bool start_object(std::size_t size) { return Deeper() && builder.start_object(size); }
    bool key(string_t& value) { return builder.key(value); }
    bool end_object() {
        // Each end call undoes the count of its start, so depth is the number of containers open
        // now and not the total seen.
        --depth;
        return builder.end_object();
    }
    bool start_array(std::size_t size) { return Deeper() && builder.start_array(size); }
    bool end_array() {
        --depth;
        return builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return builder.parse_error(position, token, error);
    }

    bool TooDeep() const { return tooDeep; }

private:
    bool Deeper() {
        // The 256th open container is accepted and the 257th refused. Returning false makes the
        // library stop at once, and the flag tells Parse why.
        tooDeep = ++depth > DataFile::kMaxNesting;
        return !tooDeep;
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder;
    int depth = 0;
    bool tooDeep = false;
};

}  // namespace

nlohmann::ordered_json DataFile::Parse(const std::string& text, const std::string& name) {
    // An empty result is no verdict on the text: it is parsed again from the start below.
    if (std::optional<nlohmann::ordered_json> value = JsonReader::Read(text, kMaxNesting)) {
        return std::move(*value);
    }
    nlohmann::ordered_json result;
    DepthLimitedBuilder builder(result);
    try {
        if (nlohmann::ordered_json::sax_parse(text, &builder)) {
            return result;
        }
    } catch (const nlohmann::json::exception& error) {
        throw LoadError(name + ": not valid JSON: " + error.what());
    }
    // A stop by the depth check throws nothing; sax_parse just returns false, so the reason is
    // asked of the builder.
    if (builder.TooDeep()) {
        throw LoadError(name + ": values nested more than " + std::to_string(kMaxNesting) +
                        " deep");
    }
    throw LoadError(name + ": not valid JSON");
}

}  // namespace host
