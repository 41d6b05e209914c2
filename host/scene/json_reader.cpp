#include "host/scene/json_reader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace host {
namespace {

using Json = nlohmann::ordered_json;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every step returns false where the text is anything but what the library would read the
// same way; the caller then hands the whole text to the library.
class Reader {
public:
    // Keeps pointers into the text rather than a copy, so the string must outlive the reader and
    // stay unchanged.
    Reader(const std::string& text, int maxNesting)
        : at(text.data()), end(text.data() + text.size()), maxNesting(maxNesting) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) {
            return false;
        }
        // Anything but white space after the value refuses the whole text: `1 2` reads the 1, then
        // stops short of the end at the 2.
        SkipSpace();
        return at == end;
    }

private:
    void SkipSpace() {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) {
            ++at;
        }
    }

    // `depth` counts the containers already open around this value. With maxNesting 1, `[5]` is
    // read, while in `[[5]]` the inner array arrives with depth 2 and is refused. Scalars are not
    // counted.
    bool Value(Json& out, int depth) {
        if (at == end) {
            return false;
        }
        switch (*at) {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) {
                    return false;
                }
                out = std::move(text);
                return true;
            }
            case 't':
                // Setting the value before the word is checked does no harm, since a false result
                // discards the tree.
                out = true;
                return Word("true");
            case 'f':
                out = false;
                return Word("false");
            case 'n':
                out = nullptr;
                return Word("null");
            default:
                return Number(out);
        }
    }

    bool Word(const char* word) {
        const std::size_t length = std::strlen(word);
        // The remaining length is tested first, so memcmp cannot read past the end on a text cut
        // short, such as `tru`.
        if (static_cast<std::size_t>(end - at) < length || std::memcmp(at, word, length) != 0) {
            return false;
        }
        at += length;
        return true;
    }

    enum class After { Closed, More, Fault };

    // What follows a member or an item: the list's closing bracket, or a comma and another.
    After Separator(char close) {
        SkipSpace();
        if (at == end) {
            return After::Fault;
        }
        if (*at == close) {
            ++at;
            return After::Closed;
        }
        if (*at != ',') {
            return After::Fault;
        }
        ++at;
        // Leaves the cursor on the next key or item, where both loops expect it. A trailing comma
        // is refused there: Object finds no quote, and Array passes the bracket to Value, where
        // Number finds no digit.
        SkipSpace();
        return After::More;
    }

    // As the library reads objects: a repeated key keeps its first place and takes the last
    // value.
    bool Object(Json& out, int depth) {
        if (depth > maxNesting) {
            return false;
        }
        ++at;
        out = Json::object();
        SkipSpace();
        if (at != end && *at == '}') {
            ++at;
            return true;
        }
        // The members are gathered first and the object made once at its size: grown member
        // by member, it copied every key (a const string) each time it moved.
        if (members.size() <= static_cast<std::size_t>(depth)) {
            members.resize(static_cast<std::size_t>(depth) + 1);
        }
        std::vector<Member>& gathered = members[static_cast<std::size_t>(depth)];
        gathered.clear();
        while (true) {
            gathered.emplace_back();
            Member& member = gathered.back();
            if (at == end || *at != '"' || !String(member.first)) {
                return false;
            }
            SkipSpace();
            if (at == end || *at != ':') {
                return false;
            }
            ++at;
            SkipSpace();
            if (!Value(member.second, depth)) {
                return false;
            }
            const After next = Separator('}');
            if (next == After::Fault) {
                return false;
            }
            if (next == After::Closed) {
                break;
            }
        }
        Json::object_t& object = *out.get_ptr<Json::object_t*>();
        object.reserve(gathered.size());
        for (Member& member : gathered) {
            // A repeated key keeps its first place and takes the last value, as the library does.
            auto [slot, added] = object.emplace(std::move(member.first), std::move(member.second));
            if (!added) {
                slot->second = std::move(member.second);
            }
        }
        return true;
    }

    bool Array(Json& out, int depth) {
        if (depth > maxNesting) {
            return false;
        }
        ++at;
        out = Json::array();
        Json::array_t& items = *out.get_ptr<Json::array_t*>();
        SkipSpace();
        if (at != end && *at == ']') {
            ++at;
            return true;
        }
        while (true) {
            // The item is added as null and then filled in place, so a finished subtree need not
            // be moved in. Nested arrays grow their own storage, which keeps back() valid during
            // the call.
            items.emplace_back();
            if (!Value(items.back(), depth)) {
                return false;
            }
            if (const After next = Separator(']'); next != After::More) {
                return next == After::Closed;
            }
        }
    }

    // Starts on the opening quote and ends just past the closing one. Plain characters are copied
    // in runs: for `ab\ncd` it appends `ab`, then the newline from Escape, then `cd`.
    bool String(std::string& out) {
        ++at;
        const char* run = at;  // characters taken as they stand since the last escape
        while (at != end) {
            // Where char is signed, bytes from 0x80 up would be negative and be taken for control
            // characters without this cast.
            const auto c = static_cast<unsigned char>(*at);
            if (c == '"') {
                out.append(run, at);
                ++at;
                return true;
            }
            if (c == '\\') {
                out.append(run, at);
                if (!Escape(out)) {
                    return false;
                }
                // Escape has stepped past the escaped character, so an escaped quote is neither
                // copied twice nor taken for the closing one.
                run = at;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++at;
            } else if (!Utf8()) {
                return false;
            }
        }
        return false;
    }

    bool Escape(std::string& out) {
        ++at;
        if (at == end) {
            return false;
        }
        switch (*at) {
            case '"':
            case '\\':
            case '/':
                out += *at;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;  // \u and its surrogate pairs are the library's
        }
        ++at;
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes: no overlong forms, no surrogates,
    // nothing past U+10FFFF, as the library checks.
    bool Utf8() {
        const auto lead = static_cast<unsigned char>(*at);
        int more = 0;
        // `low` and `high` bound the next byte, and only the second byte has narrower limits than
        // 0x80 to 0xBF. E0 80 80 fails because 0x80 is below 0xA0 (overlong), and ED A0 80 because
        // 0xA0 is above 0x9F (a surrogate).
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            more = 2;
        } else if (lead == 0xED) {
            more = 2;
            high = 0x9F;
        } else if (lead == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            more = 3;
        } else if (lead == 0xF4) {
            more = 3;
            high = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes: a three-byte lead with two bytes left gives 2 <= 2
        // and is refused before anything past the end is read.
        if (end - at <= more) {
            return false;
        }
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<unsigned char>(at[i]);
            if (next < low || next > high) {
                return false;
            }
            low = 0x80;
            high = 0xBF;
        }
        at += more + 1;
        return true;
    }

    bool Digits() {
        if (at == end || !IsDigit(*at)) {
            return false;
        }
        while (at != end && IsDigit(*at)) {
            ++at;
        }
        return true;
    }

    // Whole numbers as the library keeps them (unsigned unless negative); any that would not
    // fit, and every number with a fraction or an exponent, through the same strtod.
    bool Number(Json& out) {
        const char* start = at;
        if (*at == '-') {
            ++at;
        }
        // A leading zero must stand alone. In `012` the number ends after the 0, and the caller
        // then refuses the 1, which is neither a separator nor the end.
        if (at != end && *at == '0') {
            ++at;
        } else if (!Digits()) {
            return false;
        }
        bool whole = true;
        if (at != end && *at == '.') {
            ++at;
            whole = false;
            if (!Digits()) {
                return false;
            }
        }
        if (at != end && (*at == 'e' || *at == 'E')) {
            ++at;
            whole = false;
            if (at != end && (*at == '+' || *at == '-')) {
                ++at;
            }
            if (!Digits()) {
                return false;
            }
        }
        if (whole) {
            // from_chars takes a minus sign only for signed types, so the sign selects the type.
            // 18446744073709551615 still fits the unsigned one; one more is out of range and makes
            // Whole return false.
            return *start == '-' ? Whole<Json::number_integer_t>(start, out)
                                 : Whole<Json::number_unsigned_t>(start, out);
        }
        // strtod reads the locale's decimal point; the library mends that, this leaves it to it.
        if (*std::localeconv()->decimal_point != '.') {
            return false;
        }
        char* parsed = nullptr;
        const double value = std::strtod(start, &parsed);
        // strtod knows nothing of `end`, so it must stop exactly where the scan above did. A
        // number too large for a double, such as `1e999`, comes back infinite and is refused.
        if (parsed != at || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    template <class Integer>
    bool Whole(const char* start, Json& out) {
        Integer value = 0;
        const auto [stop, error] = std::from_chars(start, at, value);
        if (error != std::errc() || stop != at) {
            return false;
        }
        out = value;
        return true;
    }

    using Member = std::pair<std::string, Json>;
    std::deque<std::vector<Member>> members;  // by depth (a deeper one never moves a shallower)
    const char* at;
    const char* end;
    int maxNesting;
};

}  // namespace

std::optional<nlohmann::ordered_json> JsonReader::Read(const std::string& text, int maxNesting) {
    Json value;
    if (!Reader(text, maxNesting).Document(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace host
