// The level reader and writer. Both go by one table of each record's members (below), so a
// member of the format is one line there and a field in level_data.h.
//
// The reader takes the JSON library's events (its SAX interface) straight into the records:
// the events keep each number's own text, so a float is read from its digits to single
// precision without rounding twice through a double, and a fault, the library's syntax errors
// included, is known together with the member it stands in.
#include "game/level/level_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text/float_text.h"

namespace Zendrix {

namespace {

using Json = nlohmann::ordered_json;
using platform::Vec3;

// ---------------------------------------------------------------------------------------------
// The members of each record, in the order the writer writes them.

template <class Record, class Field>
struct Member {
  std::string_view name;
  Field Record::*field;
};
template <class Record, class Field>
Member(std::string_view, Field Record::*) -> Member<Record, Field>;

/// `kList`: a tuple of the record's members; empty for a type that is no record of the format.
template <class T>
struct Members {};

template <>
struct Members<LevelData> {
  static constexpr auto kList = std::tuple{
      Member{"LevelNumber", &LevelData::LevelNumber},
      Member{"NumberOfMoves", &LevelData::NumberOfMoves},
      Member{"PercentToCompleteLevel", &LevelData::PercentToCompleteLevel},
      Member{"HintData", &LevelData::HintData},
      Member{"ListReflectObjectData", &LevelData::ListReflectObjectData},
      Member{"ListObstacleData", &LevelData::ListObstacleData},
  };
};

template <>
struct Members<HintData> {
  static constexpr auto kList = std::tuple{
      Member{"Position", &HintData::Position},
      Member{"Angles", &HintData::Angles},
  };
};

template <>
struct Members<ReflectObjectData> {
  static constexpr auto kList = std::tuple{
      Member{"ReflectObjectID", &ReflectObjectData::ReflectObjectID},
      Member{"Position", &ReflectObjectData::Position},
      Member{"Angles", &ReflectObjectData::Angles},
      Member{"Scale", &ReflectObjectData::Scale},
      Member{"HexColor", &ReflectObjectData::HexColor},
      Member{"ActionData", &ReflectObjectData::ActionData},
  };
};

template <>
struct Members<ObstacleData> {
  static constexpr auto kList = std::tuple{
      Member{"ObstacleID", &ObstacleData::ObstacleID}, Member{"Position", &ObstacleData::Position},
      Member{"Angles", &ObstacleData::Angles},         Member{"Scale", &ObstacleData::Scale},
      Member{"ActionData", &ObstacleData::ActionData},
  };
};

template <>
struct Members<ActionData> {
  static constexpr auto kList = std::tuple{
      Member{"ActionType", &ActionData::ActionType},
      Member{"RotatingType", &ActionData::RotatingType},
      Member{"EndValue", &ActionData::EndValue},
      Member{"ActionTime", &ActionData::ActionTime},
      Member{"ActionDelay", &ActionData::ActionDelay},
      Member{"LerpType", &ActionData::LerpType},
  };
};

template <>
struct Members<Vec3> {
  static constexpr auto kList = std::tuple{
      Member{"x", &Vec3::x},
      Member{"y", &Vec3::y},
      Member{"z", &Vec3::z},
  };
};

/// A JSON object of the format: a type with a member table.
template <class T>
concept Record = requires {
  Members<T>::kList;
};

/// A JSON array of records.
template <class T>
struct IsListOf : std::false_type {};
template <Record E>
struct IsListOf<std::vector<E>> : std::true_type {};
template <class T>
concept List = IsListOf<T>::value;

/// A field stored as a JSON number without a fraction: an int32 or an enumeration over one.
template <class T>
concept Whole = std::is_same_v<T, std::int32_t> || std::is_enum_v<T>;

/// Calls `visit(member)` for each member of R in order while it returns true; false if it
/// stopped.
template <Record R, class Visit>
bool EachMember(Visit&& visit) {
  return std::apply([&](const auto&... m) { return (visit(m) && ...); }, Members<R>::kList);
}

/// Index of R's member named `name` (exact, case included), or -1.
template <Record R>
int FindMember(std::string_view name) {
  int index = 0;
  bool found = !EachMember<R>([&](const auto& m) {
    if (m.name == name) return false;
    ++index;
    return true;
  });
  return found ? index : -1;
}

/// `visit(member)` for member `index` of R.
template <Record R, class Visit>
bool WithMember(int index, Visit&& visit) {
  bool result = false;
  EachMember<R>([&](const auto& m) {
    if (index-- != 0) return true;
    result = visit(m);
    return false;
  });
  return result;
}

/// What a record holds before anything is read into it; `null` and a repeated member go back to
/// these.
template <Record R>
const R& Defaults() {
  static const R kDefaults{};
  return kDefaults;
}

// ---------------------------------------------------------------------------------------------
// Float text: the one place that turns a float into text and back.

/// Appends the shortest text that reads back to `v`, which is finite; -0 as "-0.0", since "-0"
/// would read back as the integer 0 and lose the sign.
void AppendFloat(std::string& out, float v) {
  if (v == 0.0f && std::signbit(v)) {
    out += "-0.0";
    return;
  }
  char buffer[24];
  out.append(buffer, platform::FloatToChars(buffer, buffer + sizeof buffer, v).ptr);
}

/// The float nearest to the JSON number `text`, as std::from_chars reads it: result_out_of_range
/// (and `out` untouched) when it is too small or too large for single precision.
std::errc ParseFloat(std::string_view text, float& out) {
  auto [end, ec] = platform::FloatFromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end != text.data() + text.size() ? std::errc::invalid_argument : ec;
}

// ---------------------------------------------------------------------------------------------
// Messages: where in the level a value stands.

/// One step of the path to a value: a member name, or a list index.
struct Step {
  std::string_view name;  // empty for a list element
  int index = -1;         // -1 for a member
};

/// "ListReflectObjectData[2].Scale.x" for its steps.
std::string JoinPath(const std::vector<Step>& steps) {
  std::string path;
  for (const Step& s : steps) {
    if (s.index >= 0) {
      path += '[' + std::to_string(s.index) + ']';
    } else {
      if (!path.empty()) path += '.';
      // A member's name comes from the input: a long one, or one with bytes outside printable
      // ASCII, is shown as a short escaped excerpt.
      const bool plain =
          s.name.size() <= 40 &&
          std::all_of(s.name.begin(), s.name.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
      path += plain ? s.name : platform::Excerpt(s.name);
    }
  }
  return path;
}

/// "path: message", or the message alone for an empty path.
std::string WithPath(const std::string& path, std::string_view message) {
  return path.empty() ? std::string(message) : path + ": " + std::string(message);
}

/// A token of the input, shortened so that a message stays readable.
std::string Shown(std::string_view token) {
  constexpr std::size_t kShown = 32;
  return token.size() > kShown ? std::string(token.substr(0, kShown)) + "..." : std::string(token);
}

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
// Reading.

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A record being filled, and the defaults of what it holds.
template <Record R>
struct Filling {
  R* record;
  const R* defaults;
};
// A list being filled.
template <Record E>
struct ListFilling {
  std::vector<E>* list;
  int elements = 0;  // begun so far
};
// The value of a member that is no field, skipped whole.
struct Skipping {
  int depth = 1;  // containers open inside it, its own included
};

// One open object or array of the text.
struct Frame {
  std::variant<Filling<LevelData>, Filling<HintData>, Filling<ReflectObjectData>,
               Filling<ObstacleData>, Filling<ActionData>, Filling<Vec3>,
               ListFilling<ReflectObjectData>, ListFilling<ObstacleData>, Skipping>
      open;
  int member = -1;      // records: index of the member whose value comes next; -1: no field
  bool hasKey = false;  // objects: a member's name was read, its value not yet
  std::string key;      // that name
};

// Fills a LevelData from the JSON library's events, in text order. It stops at the first fault
// with a message that names the path of the member it stands in.
class LevelReader {
 public:
  LevelReader(LevelData& level, std::string_view text, std::size_t bodyStart)
      : level_(level), text_(text), bodyStart_(bodyStart) {
    // The text's depth is checked beforehand, so the frames never move.
    frames_.reserve(kMaxLevelDepth + 1);
  }

  /// True once the root object has closed.
  bool Complete() const { return complete_; }
  const std::string& Message() const { return error_; }

  // The JSON library's event interface.
  bool null() { return Take(Kind::Null); }
  bool boolean(bool) { return Take(Kind::Bool); }
  bool number_integer(std::int64_t v) {
    token_.integer = v;
    return Take(Kind::Integer);
  }
  bool number_unsigned(std::uint64_t v) {
    token_.natural = v;
    return Take(Kind::Natural);
  }
  // A number with a fraction or an exponent, or too large for 64 bits, as written.
  bool number_float(double value, const std::string& text) {
    token_.value = value;
    // The library writes the locale's decimal point into the text; put the '.' back.
    token_.number.assign(text);
    for (char& c : token_.number) {
      bool numeric = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E';
      if (!numeric) c = '.';
    }
    return Take(Kind::Float);
  }
  bool string(std::string& text) {
    token_.text = text;
    return Take(Kind::String);
  }
  bool binary(Json::binary_t&) { return Fail({}, "unexpected binary value"); }
  bool start_object(std::size_t) { return Take(Kind::Object); }
  bool start_array(std::size_t) { return Take(Kind::Array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    Frame& f = frames_.back();
    std::visit(
        Overloaded{[&]<Record R>(Filling<R>&) { f.member = FindMember<R>(name); }, [](auto&) {}},
        f.open);
    f.key = name;
    f.hasKey = true;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    // The library counts the bytes it has read, the offending one included.
    std::size_t offset = bodyStart_ + (position > 0 ? position - 1 : 0);
    return Fail(Path(),
                platform::LineAndColumn(text_, offset) + ": " + platform::JsonErrorText(ex.what()));
  }

 private:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Natural, Float, String, Object, Array };

  // The value at hand (or, for an object or an array, its start); which of the fields holds it
  // goes by its kind.
  struct Token {
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    std::uint64_t natural = 0;
    double value = 0.0;     // the library's reading of a Float
    std::string number;     // the text of a Float
    std::string_view text;  // a String
  };

  bool IsNumber() const {
    return token_.kind == Kind::Integer || token_.kind == Kind::Natural ||
           token_.kind == Kind::Float;
  }

  std::string Found() const {
    switch (token_.kind) {
      case Kind::Null:
        return "found null";
      case Kind::Bool:
        return "found a boolean";
      case Kind::Integer:
        return "found " + std::to_string(token_.integer);
      case Kind::Natural:
        return "found " + std::to_string(token_.natural);
      case Kind::Float:
        return "found " + Shown(token_.number);
      case Kind::String:
        return "found a string";
      case Kind::Object:
        return "found an object";
      case Kind::Array:
        return "found an array";
    }
    return {};
  }

  template <class T>
  static const char* Expected() {
    if constexpr (Whole<T>) return "expected a whole number";
    if constexpr (std::is_same_v<T, float>) return "expected a number";
    if constexpr (std::is_same_v<T, std::string>) return "expected a string";
    if constexpr (Record<T>) return "expected an object";
    if constexpr (List<T>) return "expected an array";
    return "expected nothing";
  }

  /// Records `message` as the fault, unless one came first; always false.
  bool Fail(const std::string& path, std::string_view message) {
    if (error_.empty()) error_ = WithPath(path, message);
    return false;
  }

  bool NotAnObject() { return Fail({}, "a level is a JSON object, " + Found()); }

  /// The path of the value about to be read; `element` names a list element not yet begun.
  std::string Path(int element = -1) const {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      if (std::holds_alternative<Skipping>(f.open)) break;
      bool inElement = i + 1 < frames_.size();
      std::visit(Overloaded{[&]<Record E>(const ListFilling<E>& l) {
                              if (inElement) steps.push_back({{}, l.elements - 1});
                              if (!inElement && element >= 0) steps.push_back({{}, element});
                            },
                            [&](const auto&) {
                              if (f.hasKey) steps.push_back({f.key});
                            }},
                 f.open);
    }
    return JoinPath(steps);
  }

  template <class Open>
  void Push(Open open) {
    frames_.emplace_back().open = open;
  }

  // The member's value is complete: the next value needs a new key.
  static void Done(Frame& f) {
    f.member = -1;
    f.hasKey = false;
  }

  // A value of `kind` comes whole, or, for an object or an array, begins.
  bool Take(Kind kind) {
    token_.kind = kind;
    bool opens = kind == Kind::Object || kind == Kind::Array;
    if (frames_.empty()) {
      if (kind != Kind::Object || complete_) return NotAnObject();
      Push(Filling<LevelData>{&level_, &Defaults<LevelData>()});
      return true;
    }
    Frame& f = frames_.back();
    return std::visit(Overloaded{[&]<Record R>(Filling<R>& r) {
                                   bool ok = true;
                                   if (f.member >= 0) {
                                     ok = WithMember<R>(f.member, [&](const auto& m) {
                                       return Fill(r.record->*m.field, r.defaults->*m.field);
                                     });
                                   } else if (opens) {
                                     Push(Skipping{});
                                   }
                                   if (ok && !opens) Done(f);
                                   return ok;
                                 },
                                 [&]<Record E>(ListFilling<E>& l) {
                                   int index = l.elements++;
                                   if (kind != Kind::Object) {
                                     return Fail(Path(index), "expected an object, " + Found());
                                   }
                                   Push(Filling<E>{&l.list->emplace_back(), &Defaults<E>()});
                                   return true;
                                 },
                                 [&](Skipping& s) {
                                   if (opens) ++s.depth;
                                   return true;
                                 }},
                      f.open);
  }

  // The value at hand into `field`; `null` stands for an absent member. A member that comes
  // again replaces the whole of what the earlier one gave.
  template <class T>
  bool Fill(T& field, const T& byDefault) {
    Kind kind = token_.kind;
    if (kind == Kind::Null) {
      field = byDefault;
      return true;
    }
    if constexpr (Whole<T>) {
      if (IsNumber()) return ReadWhole(field);
    } else if constexpr (std::is_same_v<T, float>) {
      if (IsNumber()) return ReadFloat(field);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (kind == Kind::String) {
        field.assign(token_.text);
        return true;
      }
    } else if constexpr (Record<T>) {
      if (kind == Kind::Object) {
        field = byDefault;
        Push(Filling<T>{&field, &byDefault});
        return true;
      }
    } else if constexpr (List<T>) {
      if (kind == Kind::Array) {
        field.clear();
        Push(ListFilling<typename T::value_type>{&field});
        return true;
      }
    }
    return Fail(Path(), std::string(Expected<T>()) + ", " + Found());
  }

  template <Whole T>
  bool ReadWhole(T& out) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (token_.kind == Kind::Integer && token_.integer >= kMin && token_.integer <= kMax) {
      out = static_cast<T>(token_.integer);
      return true;
    }
    if (token_.kind == Kind::Natural && token_.natural <= static_cast<std::uint64_t>(kMax)) {
      out = static_cast<T>(token_.natural);
      return true;
    }
    if (token_.kind == Kind::Float && token_.number.find_first_of(".eE") != std::string::npos) {
      return Fail(Path(), "expected a whole number, " + Found());
    }
    return Fail(Path(), "expected a whole number from -2147483648 to 2147483647, " + Found());
  }

