#include "platform/files/result.h"

#include <algorithm>

namespace platform {

std::string Excerpt(std::string_view text, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  std::size_t used = 0, i = 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool printable = c >= 0x20 && c < 0x7f;
    // An escape counts as four characters and is never split: with maxChars 5, two 0x01 bytes give
    // one \x01, since 4 + 4 > 5.
    const std::size_t width = printable ? 1 : 4;
    if (used + width > maxChars) break;
    if (printable) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
    used += width;
  }
  out += "'";
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
  return out;
}

std::string JsonErrorText(std::string_view what) {
  if (what.rfind("[json.exception.", 0) == 0) {
    if (std::size_t close = what.find("] "); close != std::string_view::npos) {
      what.remove_prefix(close + 2);
    }
  }
  // "number overflow parsing '1e400'": the token, cut short and escaped like the others.
  constexpr std::string_view kOverflow = "number overflow parsing '";
  if (what.rfind(kOverflow, 0) == 0) {
    std::string_view token = what.substr(kOverflow.size());
    if (!token.empty() && token.back() == '\'') token.remove_suffix(1);
    return "number overflow parsing " + Excerpt(token);
  }
  if (what.rfind("parse error", 0) == 0) {
    if (std::size_t colon = what.find(": "); colon != std::string_view::npos) {
      what.remove_prefix(colon + 2);
    }
  }
  // The library ends its message with the whole token it read, raw: a long one, or one with
  // control characters or invalid bytes, must not reach a terminal or a log as it stands.
  constexpr std::string_view kLastRead = "; last read: '";
  std::size_t at = what.find(kLastRead);
  if (at == std::string_view::npos) return std::string(what);
  std::string_view token = what.substr(at + kLastRead.size());
  if (!token.empty() && token.back() == '\'') token.remove_suffix(1);
  return std::string(what.substr(0, at)) + "; last read: " + Excerpt(token);
}

std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

}  // namespace platform
