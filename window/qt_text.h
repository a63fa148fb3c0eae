// The one place where the engine's UTF-8 texts meet Qt's strings.
#pragma once

#include <QString>

#include <string>

namespace dtm {

inline QString toQ(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}
inline std::string fromQ(const QString& text)
{
    return text.toStdString();
}

} // namespace dtm
