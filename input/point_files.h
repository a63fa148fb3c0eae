// Points imported from files the user picks instead of the CAD drawing.
//
// Two kinds: the suite's own fixed-column point files (".xyz"), whose chosen
// records become a new exchange file dtm.dat; and free-format text point
// clouds ("e n z" a line), read straight into the TIN store.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

// How the fields of a text point cloud's lines are read. Default: the first
// three fields are easting, northing and elevation, or with the extension
// "XYZ" a name, then the easting (perhaps behind a record-type letter),
// northing and elevation. The named orders are the surveyors' exports: P the
// point's number or name, E easting, N northing, Z elevation, D a
// description; fields after the elevation are left unread.
enum class ColumnOrder { Default, PENZD, PNEZD, ENZ, NEZ };

// The order a user names ("PENZD", "PNEZD", "ENZ" or "NEZ", in any case);
// nothing for any other word, the default included.
std::optional<ColumnOrder> ParseColumnOrder(std::string_view word);
// The name of a named order; empty for the default.
std::string_view ColumnOrderName(ColumnOrder order);

// One line of a text point cloud, split at `separator`, each field trimmed of
// blanks and tabs (a blank and a tab stand for each other). In the default
// order runs of separators count as one. In a named order a ";" or "," ends
// a field at each one, so that an empty field keeps its column.
struct ParsedPoint {
    long double E = 0, N = 0, Z = 0;
};
// Throws IoError naming `fileName`, `line` and the offending text.
ParsedPoint ParsePointLine(std::string_view text, char separator, std::string_view extension,
                           ColumnOrder order, const std::string& fileName, long line);

// The separator of one line of a text point cloud. Default order: the line's
// last ";" or ","; without either, its last blank or tab inside the line. A
// named order: its first ";" or ",", since a description may hold either;
// without them, a blank. Each line is split on its own, so that a header or a
// bad line does not decide how the other lines are read, and a line with
// decimal commas is refused, not misread.
char LineSeparator(std::string_view line, ColumnOrder order);

// What a text point cloud gave.
struct PointCloud {
    std::int32_t PointCount = 0;       // points stored
    std::int32_t ZeroSkippedCount = 0; // points left out for their elevation of 0
    char RecordSeparator = ' ';        // the last point line's
};

// The extension as the loader tells the kinds apart: the name's last three
// characters, in upper case.
std::string PointFileExtension(const std::filesystem::path& file);

// Reads a text point cloud into the store, sized once for its lines and the
// `constraintSegments` to come; a UTF-8 byte-order mark at its start, as
// spreadsheets write one, is no part of it. In the default order, lines shorter than 12
// characters, beginning with "$Tipo" or holding a "*" are no points. In a
// named order every line is a point but an empty one (blanks and separators
// only) and a header: the first other line, when none of its coordinate
// fields is a number. With `skipZeroElevation`, points of elevation 0 are left
// out and counted. The bar goes from 0 to 30. Throws IoError (file
// unreadable, a line that does not fit the order), StoreError, and
// CancelledError when `progress` polls true; the points read until then stay
// in the store and `found`.
void LoadPointFile(TDelaunay& store, const std::filesystem::path& file, std::string_view extension,
                   ColumnOrder order, bool skipZeroElevation, std::int64_t constraintSegments,
                   PointCloud& found, Progress& progress);

} // namespace dtm
