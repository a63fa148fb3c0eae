/*
 * Turns the optional first argument into a StartMode by testing it against three fixed words, the
 * first of them case-sensitively.
 */
#include "run/start_mode.h"

#include <algorithm>
#include <cctype>

namespace dtm {
namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // The size test must come first, since this std::equal would read past the end of a shorter b;
    // toupper needs the unsigned cast for negative chars.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

StartMode parseStartMode(const std::optional<std::string>& arg)
{
    if (!arg)
        return StartMode::Interactive;
    if (*arg == "Arquivo")
        return StartMode::Arquivo;
    if (equalsIgnoringCase(*arg, "REINTERPOLAR"))
        return StartMode::Reinterpolar;
    if (equalsIgnoringCase(*arg, "NAOTRIANGULAR"))
        return StartMode::NaoTriangular;
    return StartMode::Other;
}

} // namespace dtm
