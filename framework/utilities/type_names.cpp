/*
 * Turns a type's runtime name into readable text with the C++ ABI demangler where its header
 * exists; otherwise, or when demangling fails, the raw name is returned.
 */
#include "framework/utilities/type_names.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define RAVLO_HAS_DEMANGLE 1
#endif

namespace Ravlo {

std::string ReadableTypeName(const std::type_info& type) {
#ifdef RAVLO_HAS_DEMANGLE
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && readable != nullptr) {
        return readable.get();
    }
#endif
    return type.name();
}

}  // namespace Ravlo
