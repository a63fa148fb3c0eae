// Errors the engine raises for its callers.
//
// Every exception a stage or the calculation throws on purpose is an Error:
// - IoError, the one type for input/output and number-conversion failures: it
//   names the file, the line (1-based, 0 when the failure is not tied to a
//   line) and the offending text, so a surveyor can find the bad value;
// - StoreError, the TIN store's own fixed messages (lack of memory, no room
//   for a point);
// - SurfaceError, a stage that refuses the data it was given (coordinates too
//   large to triangulate), with the program's own Portuguese text;
// - CancelledError, a stage stopped by the user where it has nothing partial
//   to hand back;
// - InternalError, a broken precondition: a fault of the program, never of
//   the input, reported rather than left to corrupt memory.
// The front ends catch Error, and any other std::exception as a last resort,
// at one place each, where they show the message: an Error's message() in the
// chosen language, what() in Portuguese.
#pragma once

#include "base/message.h"

#include <stdexcept>
#include <string>

namespace dtm {

// `text` as a message quotes it: control bytes as escapes ("\r", "\x01"), cut
// with "..." where it runs long, UTF-8 sequences kept whole.
std::string QuotedText(const std::string& text);

class Error : public std::runtime_error {
public:
    explicit Error(Message message)
        : std::runtime_error(message.text()), message_(std::move(message))
    {
    }
    explicit Error(const std::string& text) : Error(Message(text)) {}
    explicit Error(const char* text) : Error(Message(text)) {}

    const Message& message() const { return message_; }

private:
    Message message_;
};

class IoError : public Error {
public:
    // `what` completes the sentence: it says what is wrong with `text`.
    IoError(std::string file, long line, std::string text, Message what);

    // A failure of the file itself (missing, unreadable, not writable).
    static IoError fileFailure(const std::string& file, Message reason);
    // A value that should be a number and is not.
    static IoError notANumber(const std::string& file, long line, const std::string& text);

    const std::string& file() const { return file_; }
    long line() const { return line_; }
    const std::string& text() const { return text_; }

private:
    std::string file_;
    long line_;
    std::string text_;
};

class StoreError : public Error {
public:
    using Error::Error;
};

class SurfaceError : public Error {
public:
    using Error::Error;
};

class CancelledError : public Error {
public:
    using Error::Error;
};

class InternalError : public Error {
public:
    using Error::Error;
};

} // namespace dtm
