/*
 * Gives each test a folder of its own and builds survey text as input. The folder lives as long as
 * its TempSuite: the constructor makes it empty and the destructor deletes it. The two generators
 * touch no folder; they return text.
 */
#include "support/suite.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace dtm::test {

TempSuite::TempSuite()
{
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("dtm-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run may bear this name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

TempSuite::~TempSuite()
{
    // With an error code the removal doesn't throw, which in a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempSuite::write(std::string_view name, std::string_view bytes) const
{
    std::ofstream f(path(name), std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write test file");
}

std::string TempSuite::read(std::string_view name) const
{
    std::ifstream f(path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempSuite::exists(std::string_view name) const
{
    return std::filesystem::exists(path(name));
}

std::string gridPoints(long count)
{
    std::string s = "15\r\n1000\r\n";
    s.reserve(static_cast<std::size_t>(count) * 32 + 16);
    char line[96];
    for (long i = 0; i < count; ++i) {
        // Index 1234 gives 662340.000 7196010.000 112.34.
        std::snprintf(line, sizeof line, "%ld.000 %ld.000 %.2f\r\n", 660000 + (i % 1000) * 10,
                      7196000 + (i / 1000) * 10, 100 + 0.01 * static_cast<double>(i));
        s += line;
    }
    return s;
}

std::string smallSurvey()
{
    std::string s = "15\r\n1000\r\n";
    // Odd j shift 1 m east: i = 3, j = 5 gives 660031 7196050 801.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 15; ++j)
            s += std::to_string(660000 + 10 * i + (j % 2)) + " " +
                 std::to_string(7196000 + 10 * j) + " " + std::to_string(800 + (i * j) % 7) +
                 "\r\n";
    return s;
}

} // namespace dtm::test