  bool ReadFloat(float& out) {
    if (token_.kind == Kind::Integer) {
      out = static_cast<float>(token_.integer);
      return true;
    }
    if (token_.kind == Kind::Natural) {
      out = static_cast<float>(token_.natural);
      return true;
    }
    // Straight from the written digits to single precision: going through double could round
    // twice and miss the value the writer meant.
    std::errc ec = ParseFloat(token_.number, out);
    if (ec == std::errc::result_out_of_range) {
      // Too small to hold reads as zero; too large is a fault. The library's reading tells
      // which of the two it is.
      if (!(std::fabs(token_.value) < 1.0)) {
        return Fail(Path(),
                    Shown(token_.number) + " is beyond the range of a single-precision number");
      }
      out = token_.number.front() == '-' ? -0.0f : 0.0f;
    } else if (ec != std::errc()) {
      return Fail(Path(), "expected a number, " + Found());
    }
    return true;
  }

  bool Close() {
    Frame& f = frames_.back();
    if (auto* s = std::get_if<Skipping>(&f.open); s != nullptr && --s->depth > 0) return true;
    frames_.pop_back();
    if (frames_.empty()) {
      complete_ = true;
    } else {
      Done(frames_.back());
    }
    return true;
  }

  LevelData& level_;
  std::string_view text_;  // the whole text, for line and column
  std::size_t bodyStart_;  // where the text the library reads begins in it
  std::vector<Frame> frames_;
  Token token_;
  bool complete_ = false;
  std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Writing.

class LevelWriter {
 public:
  bool Write(const LevelData& level) {
    // About what a level of this many objects takes, so the text seldom moves.
    out_.reserve(256 + 512 * (level.ListReflectObjectData.size() + level.ListObstacleData.size()));
    return Put(level);
  }

