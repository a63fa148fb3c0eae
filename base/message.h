// A message the program composes, kept apart from the values it quotes so
// that it can be shown in the chosen language.
//
// The sentence is written in Portuguese, the program's own language, with
// "%s" where each value goes; it is the key of its translations. A value is
// either data (a file name, a quoted text, a number), shown exactly as it
// is, or a sentence of its own, translated in turn. Without a translation a
// message reads as the Portuguese text, which is what dtm-batch prints.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dtm {

// Marks a sentence kept in a table or passed on before it becomes part of a
// message, so that the check of the translations finds it.
constexpr const char* Sentence(const char* text)
{
    return text;
}

class Message {
public:
    using Translate = std::function<std::string(const std::string&)>;

    // A sentence without values, or with `values` in place of its "%s".
    Message(std::string sentence) : text_(std::move(sentence)) {}
    Message(const char* sentence) : text_(sentence) {}
    Message(std::string sentence, std::vector<Message> values)
        : text_(std::move(sentence)), values_(std::move(values))
    {
    }

    // A value shown as it is, never translated.
    static Message data(std::string value);

    // The Portuguese text.
    std::string text() const;
    // The text in the language of `translate`.
    std::string text(const Translate& translate) const;

    const std::string& sentence() const { return text_; }
    bool isData() const { return data_; }
    const std::vector<Message>& values() const { return values_; }

private:
    std::string text_;
    std::vector<Message> values_;
    bool data_ = false;
};

} // namespace dtm
