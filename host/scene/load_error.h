#pragma once
#include <stdexcept>
#include <string>

#include "host/core/printable.h"

namespace host {

// A fault in a data file: the message names the file, the node path and the field. Names in it
// come from the data, so control characters are escaped: the message stays one line.
class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(Printable(message)) {}
};

}  // namespace host