  std::string& Text() { return out_; }
  const std::string& Message() const { return error_; }

 private:
  bool Fail(std::string_view message) {
    error_ = WithPath(JoinPath(path_), message);
    return false;
  }

  bool Put(std::int32_t v) {
    char buffer[12];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    return true;
  }

  template <class E>
  requires std::is_enum_v<E>
  bool Put(E v) { return Put(static_cast<std::int32_t>(v)); }

  bool Put(float v) {
    if (!std::isfinite(v)) {
      const char* shown = std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
      return Fail(std::string(shown) + " is not a number a level file can hold");
    }
    AppendFloat(out_, v);
    return true;
  }

  bool Put(const std::string& s) {
    try {
      out_ += Json(s).dump();
    } catch (const Json::type_error&) {
      return Fail("not valid UTF-8");
    }
    return true;
  }

  template <Record R>
  bool Put(const R& record) {
    out_ += '{';
    bool first = true;
    bool ok = EachMember<R>([&](const auto& m) {
      if (!first) out_ += ',';
      first = false;
      out_ += '"';
      out_ += m.name;
      out_ += "\":";
      path_.push_back({m.name});
      if (!Put(record.*m.field)) return false;
      path_.pop_back();
      return true;
    });
    out_ += '}';
    return ok;
  }

