/*
 * Words the parts of a refusal that describe what the settings file holds.
 */
#include "game/services/settings_messages.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/files/result.h"

namespace Zendrix {

const char* JsonTypeName(const nlohmann::ordered_json& v) {
  return v.is_string()    ? "a string"
         : v.is_number()  ? "a number"
         : v.is_boolean() ? "true or false"
         : v.is_null()    ? "null"
         : v.is_array()   ? "an array"
                          : "an object";
}

std::string ShownInMessage(const std::string& text) {
  constexpr std::size_t kPlain = 40;
  const bool plain = text.size() <= kPlain && std::all_of(text.begin(), text.end(), [](char c) {
                       // Bytes of non-ASCII text fail here whether char is signed or not: they are
                       // either negative or above 0x7f. Control characters such as a line break
                       // fail too.
                       return c >= 0x20 && c < 0x7f;
                     });
  return plain ? text : platform::Excerpt(text, kPlain);
}

}  // namespace Zendrix
