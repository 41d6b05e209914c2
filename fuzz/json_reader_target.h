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

// Equal values of equal kinds all the way down; `==` alone takes 1 and 1u, or 1 and 1.0, as
// the same.
inline bool SameTree(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        auto other = b.begin();
        for (auto it = a.begin(); it != a.end(); ++it, ++other) {
            if (it.key() != other.key() || !SameTree(it.value(), other.value())) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameTree(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    return a.dump() == b.dump();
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
    if (library.is_discarded() || !SameTree(library, *quick)) {
        std::abort();
    }
}

}  // namespace fuzz
