// The JSON library's way through a level text: any JSON, and a message for every fault. See
// level_json_internal.h.
#include "game/level/level_json_internal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/level_json.h"

namespace level_json_internal {
namespace {

using Json = nlohmann::ordered_json;
using platform::Vec3;

// What a member's value is turned into.
enum class Kind : std::uint8_t {
  Ignored,  // unknown member: any value, skipped
  Int32,
  ActionType,
  RotatingType,
  LerpType,
  Float,
  String,
  Vec3,
  Hint,
  Action,
  ReflectList,
  ObstacleList,
};

// Where a member's value goes, and what `null` resets it to: every default of the format is a
// small whole number (a vector's is the same in x, y and z). Small enough to pass in registers.
struct Slot {
  Kind kind = Kind::Ignored;
  std::uint8_t byDefault = 0;
  void* target = nullptr;
};

// What an open object or array of the text is; the records come first, in Record's order.
enum class FrameKind : std::uint8_t {
  Root,
  Hint,
  Reflect,
  Obstacle,
  Action,
  Vec3,
  ReflectList,
  ObstacleList,
  Skip
};
static_assert(static_cast<int>(FrameKind::Root) == static_cast<int>(Record::Root) &&
              static_cast<int>(FrameKind::Hint) == static_cast<int>(Record::Hint) &&
              static_cast<int>(FrameKind::Reflect) == static_cast<int>(Record::Reflect) &&
              static_cast<int>(FrameKind::Obstacle) == static_cast<int>(Record::Obstacle) &&
              static_cast<int>(FrameKind::Action) == static_cast<int>(Record::Action) &&
              static_cast<int>(FrameKind::Vec3) == static_cast<int>(Record::Vec3));

// One open object or array of the text.
struct Frame {
  FrameKind kind = FrameKind::Skip;
  bool hasKey = false;          // objects: a member's name was read, its value not yet
  void* target = nullptr;       // the record, Vec3 or vector being filled
  std::uint8_t vecDefault = 0;  // Vec3: what a member set to null goes back to
  Slot slot{};                  // the member whose value comes next
  std::string_view key{};       // its name
  int elements = 0;             // lists: elements begun
  int skipDepth = 0;            // Skip: containers open inside the skipped value
};

// The field of the record open in `frame` that is member `index` of its kind's list above, with
// its default.
Slot SlotAt(const Frame& frame, int index) {
  switch (frame.kind) {
    case FrameKind::Root: {
      auto* l = static_cast<LevelData*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::Int32, 1, &l->LevelNumber};
        case 1:
          return {Kind::Int32, 3, &l->NumberOfMoves};
        case 2:
          return {Kind::Int32, 50, &l->PercentToCompleteLevel};
        case 3:
          return {Kind::Hint, 0, &l->HintData};
        case 4:
          return {Kind::ReflectList, 0, &l->ListReflectObjectData};
        case 5:
          return {Kind::ObstacleList, 0, &l->ListObstacleData};
      }
      break;
    }
    case FrameKind::Hint: {
      auto* h = static_cast<HintData*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::Vec3, 0, &h->Position};
        case 1:
          return {Kind::Vec3, 0, &h->Angles};
      }
      break;
    }
    case FrameKind::Reflect: {
      auto* r = static_cast<ReflectObjectData*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::String, 0, &r->ReflectObjectID};
        case 1:
          return {Kind::Vec3, 0, &r->Position};
        case 2:
          return {Kind::Vec3, 0, &r->Angles};
        case 3:
          return {Kind::Vec3, 1, &r->Scale};
        case 4:
          return {Kind::String, 0, &r->HexColor};
        case 5:
          return {Kind::Action, 0, &r->ActionData};
      }
      break;
    }
    case FrameKind::Obstacle: {
      auto* o = static_cast<ObstacleData*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::String, 0, &o->ObstacleID};
        case 1:
          return {Kind::Vec3, 0, &o->Position};
        case 2:
          return {Kind::Vec3, 0, &o->Angles};
        case 3:
          return {Kind::Vec3, 1, &o->Scale};
        case 4:
          return {Kind::Action, 0, &o->ActionData};
      }
      break;
    }
    case FrameKind::Action: {
      auto* a = static_cast<ActionData*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::ActionType, 0, &a->ActionType};
        case 1:
          return {Kind::RotatingType, 0, &a->RotatingType};
        case 2:
          return {Kind::Vec3, 0, &a->EndValue};
        case 3:
          return {Kind::Float, 1, &a->ActionTime};
        case 4:
          return {Kind::Float, 0, &a->ActionDelay};
        case 5:
          return {Kind::LerpType, 0, &a->LerpType};
      }
      break;
    }
    case FrameKind::Vec3: {
      auto* v = static_cast<Vec3*>(frame.target);
      switch (index) {
        case 0:
          return {Kind::Float, frame.vecDefault, &v->x};
        case 1:
          return {Kind::Float, frame.vecDefault, &v->y};
        case 2:
          return {Kind::Float, frame.vecDefault, &v->z};
      }
      break;
    }
    default:
      break;
  }
  return {};
}

