/*
 * Gives the fuzz targets their file handling and their verdicts. Input bytes are cut by splitParts
 * and written by writeScratch into a folder named after the process, where the code under test
 * reads them. A broken property or an unexpected exception prints a FAULT line to stderr and
 * aborts.
 */
#include "fuzz/fuzz_support.h"

#include <fstream>
#include <system_error>
#include <unistd.h>

namespace dtm::fuzz {
namespace {

void removeScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir(), ignored);
}

} // namespace

const std::filesystem::path& scratchDir()
{
    static const std::filesystem::path dir = [] {
        const auto made =
            std::filesystem::temp_directory_path() / ("dtm-fuzz-" + std::to_string(getpid()));
        // Process numbers are reused, so a folder left by an earlier process may hold old files.
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        std::atexit(removeScratch);
        return made;
    }();
    return dir;
}

void clearScratch()
{
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir()))
        std::filesystem::remove_all(entry.path());
}

std::filesystem::path writeScratch(std::string_view name, std::string_view bytes)
{
    const auto path = scratchDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check below.
    out.close();
    require(static_cast<bool>(out), "the scratch file could not be written");
    return path;
}

std::vector<std::string_view> splitParts(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kMarker = "\n====\n";
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    // A marker at the very start has no line end before it; the empty first part keeps the later
    // parts in their places.
    if (rest.starts_with(kMarker.substr(1))) {
        parts.emplace_back();
        rest.remove_prefix(kMarker.size() - 1);
    }
    for (std::size_t at; (at = rest.find(kMarker)) != std::string_view::npos;) {
        // The part keeps its own line end: "a\n====\nb" gives "a\n" and "b". The parts are views
        // into data and copy nothing.
        parts.push_back(rest.substr(0, at + 1));
        rest.remove_prefix(at + kMarker.size());
    }
    parts.push_back(rest);
    return parts;
}

void judgeCurrentException(const char* where)
{
    try {
        // Rethrows to find the type; InternalError has to be caught before the more general Error,
        // which would let it pass.
        throw;
    } catch (const InternalError& e) {
        std::fprintf(stderr, "FAULT in %s: InternalError: %s\n", where, e.what());
    } catch (const Error&) {
        return; // the program refused the input, as it should
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAULT in %s: %s: %s\n", where, typeid(e).name(), e.what());
    } catch (...) {
        std::fprintf(stderr, "FAULT in %s: an exception of unknown type\n", where);
    }
    std::abort();
}

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "FAULT: %s\n", what);
    std::abort();
}

} // namespace dtm::fuzz
