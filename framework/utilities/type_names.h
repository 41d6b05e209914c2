#pragma once
#include <string>
#include <typeinfo>

namespace Ravlo {

// The source-level name of a class ("Ravlo::ResourceUIScreen"), for messages.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace Ravlo