const char* Expected(Kind kind) {
  switch (kind) {
    case Kind::Int32:
    case Kind::ActionType:
    case Kind::RotatingType:
    case Kind::LerpType:
      return "expected a whole number";
    case Kind::Float:
      return "expected a number";
    case Kind::String:
      return "expected a string";
    case Kind::Vec3:
    case Kind::Hint:
    case Kind::Action:
      return "expected an object";
    case Kind::ReflectList:
    case Kind::ObstacleList:
      return "expected an array";
    case Kind::Ignored:
      break;
  }
  return "expected nothing";
}

bool IsWhole(Kind kind) {
  return kind == Kind::Int32 || kind == Kind::ActionType || kind == Kind::RotatingType ||
         kind == Kind::LerpType;
}

// `null` stands for an absent member: the field goes back to its default.
void Reset(const Slot& s) {
  switch (s.kind) {
    case Kind::Int32:
      *static_cast<std::int32_t*>(s.target) = s.byDefault;
      break;
    case Kind::ActionType:
      *static_cast<Zendrix::ActionType*>(s.target) = {};
      break;
    case Kind::RotatingType:
      *static_cast<Zendrix::RotatingType*>(s.target) = {};
      break;
    case Kind::LerpType:
      *static_cast<LerpType*>(s.target) = {};
      break;
    case Kind::Float:
      *static_cast<float*>(s.target) = s.byDefault;
      break;
    case Kind::String:
      static_cast<std::string*>(s.target)->clear();
      break;
    case Kind::Vec3: {
      auto d = static_cast<float>(s.byDefault);
      *static_cast<Vec3*>(s.target) = {d, d, d};
      break;
    }
    case Kind::Hint:
      *static_cast<HintData*>(s.target) = {};
      break;
    case Kind::Action:
      *static_cast<ActionData*>(s.target) = {};
      break;
    case Kind::ReflectList:
      static_cast<std::vector<ReflectObjectData>*>(s.target)->clear();
      break;
    case Kind::ObstacleList:
      static_cast<std::vector<ObstacleData>*>(s.target)->clear();
      break;
    case Kind::Ignored:
      break;
  }
}

// Fills a LevelData from the JSON library's events, in text order. Every name it is given must
// stay valid for the whole read. It stops at the first fault, with a message naming the path.
class LevelBuilder {
 public:
  explicit LevelBuilder(LevelData* level) : level_(level) {}

  bool Null() { return Scalar(Token::Null); }
  bool Bool() { return Scalar(Token::Bool); }
  bool Integer(std::int64_t v) {
    number_ = Number{Number::Signed, v, 0, {}, 0.0};
    return Scalar(Token::Number);
  }
  bool Unsigned(std::uint64_t v) {
    number_ = Number{Number::Unsigned, 0, v, {}, 0.0};
    return Scalar(Token::Number);
  }
  /// A number with a fraction or an exponent, or too large for 64 bits, as written; `value` is
  /// the JSON library's reading of it.
  bool Float(std::string_view text, double value) {
    number_ = Number{Number::Text, 0, 0, text, value};
    return Scalar(Token::Number);
  }
  bool String(std::string_view text) {
    text_ = text;
    return Scalar(Token::String);
  }
  bool Key(std::string_view name) {
    Frame& f = Top();
    if (f.kind == FrameKind::Skip) return true;
    int index = f.kind <= FrameKind::Vec3 ? FindMember(static_cast<Record>(f.kind), name) : -1;
    f.slot = index >= 0 ? SlotAt(f, index) : Slot{};
    f.key = name;
    f.hasKey = true;
    return true;
  }
  bool StartObject() { return Open(Token::Object); }
  bool StartArray() { return Open(Token::Array); }
  bool End() {
    Frame& f = Top();
    if (f.kind == FrameKind::Skip && --f.skipDepth > 0) return true;
    --depth_;
    Done();
    return true;
  }

