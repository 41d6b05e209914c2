#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace host {

// A reader for the plain JSON our data files are written in, building the same tree the JSON
// library's parse builds at about half its cost (the library keeps every character it reads
// for its error messages, and most of a pretty-printed file is indentation). Whatever it is not
// sure of, an error or a \u escape above all, it leaves to the library: nothing then means
// "parse it the usual way", whose messages name the line and column.
class JsonReader {
public:
    // The value of the whole text, or nothing; arrays and objects nested deeper than
    // `maxNesting` are left to the library too.
    static std::optional<nlohmann::ordered_json> Read(const std::string& text, int maxNesting);
};

}  // namespace host
