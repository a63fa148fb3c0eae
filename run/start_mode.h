// The start mode, chosen by the first command-line argument.
#pragma once

#include <optional>
#include <string>

namespace dtm {

enum class StartMode {
    Interactive,   // no argument
    Arquivo,       // "Arquivo", exactly: points imported from files the user picks
    Reinterpolar,  // "REINTERPOLAR", any case: prepared triangulation, run at once
    NaoTriangular, // "NAOTRIANGULAR", any case: prepared triangulation
    Other,         // any other argument: as Interactive, but the window shows at creation
};

StartMode parseStartMode(const std::optional<std::string>& firstArgument);

} // namespace dtm
