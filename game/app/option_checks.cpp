#include "game/app/option_checks.h"

#include <sys/stat.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/files/result.h"
#include "platform/text/float_text.h"

namespace Zendrix::app {
namespace {

constexpr std::size_t kWordChars = 40;

bool IsPlainWord(std::string_view s) {
  if (s.empty() || s.size() > kWordChars) return false;
  for (char c : s) {
    if (c <= ' ' || c >= 0x7f || c == '\'') return false;
  }
  return true;
}

// The option's plain-words phrase travels as its validator's name, so that the failure message
// can say it for a value left out too.
CLI::Validator Check(std::string accepts, std::function<std::string(const std::string&)> check) {
  return CLI::Validator([check = std::move(check)](std::string& value) { return check(value); }, "",
                        std::move(accepts));
}

std::string Most(const std::string& text) {
  return " (the most is " + text + ")";
}

std::string Least(const std::string& text) {
  return " (the least is " + text + ")";
}

// A double printed without a fraction or exponent where it has none ("1000000000000000").
std::string WholeText(double v) {
  char buffer[64];
  auto [end, error] = platform::DoubleToCharsFixed(buffer, buffer + sizeof buffer, v);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

}  // namespace

std::string Refusal(std::string_view accepts, std::string_view got) {
  std::string shown = got.empty()        ? std::string("nothing")
                      : IsPlainWord(got) ? std::string(got)
                                         : platform::Excerpt(got, kWordChars);
  return std::string(accepts) + ", got " + shown;
}

CLI::Validator WholeNumberIn(std::string accepts, long long least, long long most) {
  return Check(accepts, [accepts, least, most](const std::string& value) -> std::string {
    long long n = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    const bool whole = end == value.data() + value.size() && !value.empty();
    if (error == std::errc::result_out_of_range && whole) {
      return Refusal(accepts, value) +
             (value[0] == '-' ? Least(std::to_string(least)) : Most(std::to_string(most)));
    }
    if (error != std::errc() || !whole) return Refusal(accepts, value);
    if (n < least) return Refusal(accepts, value);
    if (n > most) return Refusal(accepts, value) + Most(std::to_string(most));
    return {};
  });
}

CLI::Validator LevelNumber() {
  return WholeNumberIn("a level number from 1 up", 1, INT_MAX);
}

CLI::Validator LevelNumberOrFile() {
  const std::string accepts = "a level number from 1 up or a level file";
  return Check(accepts, [accepts, number = LevelNumber()](const std::string& value) {
    if (value.empty()) return Refusal(accepts, value);
    if (value.find_first_not_of("0123456789") != std::string::npos) return std::string();
    std::string copy = value;
    return number(copy);
  });
}

CLI::Validator NumberIn(std::string accepts, double least, double most) {
  return Check(accepts, [accepts, least, most](const std::string& value) -> std::string {
    double v = 0.0;
    auto [end, error] = platform::DoubleFromChars(value.data(), value.data() + value.size(), v);
    const bool whole = end == value.data() + value.size() && !value.empty();
    // Out of range means beyond what a double holds (or, with "e-", too close to 0 for one).
    if (error == std::errc::result_out_of_range && whole && value.find("e-") == std::string::npos &&
        value.find("E-") == std::string::npos && value[0] != '-') {
      return Refusal(accepts, value) + Most(WholeText(most));
    }
    if (error != std::errc() || !whole || !std::isfinite(v)) return Refusal(accepts, value);
    if (v < least) return Refusal(accepts, value);
    if (v > most) return Refusal(accepts, value) + Most(WholeText(most));
    return {};
  });
}

CLI::Validator OneOf(std::string accepts, std::vector<std::string> names) {
  return Check(accepts, [accepts, names = std::move(names)](const std::string& value) {
    for (const std::string& name : names) {
      if (value == name) return std::string();
    }
    return Refusal(accepts, value);
  });
}

CLI::Validator NotEmpty(std::string accepts) {
  return Check(accepts, [accepts](const std::string& value) {
    return value.empty() ? Refusal(accepts, value) : std::string();
  });
}

CLI::Validator ExistingFile(std::string accepts) {
  return Check(accepts, [accepts](const std::string& value) -> std::string {
    struct stat info {};
    if (value.empty()) return Refusal(accepts, value);
    if (::stat(value.c_str(), &info) != 0) return Refusal(accepts, value) + " (no such file)";
    if (S_ISDIR(info.st_mode)) return Refusal(accepts, value) + " (a folder)";
    return {};
  });
}

CLI::Validator ExistingFolder(std::string accepts) {
  return Check(accepts, [accepts](const std::string& value) -> std::string {
    struct stat info {};
    if (value.empty()) return Refusal(accepts, value);
    if (::stat(value.c_str(), &info) != 0) return Refusal(accepts, value) + " (no such folder)";
    if (!S_ISDIR(info.st_mode)) return Refusal(accepts, value) + " (not a folder)";
    return {};
  });
}

std::string FailureMessage(const CLI::App* app, const CLI::Error& error) {
  std::string message = error.what();
  // "--data-dir: 1 required TEXT missing": the value was left out; say what it should be.
  if (error.get_name() == "ArgumentMismatch") {
    const size_t colon = message.find(": ");
    if (colon != std::string::npos) {
      const std::string name = message.substr(0, colon);
      // The app owns its options as mutable ones; only the lookup is const.
      auto* option = const_cast<CLI::Option*>(app->get_option_no_throw(name));
      try {
        const std::string accepts = option ? option->get_validator(0)->get_name() : "";
        if (!accepts.empty()) message = name + ": " + Refusal(accepts, "");
      } catch (const CLI::OptionNotFound&) {  // an option without a check of ours
      }
    }
  }
  // "--seconds excludes --frames": said as the other pairs that do not go together are.
  if (error.get_name() == "ExcludesError") {
    const size_t excludes = message.find(" excludes ");
    if (excludes != std::string::npos) {
      message = message.substr(0, excludes) + " and " + message.substr(excludes + 10) +
                " cannot be used together";
    }
  }
  // CLI11's own messages quote what they refuse whole ("The following argument was not
  // expected: ..."): keep them to one short printable line too.
  constexpr std::size_t kLongest = 120;
  bool plain = message.size() <= kLongest;
  for (char c : message) plain = plain && c >= 0x20 && c < 0x7f;
  if (!plain) message = platform::Excerpt(message, kLongest);
  // Subcommands' errors come to the tool's own app; its name leads the line.
  const CLI::App* tool = app;
  while (tool->get_parent() != nullptr) tool = tool->get_parent();
  return tool->get_name() + ": " + message + "\nRun with --help for more information.\n";
}

}  // namespace Zendrix::app
