/*
 * Picks the interface language from the first character of one fixed line of the settings file,
 * reading line by line up to it and refusing characters that stand for no language.
 */
#include "run/language.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/text_file.h"

namespace dtm {

Language ReadLanguage(const std::filesystem::path& brevikIni)
{
    constexpr long kLanguageLine = 17;
    const std::string bytes = readWholeFile(brevikIni);
    NumberReader reader(bytes, displayName(brevikIni));
    std::string_view line;
    // A file with fewer than 17 lines gives an empty line here, which then counts as Portuguese
    // instead of an error.
    for (long i = 1; i <= kLanguageLine; ++i)
        line = reader.eof() ? std::string_view() : reader.readLine();
    if (line.empty() || line.front() == '0')
        return Language::Portuguese;
    switch (line.front()) {
    case '1':
        return Language::Spanish;
    case '2':
        return Language::English;
    default:
        throw IoError(displayName(brevikIni), kLanguageLine, cp1252::toUtf8(line),
                      "não indica um idioma (0 português, 1 espanhol, 2 inglês).");
    }
}

} // namespace dtm
