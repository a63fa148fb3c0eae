// The one place where the engine's UTF-8 texts meet Qt's strings.
#pragma once

#include <QFile>
#include <QString>

#include <filesystem>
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

// A file name from a dialog: Windows names are wide (a narrow one would be read
// in the code page, not as UTF-8); elsewhere they are the file system's bytes.
// The way back is toQ(path.string()), UTF-8 on both.
inline std::filesystem::path toPath(const QString& file)
{
#if defined(_WIN32)
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

} // namespace dtm
