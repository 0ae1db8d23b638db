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

/// Lays every level file out as the editor does and prints its layout warnings to `out`, one
/// "FILE: warning" a line; a file that is no level goes to `err` as RunCheck reports it.
/// Returns 0 when every file is a level without a warning, else 1.
int RunCheckWarnings(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace Zendrix::editor
