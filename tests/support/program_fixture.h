// A program over a temporary suite folder, with a recording host.
#pragma once

#include "run/program.h"
#include "support/recording_host.h"
#include "support/suite.h"

#include <memory>
#include <optional>
#include <string>

namespace dtm::test {

struct ProgramFixture {
    TempSuite suite;
    RecordingHost host;
    std::unique_ptr<Program> program;

    explicit ProgramFixture(std::optional<std::string> firstArgument = {})
        : program(
              std::make_unique<Program>(host, SuiteFolder(suite.dir()), std::move(firstArgument)))
    {
    }

    // Writes dtm.dat and runs the start routine as the window does at show time.
    bool start(const std::string& dat)
    {
        suite.write("dtm.dat", dat);
        return program->Start(false);
    }
};

} // namespace dtm::test
