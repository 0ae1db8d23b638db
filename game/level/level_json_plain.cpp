// The quick way through a level text: see level_json_internal.h.
#include "game/level/level_json_internal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "game/level/level_json.h"

namespace level_json_internal {
namespace {

using platform::Vec3;

// Reads the records straight from the subset of JSON that the writer produces, by the shape of
// the format, and gives up on anything else: a string with an escape or a byte outside
// printable ASCII, a number too long to be sure of, a byte order mark, a value of the wrong
// kind, any fault. Giving up costs only a second read by the library, which then has the last
// word; so this reader must never accept what the library path refuses, nor read a value
// otherwise. It keeps that path's rules: null resets a field, a later member of the same name
// replaces the earlier one whole, unknown members are skipped.
class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  /// True when the whole text was a plain level, now in `level`.
  bool Read(LevelData& level) {
    Blank();
    if (p_ == end_ || *p_ != '{' || !Level(level)) return false;
    Blank();
    return p_ == end_;
  }

 private:
  // Loops run on locals: a char pointer may alias the reader's own members, which would make
  // the compiler store p_ on every step.
  void Blank() {
    const char* p = p_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    p_ = p;
  }

  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  bool TakeWord(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word) {
      return false;
    }
    p_ += word.size();
    return true;
  }