  template <Record E>
  bool Put(const std::vector<E>& list) {
    out_ += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_ += ',';
      path_.push_back({{}, static_cast<int>(i)});
      if (!Put(list[i])) return false;
      path_.pop_back();
    }
    out_ += ']';
    return true;
  }

  std::string out_;
  std::vector<Step> path_;
  std::string error_;
};

}  // namespace

platform::Result<LevelData> ReadLevel(std::string_view text) {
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
  if (std::optional<PrescanFault> fault = Prescan(body)) {
    return platform::Failure{platform::LineAndColumn(text, begin + fault->offset) + ": " +
                             fault->what};
  }
  try {
    LevelData level;
    LevelReader reader(level, text, begin);
    bool ok = Json::sax_parse(body.begin(), body.end(), &reader);
    if (!ok || !reader.Complete()) {
      return platform::Failure{reader.Message().empty() ? "not a level text" : reader.Message()};
    }
    return R(std::move(level));
  } catch (const std::bad_alloc&) {
    return platform::Failure{"out of memory while reading the level"};
  } catch (const std::exception& e) {
    return platform::Failure{std::string("cannot read the level: ") + e.what()};
  }
}

platform::Result<std::string> WriteLevel(const LevelData& level) {
  using R = platform::Result<std::string>;
  try {
    LevelWriter writer;
    if (!writer.Write(level)) return platform::Failure{writer.Message()};
    return R(std::move(writer.Text()));
  } catch (const std::bad_alloc&) {
    return platform::Failure{"out of memory while writing the level"};
  }
}

}  // namespace Zendrix
