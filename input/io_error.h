// Errors the engine raises for its callers.
//
// IoError is the one type for input/output and number-conversion failures: it
// names the file, the line (1-based, 0 when the failure is not tied to a line)
// and the offending text, so a surveyor can find the bad value in the exchange
// file. StoreError carries the TIN store's own fixed messages (lack of memory,
// no room for a point). Both are caught once, where a front end shows them.
#pragma once

#include <stdexcept>
#include <string>

namespace dtm {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IoError : public Error {
public:
    // `what` completes the sentence: it says what is wrong with `text`.
    IoError(std::string file, long line, std::string text, const std::string& what);

    // A failure of the file itself (missing, unreadable, not writable).
    static IoError fileFailure(const std::string& file, const std::string& reason);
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

} // namespace dtm