  /// True once the root object has closed.
  bool Complete() const { return sawRoot_ && depth_ == 0; }
  const std::string& Message() const { return error_; }
  /// The path of the value about to be read; `element` names a list element not yet begun.
  std::string Path(int element = -1) const {
    std::vector<PathPiece> pieces;
    for (int i = 0; i < depth_; ++i) {
      const Frame& f = frames_[i];
      if (f.kind == FrameKind::Skip) break;
      if (f.kind == FrameKind::ReflectList || f.kind == FrameKind::ObstacleList) {
        bool inElement = i + 1 < depth_;
        if (inElement) pieces.push_back({{}, f.elements - 1});
        if (!inElement && element >= 0) pieces.push_back({{}, element});
      } else if (f.hasKey) {
        pieces.push_back({f.key});
      }
    }
    return JoinPath(pieces);
  }
  /// Records `message` as the fault, unless one came first; always false.
  bool Fail(const std::string& path, std::string_view message) {
    if (error_.empty()) error_ = WithPath(path, message);
    return false;
  }

 private:
  enum class Token : std::uint8_t { Null, Bool, Number, String, Object, Array };

  struct Number {
    enum Form : std::uint8_t { Signed, Unsigned, Text } form;
    std::int64_t s;
    std::uint64_t u;
    std::string_view text;
    double value;
  };

  static std::string Found(Token t, const Number& n) {
    switch (t) {
      case Token::Null:
        return "found null";
      case Token::Bool:
        return "found a boolean";
      case Token::String:
        return "found a string";
      case Token::Object:
        return "found an object";
      case Token::Array:
        return "found an array";
      case Token::Number:
        if (n.form == Number::Text) return "found " + Shown(n.text);
        return "found " + (n.form == Number::Signed ? std::to_string(n.s) : std::to_string(n.u));
    }
    return {};
  }

  Frame& Top() { return frames_[depth_ - 1]; }

  // The member's value is complete: the next value needs a new key.
  void Done() {
    if (depth_ == 0) return;
    Frame& f = Top();
    if (f.kind == FrameKind::Skip || f.kind == FrameKind::ReflectList ||
        f.kind == FrameKind::ObstacleList) {
      return;
    }
    f.slot = {};
    f.hasKey = false;
  }

  // The text's own depth check keeps this within the frames.
  void Push(FrameKind kind, void* target, std::uint8_t vecDefault = 0) {
    Frame& f = frames_[depth_++];
    f = Frame{};
    f.kind = kind;
    f.target = target;
    f.vecDefault = vecDefault;
  }

  bool NotAnObject(Token t) {
    return Fail(std::string(), "a level is a JSON object, " + Found(t, number_));
  }

  bool Scalar(Token t) {
    if (depth_ == 0) return NotAnObject(t);
    Frame& f = Top();
    if (f.kind == FrameKind::Skip) return true;
    if (f.kind == FrameKind::ReflectList || f.kind == FrameKind::ObstacleList) {
      int index = f.elements++;
      return Fail(Path(index), "expected an object, " + Found(t, number_));
    }
    const Slot s = f.slot;
    if (s.kind == Kind::Ignored) {
      Done();
      return true;
    }
    if (t == Token::Null) {
      Reset(s);
      Done();
      return true;
    }
    bool ok;
    if (IsWhole(s.kind) && t == Token::Number) {
      ok = StoreWhole(s);
    } else if (s.kind == Kind::Float && t == Token::Number) {
      ok = StoreFloat(s);
    } else if (s.kind == Kind::String && t == Token::String) {
      static_cast<std::string*>(s.target)->assign(text_);
      ok = true;
    } else {
      return Fail(Path(), std::string(Expected(s.kind)) + ", " + Found(t, number_));
    }
    if (ok) Done();
    return ok;
  }

