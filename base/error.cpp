/*
 * Builds the text of input/output errors, so that each names its file and, where known, the line
 * and the offending text. The IoError constructor passes its parts to compose, which quotes the
 * text through QuotedText; fileFailure and notANumber both go through that constructor.
 */
#include "base/error.h"

#include "base/number_reader.h"

namespace dtm {
namespace {

constexpr std::size_t kShownTextBytes = 60; // a quoted text longer than this is cut

} // namespace

std::string QuotedText(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before each input byte, so a text of exactly 60 plain bytes stays whole, and an
        // escape begun at 59 may take the result to 63.
        if (shown.size() >= kShownTextBytes) {
            // Never cut inside a UTF-8 sequence.
            while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80)
                shown.pop_back();
            // The loop above removed the continuation bytes; this removes their lead. A multi-byte
            // character at the cut therefore goes entirely, even if complete.
            if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0)
                shown.pop_back();
            return shown + "...";
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xF];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

namespace {

// File, line and text go in as data and are never translated, while `what` stays a sentence and
// is.
Message compose(const std::string& file, long line, const std::string& text, Message what)
{
    if (line > 0)
        return Message("%s, linha %s: \"%s\" %s",
                       {Message::data(file), Message::data(std::to_string(line)),
                        Message::data(QuotedText(text)), std::move(what)});
    if (!text.empty())
        return Message("%s: \"%s\" %s",
                       {Message::data(file), Message::data(QuotedText(text)), std::move(what)});
    return Message("%s: %s", {Message::data(file), std::move(what)});
}

} // namespace

// The base is built first and only reads `file` and `text`; moving them into compose would leave
// file_ and text_ without their values.
IoError::IoError(std::string file, long line, std::string text, Message what)
    : Error(compose(file, line, text, std::move(what))), file_(std::move(file)), line_(line),
      text_(std::move(text))
{
}

IoError IoError::fileFailure(const std::string& file, Message reason)
{
    return IoError(file, 0, "", std::move(reason));
}

IoError IoError::notANumber(const std::string& file, long line, const std::string& text)
{
    return IoError(file, line, text, NotANumberFault(text));
}

} // namespace dtm
