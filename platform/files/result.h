// Results of work that can fail because of a file or of input.
//
// A Result<T> holds either a value or a message that says what failed and where, written for
// the person who reads it in a log. Functions of the engine layer return one instead of
// throwing; callers test it with Ok() (or in a condition), then use Value() or pass Error() on.
#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

/// `text` for a message, in single quotes: at most `maxChars` characters of it, each byte
/// outside printable ASCII as \xNN; when cut, "..." and the whole length follow the quote.
std::string Excerpt(std::string_view text, std::size_t maxChars = 40);

/// The JSON library's message of a parse error, for a message of ours: without the library's
/// prefix ("[json.exception.parse_error.101] parse error at line 1, column 2: ") and with the
/// token it quotes ("last read: '...'") as a short Excerpt, so that no input byte passes raw.
std::string JsonErrorText(std::string_view libraryMessage);

/// "line L, column C" (both from 1) of the byte at `offset` of `text`; an offset past the end
/// names the place just after the last byte.
std::string LineAndColumn(std::string_view text, std::size_t offset);

/// The message of a failure: what failed, where, and what to do about it when that is known.
struct Failure {
  std::string message;
};

/// A value of type T, or the message of a failure.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}                    // NOLINT: success converts
  Result(Failure failure) : error_(std::move(failure.message)) {}  // NOLINT: so does a failure

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }

  /// The value; only for a result that is Ok().
  T& Value() & {
    assert(Ok() && "Result::Value() of a failure: test Ok() first");
    return *value_;
  }
  const T& Value() const& {
    assert(Ok() && "Result::Value() of a failure: test Ok() first");
    return *value_;
  }
  T&& Value() && {
    assert(Ok() && "Result::Value() of a failure: test Ok() first");
    return std::move(*value_);
  }

  /// The failure's message; empty when Ok().
  const std::string& Error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

/// Success, or the message of a failure.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : ok_(false), error_(std::move(failure.message)) {}  // NOLINT

  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  /// The failure's message; empty when Ok().
  const std::string& Error() const { return error_; }

 private:
  bool ok_ = true;
  std::string error_;
};

}  // namespace platform
