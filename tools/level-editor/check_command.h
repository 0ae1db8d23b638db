// `bantovelle-editor check FILE...`: reads level files the way the game does and reports, per
// file, either the level as the editor would write it or why it is not a level.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zendrix::editor {

/// Checks every file in turn: a level goes to `out` as its written text on one line, a fault to
/// `err` as "FILE: reason". Returns 0 when every file was a level, else 1.
int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace Zendrix::editor
