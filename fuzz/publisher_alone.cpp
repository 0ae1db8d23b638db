// The fuzz build links the publisher's settings reader without the engine: the reader itself
// reaches none of it; these stand in for the symbols that the rest of its files name.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/resources/resources.h"

namespace platform {

Result<std::string> LoadText(std::string_view, ReadLimit) {
  return Failure{"no resources in the fuzz build"};
}

}  // namespace platform
