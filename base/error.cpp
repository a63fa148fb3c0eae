#include "base/error.h"

namespace dtm {
namespace {

std::string compose(const std::string& file, long line, const std::string& text,
                    const std::string& what)
{
    std::string s = file;
    if (line > 0)
        s += ", linha " + std::to_string(line);
    s += ": ";
    if (!text.empty() || line > 0)
        s += "\"" + text + "\" ";
    s += what;
    return s;
}

} // namespace

IoError::IoError(std::string file, long line, std::string text, const std::string& what)
    : Error(compose(file, line, text, what)), file_(std::move(file)), line_(line),
      text_(std::move(text))
{
}

IoError IoError::fileFailure(const std::string& file, const std::string& reason)
{
    return IoError(file, 0, "", reason);
}

IoError IoError::notANumber(const std::string& file, long line, const std::string& text)
{
    return IoError(file, line, text, "não é um número válido.");
}

} // namespace dtm