  // Printable ASCII but the quote and the backslash: what a plain string holds.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
  }();

  bool String(std::string_view* out) {
    if (p_ == end_ || *p_ != '"') return false;
    const char* start = p_ + 1;
    const char* p = start;
    const char* end = end_;
    while (p != end && kPlain[static_cast<unsigned char>(*p)]) ++p;
    if (p == end || *p != '"') return false;
    *out = std::string_view(start, static_cast<std::size_t>(p - start));
    p_ = p + 1;
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  struct Number {
    std::string_view text;
    bool whole;  // no fraction, no exponent
    bool negative;
    std::uint64_t magnitude;  // whole numbers only
  };

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, short enough that the library surely reads
  // it as a finite double, or a whole number as a 64-bit integer.
  bool Scan(Number* n) {
    const char* p = p_;
    const char* end = end_;
    const char* start = p;
    n->negative = p != end && *p == '-';
    if (n->negative) ++p;
    const char* digits = p;
    if (p == end || !IsDigit(*p)) return false;
    if (*p == '0') {
      ++p;
    } else {
      while (p != end && IsDigit(*p)) ++p;
    }
    const char* digitsEnd = p;
    n->whole = true;
    if (p != end && *p == '.') {
      ++p;
      if (p == end || !IsDigit(*p)) return false;
      while (p != end && IsDigit(*p)) ++p;
      n->whole = false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      const char* exponent = p;
      while (p != end && IsDigit(*p)) ++p;
      if (p == exponent || p - exponent > 2) return false;
      n->whole = false;
    }
    n->text = std::string_view(start, static_cast<std::size_t>(p - start));
    if (n->text.size() > 40) return false;
    if (n->whole) {
      if (digitsEnd - digits > 18) return false;
      std::uint64_t v = 0;
      for (const char* d = digits; d != digitsEnd; ++d)
        v = v * 10 + static_cast<unsigned>(*d - '0');
      n->magnitude = v;
    }
    p_ = p;
    return true;
  }

  // The value is the literal null: the field keeps or takes back its default.
  bool Null() { return p_ != end_ && *p_ == 'n' && TakeWord("null"); }

  // `{ "name": value, ... }`, calling `member(name)` to read each value.
  template <class Member>
  bool Object(Member&& member) {
    if (!Take('{') || ++depth_ > kMaxLevelDepth) return false;
    Blank();
    if (Take('}')) {
      --depth_;
      return true;
    }
    for (;;) {
      std::string_view name;
      if (!String(&name)) return false;
      Blank();
      if (!Take(':')) return false;
      Blank();
      if (!member(name)) return false;
      Blank();
      if (Take(',')) {
        Blank();
        continue;
      }
      if (!Take('}')) return false;
      --depth_;
      return true;
    }
  }

  // `[ element, ... ]` into `list`, each element read by `element`; a list is replaced whole.
  template <class T, class Element>
  bool List(std::vector<T>& list, Element&& element) {
    list.clear();
    if (Null()) return true;
    if (!Take('[') || ++depth_ > kMaxLevelDepth) return false;
    Blank();
    if (Take(']')) {
      --depth_;
      return true;
    }
    for (;;) {
      if (!element(list.emplace_back())) return false;
      Blank();
      if (Take(',')) {
        Blank();
        continue;
      }
      if (!Take(']')) return false;
      --depth_;
      return true;
    }
  }

  // Any value of a member that is not a field.
  bool Skip() {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object([this](std::string_view) { return Skip(); });
      case '[': {
        if (!Take('[') || ++depth_ > kMaxLevelDepth) return false;
        Blank();
        if (Take(']')) {
          --depth_;
          return true;
        }
        for (;;) {
          if (!Skip()) return false;
          Blank();
          if (Take(',')) {
            Blank();
            continue;
          }
          if (!Take(']')) return false;
          --depth_;
          return true;
        }
      }
      case '"': {
        std::string_view s;
        return String(&s);
      }
      case 't':
        return TakeWord("true");
      case 'f':
        return TakeWord("false");
      case 'n':
        return TakeWord("null");
      default: {
        Number n;
        return Scan(&n);
      }
    }
  }

  bool Int(std::int32_t& out, std::int32_t byDefault) {
    if (Null()) {
      out = byDefault;
      return true;
    }
    Number n;
    if (!Scan(&n) || !n.whole) return false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (n.magnitude > kMax + (n.negative ? 1 : 0)) return false;
    out = static_cast<std::int32_t>(n.negative ? -static_cast<std::int64_t>(n.magnitude)
                                               : static_cast<std::int64_t>(n.magnitude));
    return true;
  }

  template <class Enum>
  bool Enumeration(Enum& out) {
    std::int32_t v = 0;
    if (!Int(v, 0)) return false;
    out = static_cast<Enum>(v);
    return true;
  }

  bool Float(float& out, float byDefault) {
    if (Null()) {
      out = byDefault;
      return true;
    }
    Number n;
    if (!Scan(&n)) return false;
    if (n.whole) {
      out = n.negative ? static_cast<float>(-static_cast<std::int64_t>(n.magnitude))
                       : static_cast<float>(n.magnitude);
      return true;
    }
    // Out of range, tiny or huge, is left to the library path.
    auto [end, ec] = std::from_chars(n.text.data(), n.text.data() + n.text.size(), out);
    return ec == std::errc() && end == n.text.data() + n.text.size();
  }

  bool Text(std::string& out) {
    if (Null()) {
      out.clear();
      return true;
    }
    std::string_view s;
    if (!String(&s)) return false;
    out.assign(s);
    return true;
  }

  bool Vector(Vec3& v, float byDefault) {
    v = {byDefault, byDefault, byDefault};
    if (Null()) return true;
    return Object([&](std::string_view name) {
      if (name.size() == 1) {
        switch (name[0]) {
          case 'x':
            return Float(v.x, byDefault);
          case 'y':
            return Float(v.y, byDefault);
          case 'z':
            return Float(v.z, byDefault);
        }
      }
      return Skip();
    });
  }

  bool Action(ActionData& a) {
    a = {};
    if (Null()) return true;
    return Object([&](std::string_view name) {
      switch (FindMember(Record::Action, name)) {
        case 0:
          return Enumeration(a.ActionType);
        case 1:
          return Enumeration(a.RotatingType);
        case 2:
          return Vector(a.EndValue, 0.0f);
        case 3:
          return Float(a.ActionTime, 1.0f);
        case 4:
          return Float(a.ActionDelay, 0.0f);
        case 5:
          return Enumeration(a.LerpType);
        default:
          return Skip();
      }
    });
  }

  bool Reflect(ReflectObjectData& r) {
    return Object([&](std::string_view name) {
      switch (FindMember(Record::Reflect, name)) {
        case 0:
          return Text(r.ReflectObjectID);
        case 1:
          return Vector(r.Position, 0.0f);
        case 2:
          return Vector(r.Angles, 0.0f);
        case 3:
          return Vector(r.Scale, 1.0f);
        case 4:
          return Text(r.HexColor);
        case 5:
          return Action(r.ActionData);
        default:
          return Skip();
      }
    });
  }

  bool Obstacle(ObstacleData& o) {
    return Object([&](std::string_view name) {
      switch (FindMember(Record::Obstacle, name)) {
        case 0:
          return Text(o.ObstacleID);
        case 1:
          return Vector(o.Position, 0.0f);
        case 2:
          return Vector(o.Angles, 0.0f);
        case 3:
          return Vector(o.Scale, 1.0f);
        case 4:
          return Action(o.ActionData);
        default:
          return Skip();
      }
    });
  }

  bool Hint(HintData& h) {
    h = {};
    if (Null()) return true;
    return Object([&](std::string_view name) {
      switch (FindMember(Record::Hint, name)) {
        case 0:
          return Vector(h.Position, 0.0f);
        case 1:
          return Vector(h.Angles, 0.0f);
        default:
          return Skip();
      }
    });
  }

  bool Level(LevelData& l) {
    return Object([&](std::string_view name) {
      switch (FindMember(Record::Root, name)) {
        case 0:
          return Int(l.LevelNumber, 1);
        case 1:
          return Int(l.NumberOfMoves, 3);
        case 2:
          return Int(l.PercentToCompleteLevel, 50);
        case 3:
          return Hint(l.HintData);
        case 4:
          return List(l.ListReflectObjectData, [this](ReflectObjectData& r) { return Reflect(r); });
        case 5:
          return List(l.ListObstacleData, [this](ObstacleData& o) { return Obstacle(o); });
        default:
          return Skip();
      }
    });
  }

  const char* p_;
  const char* end_;
  int depth_ = 0;
};

}  // namespace

bool ReadPlain(std::string_view body, LevelData& level) {
  return PlainReader(body).Read(level);
}

}  // namespace level_json_internal
