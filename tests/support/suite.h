// A temporary suite folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dtm::test {

class TempSuite {
public:
    TempSuite();
    ~TempSuite();
    TempSuite(const TempSuite&) = delete;
    TempSuite& operator=(const TempSuite&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(std::string_view name) const { return dir_ / name; }

    // Writes `bytes` exactly as given (use "\r\n" where the CAD side would).
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::filesystem::path dir_;
};

// A dtm.dat of `count` distinct points on a grid 10 m apart with elevations
// 100 + 0.01 * index, CR LF line ends, version 15, scale 1000.
std::string gridPoints(long count);

// A dtm.dat of 300 points, 20 x 15 at 10 m, elevations 800 to 806 (small
// hills of (i * j) mod 7), version 15, scale 1000: a run takes milliseconds.
std::string smallSurvey();

} // namespace dtm::test
