#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/scene/data_file.h"
#include "host/scene/json_reader.h"

namespace fuzz {

// Where two trees first differ as the loaders see values (kinds too: an unsigned 1 is not a
// signed 1 nor 1.0; keys in the same order), or nothing when they do not.
inline std::optional<std::string> FirstDifference(const nlohmann::ordered_json& a,
                                                  const nlohmann::ordered_json& b,
                                                  const std::string& at = "") {
    const auto differ = [&](const std::string& what) { return at + ": " + what; };
    if (a.type() != b.type()) {
        return differ(std::string(a.type_name()) + " " + a.dump() + " against " + b.type_name() +
                      " " + b.dump());
    }
    if ((a.is_object() || a.is_array()) && a.size() != b.size()) {
        return differ(a.dump() + " against " + b.dump());
    }
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key()) {
                return differ("key " + x.key() + " against " + y.key());
            }
            if (auto found = FirstDifference(x.value(), y.value(), at + "/" + x.key())) {
                return found;
            }
        }
        return std::nullopt;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto found = FirstDifference(a[i], b[i], at + "/" + std::to_string(i))) {
                return found;
            }
        }
        return std::nullopt;
    }
    if (a != b) {
        return differ(a.dump() + " against " + b.dump());
    }
    return std::nullopt;
}

// The quick reader may give up on any text, but whatever it does read must be what the JSON
// library reads from the same text, down to the kind of every number and the order of keys:
// the data files are trusted to mean one thing whichever of the two read them.
inline void JsonReader(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<nlohmann::ordered_json> quick =
        host::JsonReader::Read(text, host::DataFile::kMaxNesting);
    if (!quick) {
        return;
    }
    const nlohmann::ordered_json library = nlohmann::ordered_json::parse(text, nullptr, false);
    // The whole text as well, which FirstDifference does not see: -0.0 against 0.0.
    if (library.is_discarded() || FirstDifference(library, *quick) ||
        library.dump() != quick->dump()) {
        std::abort();
    }
}

}  // namespace fuzz
