#include "base/message.h"

namespace dtm {

Message Message::data(std::string value)
{
    Message m(std::move(value));
    m.data_ = true;
    return m;
}

std::string Message::text() const
{
    return text([](const std::string& s) { return s; });
}

std::string Message::text(const Translate& translate) const
{
    if (data_)
        return text_;
    std::string out = translate(text_);
    // Values go in from the left, each after the previous one, so that a
    // value holding "%s" is never filled in itself.
    std::size_t from = 0;
    for (const Message& value : values_) {
        const std::size_t at = out.find("%s", from);
        if (at == std::string::npos)
            break;
        const std::string filled = value.text(translate);
        out.replace(at, 2, filled);
        from = at + filled.size();
    }
    return out;
}

} // namespace dtm
