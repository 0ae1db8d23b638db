// What the readers of the publisher's settings file share for their messages: how a value's
// kind and a name or value of the file are written in a refusal.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zendrix {

/// The kind of `v` as a message names it: "a string", "a number", "true or false", "null",
/// "an array" or "an object".
const char* JsonTypeName(const nlohmann::ordered_json& v);

/// A name or value of the file as a message shows it: as it stands when short (at most 40
/// characters) and plain ASCII, else a short excerpt (a file may hold anything).
std::string ShownInMessage(const std::string& text);

}  // namespace Zendrix
