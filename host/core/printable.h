#pragma once
#include <string>

namespace host {

// The text with every control character written as an escape (\n, \t, \r, \xHH, \u0085 ...),
// so that a name quoted from a data file cannot split a message line or drive the terminal.
std::string Printable(const std::string& text);

}  // namespace host
