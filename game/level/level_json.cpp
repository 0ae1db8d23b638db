#include "game/level/level_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/level_json_internal.h"

namespace level_json_internal {

// ---------------------------------------------------------------------------------------------
// Messages: where in the level a value stands.

std::string JoinPath(const std::vector<PathPiece>& pieces) {
  std::string path;
  for (const PathPiece& p : pieces) {
    if (p.index >= 0) {
      path += '[';
      path += std::to_string(p.index);
      path += ']';
    } else {
      if (!path.empty()) path += '.';
      path += p.name;
    }
  }
  return path;
}

std::string WithPath(const std::string& path, std::string_view message) {
  return path.empty() ? std::string(message) : path + ": " + std::string(message);
}

std::string Shown(std::string_view token) {
  constexpr std::size_t kShown = 32;
  return token.size() > kShown ? std::string(token.substr(0, kShown)) + "..." : std::string(token);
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

}  // namespace level_json_internal

namespace {

using Json = nlohmann::ordered_json;
using platform::Vec3;
using namespace level_json_internal;

// ---------------------------------------------------------------------------------------------
// Checks before any parsing.

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

static_assert(kMaxLevelDepth == 64, "the message below names the limit");

struct PrescanFault {
  std::size_t offset;
  const char* what;
};

// Nesting beyond kMaxLevelDepth, which no parse should have to follow, or a NUL byte, which the
// JSON library would take for the end of the text, accepting whatever follows it.
std::optional<PrescanFault> Prescan(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\0') return PrescanFault{i, "a NUL byte, which a JSON text cannot hold"};
    if (inString) {
      if (c == '\\') {
        if (i + 1 < text.size() && text[i + 1] != '\0') ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxLevelDepth) return PrescanFault{i, "nested deeper than 64 levels"};
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Writing.

// Writes into a buffer sized beforehand for the worst case, through a cursor: the text is made
// of many short pieces, and appending each to a string would cost more than writing it.
class LevelWriter {
 public:
  bool Level(const LevelData& level) {
    out_.resize(Bound(level));
    w_ = out_.data();
    Put(R"({"LevelNumber":)");
    Int(level.LevelNumber);
    Put(R"(,"NumberOfMoves":)");
    Int(level.NumberOfMoves);
    Put(R"(,"PercentToCompleteLevel":)");
    Int(level.PercentToCompleteLevel);
    Put(R"(,"HintData":{"Position":)");
    path_.push_back({"HintData"});
    if (!Vector("Position", level.HintData.Position)) return false;
    Put(R"(,"Angles":)");
    if (!Vector("Angles", level.HintData.Angles)) return false;
    path_.pop_back();
    Put(R"(},"ListReflectObjectData":)");
    if (!List("ListReflectObjectData", level.ListReflectObjectData, &LevelWriter::Reflect)) {
      return false;
    }
    Put(R"(,"ListObstacleData":)");
    if (!List("ListObstacleData", level.ListObstacleData, &LevelWriter::Obstacle)) return false;
    Put("}");
    out_.resize(static_cast<std::size_t>(w_ - out_.data()));
    return true;
  }

  std::string& Text() { return out_; }
  const std::string& Message() const { return error_; }

 private:
  // Bytes of the longest piece each value can give: an int32, a float in its shortest form.
  static constexpr std::size_t kIntBytes = 11, kFloatBytes = 16;
  // Member names and punctuation, beyond the values, generously.
  static constexpr std::size_t kLevelFrame = 256, kObjectFrame = 320;
  static constexpr std::size_t kObjectValues = 15 * kFloatBytes + 3 * kIntBytes;

  // An escaped string is at most six bytes per byte (\u00XX) and its quotes.
  static std::size_t StringBound(const std::string& s) { return 6 * s.size() + 2; }

  static std::size_t Bound(const LevelData& level) {
    std::size_t n = kLevelFrame + 3 * kIntBytes + 6 * kFloatBytes;
    for (const ReflectObjectData& r : level.ListReflectObjectData) {
      n += kObjectFrame + kObjectValues + StringBound(r.ReflectObjectID) + StringBound(r.HexColor);
    }
    for (const ObstacleData& o : level.ListObstacleData) {
      n += kObjectFrame + kObjectValues + StringBound(o.ObstacleID);
    }
    return n;
  }

  template <std::size_t N>
  void Put(const char (&text)[N]) {
    std::memcpy(w_, text, N - 1);
    w_ += N - 1;
  }

  void Int(std::int32_t v) { w_ = std::to_chars(w_, w_ + kIntBytes, v).ptr; }

  bool Fail(std::string_view name, std::string_view message) {
    path_.push_back({name});
    error_ = WithPath(JoinPath(path_), message);
    return false;
  }

  bool Float(std::string_view name, float v) {
    if (!std::isfinite(v)) {
      const char* shown = std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
      return Fail(name, std::string(shown) + " is not a number a level file can hold");
    }
    if (v == 0.0f && std::signbit(v)) {
      Put("-0.0");  // "-0" would read back as the integer 0 and lose the sign
    } else {
      w_ = std::to_chars(w_, w_ + kFloatBytes, v).ptr;
    }
    return true;
  }

  bool String(std::string_view name, const std::string& s) {
    bool plain = std::all_of(s.begin(), s.end(),
                             [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    std::string escaped;
    if (!plain) {
      try {
        escaped = Json(s).dump();
      } catch (const Json::exception&) {
        return Fail(name, "not valid UTF-8");
      }
    }
    if (plain) {
      *w_++ = '"';
      std::memcpy(w_, s.data(), s.size());
      w_ += s.size();
      *w_++ = '"';
    } else {
      std::memcpy(w_, escaped.data(), escaped.size());
      w_ += escaped.size();
    }
    return true;
  }

  bool Vector(std::string_view name, const Vec3& v) {
    path_.push_back({name});
    Put(R"({"x":)");
    if (!Float("x", v.x)) return false;
    Put(R"(,"y":)");
    if (!Float("y", v.y)) return false;
    Put(R"(,"z":)");
    if (!Float("z", v.z)) return false;
    Put("}");
    path_.pop_back();
    return true;
  }

  bool Action(const ActionData& a) {
    path_.push_back({"ActionData"});
    Put(R"({"ActionType":)");
    Int(static_cast<std::int32_t>(a.ActionType));
    Put(R"(,"RotatingType":)");
    Int(static_cast<std::int32_t>(a.RotatingType));
    Put(R"(,"EndValue":)");
    if (!Vector("EndValue", a.EndValue)) return false;
    Put(R"(,"ActionTime":)");
    if (!Float("ActionTime", a.ActionTime)) return false;
    Put(R"(,"ActionDelay":)");
    if (!Float("ActionDelay", a.ActionDelay)) return false;
    Put(R"(,"LerpType":)");
    Int(static_cast<std::int32_t>(a.LerpType));
    Put("}");
    path_.pop_back();
    return true;
  }

  bool Reflect(const ReflectObjectData& r) {
    Put(R"({"ReflectObjectID":)");
    if (!String("ReflectObjectID", r.ReflectObjectID)) return false;
    Put(R"(,"Position":)");
    if (!Vector("Position", r.Position)) return false;
    Put(R"(,"Angles":)");
    if (!Vector("Angles", r.Angles)) return false;
    Put(R"(,"Scale":)");
    if (!Vector("Scale", r.Scale)) return false;
    Put(R"(,"HexColor":)");
    if (!String("HexColor", r.HexColor)) return false;
    Put(R"(,"ActionData":)");
    if (!Action(r.ActionData)) return false;
    Put("}");
    return true;
  }

  bool Obstacle(const ObstacleData& o) {
    Put(R"({"ObstacleID":)");
    if (!String("ObstacleID", o.ObstacleID)) return false;
    Put(R"(,"Position":)");
    if (!Vector("Position", o.Position)) return false;
    Put(R"(,"Angles":)");
    if (!Vector("Angles", o.Angles)) return false;
    Put(R"(,"Scale":)");
    if (!Vector("Scale", o.Scale)) return false;
    Put(R"(,"ActionData":)");
    if (!Action(o.ActionData)) return false;
    Put("}");
    return true;
  }

  template <class T>
  bool List(std::string_view name, const std::vector<T>& list,
            bool (LevelWriter::*element)(const T&)) {
    path_.push_back({name});
    Put("[");
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) Put(",");
      path_.push_back({{}, static_cast<int>(i)});
      if (!(this->*element)(list[i])) return false;
      path_.pop_back();
    }
    Put("]");
    path_.pop_back();
    return true;
  }

  std::string out_;
  char* w_ = nullptr;
  std::vector<PathPiece> path_;
  std::string error_;
};

}  // namespace

namespace level_json_internal {

platform::Result<LevelData> ReadLevelBy(std::string_view text, ReadPath path) {
  using R = platform::Result<LevelData>;
  if (text.size() > kMaxLevelTextBytes) {
    return platform::Failure{"the text is " + std::to_string(text.size()) +
                             " bytes long; a level text is at most 1 MiB"};
  }
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  if (body.empty()) return platform::Failure{"the text is empty; a level is a JSON object"};
  if (path != ReadPath::kLibraryOnly) {
    // The plain reader keeps within the depth limit and gives up on a NUL byte by itself.
    try {
      LevelData level;
      if (ReadPlain(body, level)) return R(std::move(level));
    } catch (const std::bad_alloc&) {
      return platform::Failure{"out of memory while reading the level"};
    }
    if (path == ReadPath::kQuickOnly) return platform::Failure{"not a plain level text"};
  }
  if (std::optional<PrescanFault> fault = Prescan(body)) {
    return platform::Failure{LineAndColumn(text, begin + fault->offset) + ": " + fault->what};
  }
  return ReadThroughLibrary(text, begin, body);
}

}  // namespace level_json_internal

platform::Result<LevelData> ReadLevel(std::string_view text) {
  return level_json_internal::ReadLevelBy(text, level_json_internal::ReadPath::kQuickThenLibrary);
}

platform::Result<std::string> WriteLevel(const LevelData& level) {
  using R = platform::Result<std::string>;
  try {
    LevelWriter writer;
    if (!writer.Level(level)) return platform::Failure{writer.Message()};
    return R(std::move(writer.Text()));
  } catch (const std::bad_alloc&) {
    return platform::Failure{"out of memory while writing the level"};
  }
}
