#pragma once
#include <stdexcept>
#include <string>

namespace host {

// A fault in a data file: the message names the file, the node path and the field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