  bool StoreWhole(const Slot& s) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const Number& n = number_;
    bool inRange = (n.form == Number::Signed && n.s >= kMin && n.s <= kMax) ||
                   (n.form == Number::Unsigned && n.u <= static_cast<std::uint64_t>(kMax));
    if (!inRange) {
      if (n.form == Number::Text && n.text.find_first_of(".eE") != std::string_view::npos) {
        return Fail(Path(), "expected a whole number, " + Found(Token::Number, n));
      }
      return Fail(Path(), "expected a whole number from -2147483648 to 2147483647, " +
                              Found(Token::Number, n));
    }
    auto v =
        static_cast<std::int32_t>(n.form == Number::Signed ? n.s : static_cast<std::int64_t>(n.u));
    switch (s.kind) {
      case Kind::Int32:
        *static_cast<std::int32_t*>(s.target) = v;
        break;
      case Kind::ActionType:
        *static_cast<Zendrix::ActionType*>(s.target) = static_cast<Zendrix::ActionType>(v);
        break;
      case Kind::RotatingType:
        *static_cast<Zendrix::RotatingType*>(s.target) = static_cast<Zendrix::RotatingType>(v);
        break;
      case Kind::LerpType:
        *static_cast<LerpType*>(s.target) = static_cast<LerpType>(v);
        break;
      default:
        break;
    }
    return true;
  }

  bool StoreFloat(const Slot& s) {
    float& out = *static_cast<float*>(s.target);
    const Number& n = number_;
    if (n.form == Number::Signed) {
      out = static_cast<float>(n.s);
      return true;
    }
    if (n.form == Number::Unsigned) {
      out = static_cast<float>(n.u);
      return true;
    }
    // Straight from the written digits to single precision: going through double could round
    // twice and miss the value the writer meant.
    std::string_view digits = n.text;
    std::string local;
    auto isNumberChar = [](char c) {
      return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    };
    if (!std::all_of(digits.begin(), digits.end(), isNumberChar)) {
      // The JSON library writes the locale's decimal point into the token; put the '.' back.
      local.assign(digits);
      for (char& c : local) {
        if (!isNumberChar(c)) c = '.';
      }
      digits = local;
    }
    float v = 0.0f;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec == std::errc::result_out_of_range) {
      // Too small to hold reads as zero; too large is a fault. The library's reading tells
      // which of the two it is.
      if (!(std::fabs(n.value) < 1.0)) {
        return Fail(Path(), Shown(n.text) + " is beyond the range of a single-precision number");
      }
      v = digits.front() == '-' ? -0.0f : 0.0f;
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
      return Fail(Path(), "expected a number, found " + Shown(n.text));
    }
    out = v;
    return true;
  }

  bool Open(Token t) {
    if (depth_ == 0) {
      if (t != Token::Object || sawRoot_) return NotAnObject(t);
      sawRoot_ = true;
      Push(FrameKind::Root, level_);
      return true;
    }
    Frame& f = Top();
    if (f.kind == FrameKind::Skip) {
      ++f.skipDepth;
      return true;
    }
    if (f.kind == FrameKind::ReflectList || f.kind == FrameKind::ObstacleList) {
      int index = f.elements++;
      if (t != Token::Object) return Fail(Path(index), "expected an object, " + Found(t, number_));
      if (f.kind == FrameKind::ReflectList) {
        auto& list = *static_cast<std::vector<ReflectObjectData>*>(f.target);
        Push(FrameKind::Reflect, &list.emplace_back());
      } else {
        auto& list = *static_cast<std::vector<ObstacleData>*>(f.target);
        Push(FrameKind::Obstacle, &list.emplace_back());
      }
      return true;
    }
    const Slot s = f.slot;
    if (s.kind == Kind::Ignored) {
      Push(FrameKind::Skip, nullptr);
      Top().skipDepth = 1;
      return true;
    }
    bool wantsArray = s.kind == Kind::ReflectList || s.kind == Kind::ObstacleList;
    bool wantsObject = s.kind == Kind::Vec3 || s.kind == Kind::Hint || s.kind == Kind::Action;
    if ((t == Token::Object && !wantsObject) || (t == Token::Array && !wantsArray)) {
      return Fail(Path(), std::string(Expected(s.kind)) + ", " + Found(t, number_));
    }
    // A member that comes again replaces the whole of what the earlier one gave.
    Reset(s);
    switch (s.kind) {
      case Kind::Vec3:
        Push(FrameKind::Vec3, s.target, s.byDefault);
        break;
      case Kind::Hint:
        Push(FrameKind::Hint, s.target);
        break;
      case Kind::Action:
        Push(FrameKind::Action, s.target);
        break;
      case Kind::ReflectList:
        Push(FrameKind::ReflectList, s.target);
        break;
      case Kind::ObstacleList:
        Push(FrameKind::ObstacleList, s.target);
        break;
      default:
        break;
    }
    return true;
  }

  LevelData* level_;
  std::array<Frame, kMaxLevelDepth + 1> frames_;
  int depth_ = 0;
  Number number_{};
  std::string_view text_;
  bool sawRoot_ = false;
  std::string error_;
};

