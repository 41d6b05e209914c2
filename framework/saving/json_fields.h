#pragma once
#include <charconv>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Ravlo {

using SaveJson = nlohmann::ordered_json;

template <class T>
class JsonFields;

// How one value of the save record is written (straight into compact JSON text: saving runs
// on the main thread after every change) and merged back. Reading reports the first
// fault as "field 'path': what was expected" and leaves the rest of the value alone; the
// caller reads into a copy so that a fault never leaves a half-read record behind.
template <class T, class Enable = void>
struct JsonCodec;

// Appends text as a JSON string: quoted, escaped, and with every byte that is not part of
// valid UTF-8 replaced by U+FFFD (names come from scene data).
void AppendJsonString(std::string& out, const std::string& text);

template <>
struct JsonCodec<bool> {
    static void Write(bool value, std::string& out) { out += value ? "true" : "false"; }
    static bool Read(const SaveJson& in, bool& out, const std::string& path, std::string& error) {
        if (!in.is_boolean()) {
            error = "field '" + path + "': expected true or false";
            return false;
        }
        out = in.get<bool>();
        return true;
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(T value, std::string& out) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
        out.append(digits, end);
    }
    static bool Read(const SaveJson& in, T& out, const std::string& path, std::string& error) {
        if (!FitsIn(in)) {
            error = "field '" + path + "': expected a whole number that fits the field";
            return false;
        }
        out = in.is_number_unsigned() ? static_cast<T>(in.get<std::uint64_t>())
                                      : static_cast<T>(in.get<std::int64_t>());
        return true;
    }

private:
    static bool FitsIn(const SaveJson& in) {
        if (in.is_number_unsigned()) {
            return in.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        if (!in.is_number_integer()) {
            return false;
        }
        const std::int64_t value = in.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            return value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   value <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        } else {
            return value >= 0 && static_cast<std::uint64_t>(value) <=
                                     static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Number = std::underlying_type_t<T>;
    static void Write(T value, std::string& out) {
        JsonCodec<Number>::Write(static_cast<Number>(value), out);
    }
    static bool Read(const SaveJson& in, T& out, const std::string& path, std::string& error) {
        Number number{};
        if (!JsonCodec<Number>::Read(in, number, path, error)) {
            return false;
        }
        out = static_cast<T>(number);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(const std::string& value, std::string& out) { AppendJsonString(out, value); }
    static bool Read(const SaveJson& in, std::string& out, const std::string& path,
                     std::string& error) {
        if (!in.is_string()) {
            error = "field '" + path + "': expected a string";
            return false;
        }
        out = in.get<std::string>();
        return true;
    }
};

// A list is replaced as a whole.
template <class T>
struct JsonCodec<std::vector<T>> {
    static void Write(const std::vector<T>& value, std::string& out) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            JsonCodec<T>::Write(value[i], out);
        }
        out += ']';
    }
    static bool Read(const SaveJson& in, std::vector<T>& out, const std::string& path,
                     std::string& error) {
        if (!in.is_array()) {
            error = "field '" + path + "': expected an array";
            return false;
        }
        std::vector<T> items(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (!JsonCodec<T>::Read(in[i], items[i], path + "[" + std::to_string(i) + "]", error)) {
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
};

template <class T>
concept JsonRecord = requires(JsonFields<T>& fields) {
    T::Describe(fields);
};

template <class T>
const JsonFields<T>& JsonTable() {
    static const JsonFields<T> table = [] {
        JsonFields<T> fields;
        T::Describe(fields);
        return fields;
    }();
    return table;
}

// A record merges: a key in the text replaces its field, a missing key keeps the field, a key
// the record does not have is ignored.
template <JsonRecord T>
struct JsonCodec<T> {
    static void Write(const T& value, std::string& out) { JsonTable<T>().Write(value, out); }
    static bool Read(const SaveJson& in, T& out, const std::string& path, std::string& error) {
        return JsonTable<T>().Merge(in, out, path, error);
    }
};

// The saved fields of a record, in declaration order (which is also the order of the keys).
template <class T>
class JsonFields {
public:
    template <class M>
    void Add(const char* name, M T::*member) {
        Field field;
        field.name = name;
        field.key.clear();
        AppendJsonString(field.key, name);
        field.key += ':';
        field.write = [member](const T& object, std::string& out) {
            JsonCodec<M>::Write(object.*member, out);
        };
        field.read = [member](const SaveJson& in, T& object, const std::string& path,
                              std::string& error) {
            return JsonCodec<M>::Read(in, object.*member, path, error);
        };
        fields.push_back(std::move(field));
    }

    void Write(const T& object, std::string& out) const {
        out += '{';
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += fields[i].key;
            fields[i].write(object, out);
        }
        out += '}';
    }

    bool Merge(const SaveJson& in, T& object, const std::string& path, std::string& error) const {
        if (!in.is_object()) {
            error = path.empty() ? "expected a JSON object"
                                 : "field '" + path + "': expected an object";
            return false;
        }
        for (const Field& field : fields) {
            const auto found = in.find(field.name);
            if (found == in.end()) {
                continue;
            }
            const std::string inner = path.empty() ? field.name : path + "." + field.name;
            if (!field.read(*found, object, inner, error)) {
                return false;
            }
        }
        return true;
    }

private:
    struct Field {
        std::string name;
        std::string key;  // the quoted name and its colon, as written
        std::function<void(const T&, std::string&)> write;
        std::function<bool(const SaveJson&, T&, const std::string&, std::string&)> read;
    };
    std::vector<Field> fields;
};

}  // namespace Ravlo
