// Points imported from files the user picks instead of the CAD drawing.
//
// Two kinds: the suite's own fixed-column point files (".xyz"), whose chosen
// records become a new exchange file dtm.dat; and free-format text point
// clouds ("e n z" a line), read straight into the TIN store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dtm {

class Progress;
class TDelaunay;

// The record types taken from a suite point file (column 16).
struct RecordTypes {
    bool Traverse = true;    // "P": traverse stations
    bool SideShots = true;   // "I": side shots
    bool Registered = false; // "C": registered coordinates
};

// Writes a new exchange file from the chosen records of `sources`, in their
// order: line 1 of the current exchange file unchanged, its drawing scale, and
// one "E N Z" line per record taken. Returns the number of records taken. The
// old file is replaced only when at least one record was taken, and only as a
// whole. Throws IoError (exchange file missing or with a bad line 1 or scale, a
// source unreadable, a taken record whose fields are not numbers) and
// CancelledError when `progress` polls true; the old file is then kept.
std::int32_t ImportSuitePointFiles(const std::filesystem::path& exchangeFile,
                                   const std::vector<std::filesystem::path>& sources,
                                   const RecordTypes& types, Progress& progress);

// One line of a text point cloud, split at runs of `separator` (a blank and
// a tab stand for each other), each field trimmed of blanks and tabs. With the extension "XYZ" the
// first field is the point's name and the second the easting, perhaps behind a record-type letter;
// otherwise the first three fields are easting, northing and elevation.
struct ParsedPoint {
    long double E = 0, N = 0, Z = 0;
};
// Throws IoError naming `fileName`, `line` and the offending text.
ParsedPoint ParsePointLine(std::string_view text, char separator, std::string_view extension,
                           const std::string& fileName, long line);

// The separator of one line of a text point cloud: its last ";" or ",";
// without either, its last blank or tab inside the line. Each line is split
// on its own, so that a header or a bad line does not decide how the other
// lines are read, and a line with decimal commas is refused, not misread.
char LineSeparator(std::string_view line);

// What a text point cloud gave.
struct PointCloud {
    std::int32_t PointCount = 0;
    char RecordSeparator = ' '; // the last point line's
};

// The extension as the loader tells the kinds apart: the name's last three
// characters, in upper case.
std::string PointFileExtension(const std::filesystem::path& file);

// Reads a text point cloud into the store, sized once for its lines and the
// `constraintSegments` to come. Lines shorter than 12 characters, beginning
// with "$Tipo" or holding a "*" are no points. The bar goes from 0 to 30.
// Throws IoError (file unreadable, a line without three numbers), StoreError,
// and CancelledError when `progress` polls true; the points read until then
// stay in the store and `found`.
void LoadPointFile(TDelaunay& store, const std::filesystem::path& file, std::string_view extension,
                   std::int64_t constraintSegments, PointCloud& found, Progress& progress);

} // namespace dtm
