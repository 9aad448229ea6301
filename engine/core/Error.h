// The one way the engine's fallible operations answer: `Status` (done, or why not) and
// `Result<T>` (a value, or why not). Why not is an `Error`: what is wrong, and where that is
// known, the file as people know it and the JSON pointer of the bad value inside it.
//
//   Status s = replaceFileAtomically(path, bytes);
//   if (!s) log::error("could not write " + path + ": " + s.message());
//
//   Result<WavData> wav = WavFile::read(path);
//   if (!wav) return wav.error();
//   use(*wav);
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vox {

struct Error {
    std::string file;     // as shown to people: "content/scenes/Game.json"; empty when none
    std::string pointer;  // "/objects/3/components/0/jumpForce"; empty for whole-file errors
    std::string message;  // "expected a number"

    // Only what is wrong, with no file: "no such file".
    static Error because(std::string message) { return Error{{}, {}, std::move(message)}; }

    // The line people read: "file: pointer: message", without the pointer when there is none.
    std::string text() const {
        return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
    }
    bool operator==(const Error&) const = default;
};

class [[nodiscard]] Status {
  public:
    Status() = default;  // done
    Status(Error e) : error_(std::move(e)) {}
    // The first error a reader met, if it met one.
    Status(std::optional<Error> e) : error_(std::move(e)) {}
    static Status failed(std::string message) { return Error::because(std::move(message)); }

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // Only when not ok.
    const Error& error() const { return *error_; }
    // What is wrong; empty when ok.
    const std::string& message() const { return error_ ? error_->message : empty(); }
    // The error if there is one, to keep (the first error met) or to test as "has an error".
    const std::optional<Error>& failure() const { return error_; }

  private:
    static const std::string& empty() {
        static const std::string none;
        return none;
    }
    std::optional<Error> error_;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error e) : v_(std::in_place_index<1>, std::move(e)) {}
    Result(Status s) : v_(std::in_place_index<1>, s.error()) {}  // a failed status only
    static Result failed(std::string message) { return Error::because(std::move(message)); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only when ok.
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // Only when not ok.
    const Error& error() const { return std::get<1>(v_); }
    // What is wrong; empty when ok.
    std::string message() const { return ok() ? std::string() : error().message; }
    // Done or why not, without the value.
    Status status() const { return ok() ? Status() : Status(error()); }

  private:
    std::variant<T, Error> v_;
};

}  // namespace vox
