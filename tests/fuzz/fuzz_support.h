// What the fuzz targets share: a scratch folder of their own, the input cut
// into several files, and the rule on exceptions.
//
// The rule: a reader may refuse its input with dtm::Error (the message names
// the file, the line and the text); any other exception, and an
// InternalError, which says a precondition of the program broke, is a fault.
// A fault aborts, so that libFuzzer keeps the input that showed it.
#pragma once

#include "base/error.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace dtm::fuzz {

// A folder of this process alone, made at the first call under the
// temporary folder (TMPDIR) and removed at exit; libFuzzer mostly ends with
// _Exit, which leaves it, so tools/run_fuzzers.sh points TMPDIR into its run.
const std::filesystem::path& scratchDir();

// Removes every file of the scratch folder.
void clearScratch();

// Writes `bytes` as the file `name` of the scratch folder; returns its path.
std::filesystem::path writeScratch(std::string_view name, std::string_view bytes);

// The input cut at every line "====" (the marker and its line end belong to
// no part). Seeds stay plain text files: a file holds one part, and a few of
// them in a row make a suite folder.
std::vector<std::string_view> splitParts(const std::uint8_t* data, std::size_t size);

// Reports the exception being handled as a fault and aborts, unless it is a
// dtm::Error other than InternalError. Call it inside a catch block.
void judgeCurrentException(const char* where);

// Runs `step` and judges what it throws.
template <class Step> void expectOnlyErrors(const char* where, Step&& step)
{
    try {
        step();
    } catch (...) {
        judgeCurrentException(where);
    }
}

// Aborts with `what` when `holds` is false: a property of the program broke.
void require(bool holds, const char* what);

} // namespace dtm::fuzz
