// Checks of command-line values, all refusing in one form that says in plain words what the
// option accepts and quotes what it got:
//   --level: a level number from 1 up, got 0
//   --seconds: a number of seconds from 0 up, got 1e300 (the most is 1000000000000000)
//   --ads: on, off, ready or never, got sometimes
// Each check is a CLI11 validator (CLI11 puts the option's name and ": " in front); `accepts` is
// the plain-words part. A check accepts only what the option's type holds exactly, so CLI11's
// own conversion never fails after it, and numbers are finite.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Zendrix::app {

/// "ACCEPTS, got VALUE": VALUE as it stands when it is a short printable word, else a quoted
/// excerpt; "nothing" for an empty value.
std::string Refusal(std::string_view accepts, std::string_view got);

/// A whole number from `least` to `most`.
CLI::Validator WholeNumberIn(std::string accepts, long long least, long long most);
/// A level number: a whole number from 1 up (the game and the editor take them alike).
CLI::Validator LevelNumber();
/// A level number (as LevelNumber) when it is all digits, else any text but the empty one (a
/// level file, read later).
CLI::Validator LevelNumberOrFile();
/// A finite decimal number from `least` to `most`.
CLI::Validator NumberIn(std::string accepts, double least, double most);
/// One of `names`, exactly.
CLI::Validator OneOf(std::string accepts, std::vector<std::string> names);
/// Any text but the empty one (a path that must name something).
CLI::Validator NotEmpty(std::string accepts);
/// The path of something that exists and is not a folder (its content is checked on reading).
CLI::Validator ExistingFile(std::string accepts);
/// The path of an existing folder.
CLI::Validator ExistingFolder(std::string accepts);

/// For CLI::App::failure_message: every error on one line as "TOOL: MESSAGE", a value left
/// out told in the same form as a refused one, then a pointer to --help.
std::string FailureMessage(const CLI::App* app, const CLI::Error& error);

}  // namespace Zendrix::app
