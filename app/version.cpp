#include "app/version.h"

#include "lapidary_version.h"  // written by the build (cmake/write_version.cmake)

namespace lapidary {

const char* VersionText() {
    return LAPIDARY_VERSION_TEXT;
}

}  // namespace lapidary
