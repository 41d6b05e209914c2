#pragma once
#include <utility>
#include <vector>

namespace host {

// The member names of an enumeration, which C++ cannot list by itself; scene data may give
// such a field either the member's name or its number. An enumeration that data may name
// specialises this right below its declaration, with LAPIDARY_ENUM_NAMES at global scope, so
// that every reader of the enumeration sees the same names.
template <class T>
struct EnumNames {
    static const std::vector<std::pair<T, const char*>>& Members() {
        static const std::vector<std::pair<T, const char*>> none;
        return none;
    }
};

}  // namespace host

// LAPIDARY_ENUM_NAMES(ItemType, {ItemType::None, "None"}, {ItemType::Stone, "Stone"}, ...)
#define LAPIDARY_ENUM_NAMES(Type, ...)                                                      \
    namespace host {                                                                        \
    template <>                                                                             \
    struct EnumNames<Type> {                                                                \
        static const std::vector<std::pair<Type, const char*>>& Members() {                 \
            static const std::vector<std::pair<Type, const char*>> members = {__VA_ARGS__}; \
            return members;                                                                 \
        }                                                                                   \
    };                                                                                      \
    }
