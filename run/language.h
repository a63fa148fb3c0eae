// The language of the user interface, from line 17 of the suite's settings file.
#pragma once

#include <filesystem>

namespace dtm {

enum class Language { Portuguese = 0, Spanish = 1, English = 2 };

// Reads brevik.ini: the first character of line 17, if any and not "0",
// selects the language by its digit. Throws IoError naming the file, line 17
// and the text when the file cannot be read or the character is no language.
Language ReadLanguage(const std::filesystem::path& brevikIni);

} // namespace dtm
