#pragma once

#include <cstddef>

namespace host {

// GL takes a byte offset into the bound buffer as a pointer.
inline const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace host