// The JSON library's event interface, handed on to the builder.
class LibraryEvents {
 public:
  using string_t = Json::string_t;

  LibraryEvents(LevelBuilder* builder, std::string_view original, std::size_t start)
      : b_(builder), original_(original), start_(start), keys_(kMaxLevelDepth + 1) {}

  bool null() { return b_->Null(); }
  bool boolean(bool) { return b_->Bool(); }
  bool number_integer(Json::number_integer_t v) { return b_->Integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return b_->Unsigned(v); }
  bool number_float(Json::number_float_t v, const string_t& text) { return b_->Float(text, v); }
  bool string(string_t& text) { return b_->String(text); }
  bool binary(Json::binary_t&) { return b_->Fail(std::string(), "unexpected binary value"); }
  bool start_object(std::size_t) {
    ++depth_;
    return b_->StartObject();
  }
  bool start_array(std::size_t) {
    ++depth_;
    return b_->StartArray();
  }
  bool end_object() {
    --depth_;
    return b_->End();
  }
  bool end_array() {
    --depth_;
    return b_->End();
  }
  // The library reuses its buffer for the next token; a name must last the whole read.
  bool key(string_t& name) {
    std::string& kept = keys_[static_cast<std::size_t>(depth_)];
    kept = name;
    return b_->Key(kept);
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) {
    // The library counts the bytes it has read, the offending one included.
    std::size_t offset = start_ + (position > 0 ? position - 1 : 0);
    std::string what = ex.what();
    // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: ".
    if (what.rfind("[json.exception.", 0) == 0) {
      std::size_t close = what.find("] ");
      if (close != std::string::npos) what.erase(0, close + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
      std::size_t colon = what.find(": ");
      if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return b_->Fail(b_->Path(), LineAndColumn(original_, offset) + ": " + what);
  }

 private:
  LevelBuilder* b_;
  std::string_view original_;
  std::size_t start_;  // where the text the library reads begins in the original
  std::vector<std::string> keys_;
  int depth_ = 0;
};

}  // namespace

platform::Result<LevelData> ReadThroughLibrary(std::string_view text, std::size_t offset,
                                               std::string_view body) {
  using R = platform::Result<LevelData>;
  try {
    LevelData level;
    LevelBuilder builder(&level);
    LibraryEvents events(&builder, text, offset);
    bool ok = Json::sax_parse(body.begin(), body.end(), &events);
    if (!ok || !builder.Complete()) {
      return platform::Failure{builder.Message().empty() ? "not a level text" : builder.Message()};
    }
    return R(std::move(level));
  } catch (const std::bad_alloc&) {
    return platform::Failure{"out of memory while reading the level"};
  } catch (const std::exception& e) {
    return platform::Failure{std::string("cannot read the level: ") + e.what()};
  }
}

}  // namespace level_json_internal
