/*
 * Loads a ready-made triangulation from a text file into the TIN store. The file is read strictly
 * front to back: CAD version, drawing scale, contour levels, triangle count, then nine lines a
 * triangle up to a line FIM. A small line reader hands out one line at a time and keeps it for
 * error messages. The store is allocated and reset before the first corner goes in, and its
 * triangles are sorted and linked only after the last one.
 */
#include "input/prepared_triangulation.h"

#include "base/cp1252.h"
#include "base/error.h"
#include "base/number_reader.h"
#include "base/progress.h"
#include "base/text_file.h"
#include "input/exchange_points.h"
#include "tin/delaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dtm {
namespace {

// A level line is fixed-column: characters 1 to 15 hold the elevation, 16 to 45 the name.
constexpr std::size_t kElevationWidth = 15, kNameWidth = 30;
// As the only listed elevation, this value means that the file carries no list of levels.
constexpr long double kNoList = -9999;
constexpr std::int64_t kMaxLevels = 150000; // the level table's room
constexpr std::int64_t kCornersPerTriangle = 3;
// Three corners, each with E, N and Z on a line of its own.
constexpr std::int64_t kLinesPerTriangle = 9;
constexpr std::int32_t kPollEvery = 4096; // triangles between two looks at a cancel

class TriReader {
public:
    TriReader(const std::string& bytes, std::string name) : reader_(bytes, std::move(name)) {}

    // The next line, which must exist.
    std::string_view line(const char* what)
    {
        if (reader_.eof())
            throw IoError(reader_.fileName(), reader_.line(), "",
                          Message("o arquivo termina antes de %s.", {Message(what)}));
        // Taken before the read, which moves the reader on to the following line.
        lineNumber_ = reader_.line();
        text_ = reader_.readLine();
        return text_;
    }
    // The whole line as a number.
    long double whole(const char* what)
    {
        const std::string_view text = line(what);
        return reader_.numberFromText(trimBlanks(text), lineNumber_);
    }
    // The first number of the line.
    long double first(const char* what)
    {
        return reader_.numberFromText(firstToken(line(what)), lineNumber_);
    }
    static std::string_view firstToken(std::string_view line)
    {
        const std::string_view text = trimBlanks(line);
        // Without a blank the search gives npos, and substr then keeps the whole text.
        return text.substr(0, text.find_first_of(" \t"));
    }
    // A count: the first number of the line, rounded, at least 0 and at most `limit`.
    std::int64_t count(const char* what, std::int64_t limit)
    {
        const std::string_view token = firstToken(line(what));
        const long double v = std::nearbyint(reader_.numberFromText(token, lineNumber_));
        // Written as a negated range so that a NaN is refused too. Rounding comes first: 2.6
        // counts as 3, and -0.4 passes as 0.
        if (!(v >= 0 && v <= static_cast<long double>(limit)))
            throw IoError(reader_.fileName(), lineNumber_, cp1252::toUtf8(token),
                          Message("não é uma quantidade válida de %s (de 0 a %s).",
                                  {Message(what), Message::data(std::to_string(limit))}));
        return static_cast<std::int64_t>(v);
    }
    // A corner's value: the whole line, or its first number.
    long double coordinate(bool firstNumber)
    {
        const std::string_view text = trimBlanks(line("um vértice"));
        const std::string_view token =
            firstNumber ? text.substr(0, text.find_first_of(" \t")) : text;
        return reader_.coordinateFromText(token, lineNumber_);
    }
    long lineNumber() const { return lineNumber_; }
    std::string_view lastLine() const { return text_; }
    NumberReader& reader() { return reader_; }

private:
    NumberReader reader_;
    long lineNumber_ = 0;
    std::string_view text_; // the last line read
};

} // namespace

void LoadPreparedTriangulation(TDelaunay& store, const std::filesystem::path& file,
                               bool roomForMore, PreparedTriangulation& found, Progress& progress)
{
    const std::string bytes = readWholeFile(file);
    TriReader in(bytes, displayName(file));

    const long double version = std::nearbyint(in.whole("a versão do CAD"));
    if (!(std::fabs(version) <= std::numeric_limits<std::int32_t>::max()))
        throw IoError(in.reader().fileName(), in.lineNumber(), cp1252::toUtf8(in.lastLine()),
                      "não é uma versão do CAD válida.");
    found.CadVersion = static_cast<std::int32_t>(version);
    // Rounded before the check, so 1000.4 becomes 1000, while 0.4 becomes 0 and is refused.
    const long double scale = std::nearbyint(in.first("a escala"));
    found.DrawingScale = CheckedDrawingScale(scale, in.reader().fileName(), in.lineNumber(),
                                             in.firstToken(in.lastLine()));

    const std::int64_t listed = in.count("cotas de curvas", kMaxContourLevelNames);
    // Index 0 is a filler in both vectors: the listed levels start at 1 and share their index with
    // their names.
    std::vector<long double> levels(1, 0.0L);
    std::vector<std::string> names(1);
    for (std::int64_t i = 0; i < listed; ++i) {
        const std::string_view text = in.line("a lista de cotas");
        levels.push_back(in.reader().numberFromText(trimBlanks(text.substr(0, kElevationWidth)),
                                                    in.lineNumber()));
        // The size test matters for short lines: substr throws when its start lies beyond the end.
        // A line without a name gives an empty one.
        names.push_back(cp1252::toUtf8(trimBlanks(
            text.size() > kElevationWidth ? text.substr(kElevationWidth, kNameWidth) : "")));
    }
    static_assert(kMaxContourLevelNames <= kMaxLevels, "the names bound the list");
    // With a count of 0, all three level fields of `found` keep what the caller put there.
    if (listed >= 1) {
        found.LevelsFromIntervals = listed == 1 && levels[1] == kNoList;
        if (!*found.LevelsFromIntervals) {
            found.ContourLevels = std::move(levels);
            found.ContourLevelNames = std::move(names);
        }
    }

    const std::int64_t slotsPerTriangle =
        roomForMore ? 2 * kCornersPerTriangle : kCornersPerTriangle;
    // Keeps twice the slot count within 32 bits. With 3 slots a triangle, 2147483647 / 6 - 3
    // allows 357913938 triangles, and adding the 3 spare ones gives 1073741823 slots. With 6 slots
    // the limit is 178956967.
    const std::int64_t largest =
        std::numeric_limits<std::int32_t>::max() / (2 * slotsPerTriangle) - 3;
    const std::int64_t triangles = in.count("triângulos", largest);
    // The store is sized for the triangles the rest of the file can hold, so
    // that a count out of all proportion to the file asks for no memory.
    const std::int64_t room = std::min<std::int64_t>(
        triangles, (countLines(bytes) - in.lineNumber()) / kLinesPerTriangle);
    store.KeepSorted = true;
    // A count of 1000000 followed by only 91 lines gives room for 10 triangles, so 13 * 3 = 39
    // slots when no extra room is asked for.
    store.AllocateArrays((room + 3) * slotsPerTriangle);
    store.Reset();

    // One corner: its easting (already read for the first corner of a
    // triangle, where the line might have been "FIM"), northing and elevation.
    const auto corner = [&](long double e, bool zFirstNumber) {
        const long double n = in.coordinate(false);
        const long double z = in.coordinate(zFirstNumber);
        if (store.NextPoint == 1)
            store.SetOrigin(e, n);
        // Subtracted in long double and only then narrowed, so that large coordinates keep their
        // decimals: with an origin of 660000, an easting of 660010.25 is stored as 10.25.
        store.AddPoint(static_cast<double>(e - store.OriginX),
                       static_cast<double>(n - store.OriginY), static_cast<double>(z));
        // Only widens the range already in `found`; nothing here resets it.
        found.ElevationMax = std::max(found.ElevationMax, z);
        found.ElevationMin = std::min(found.ElevationMin, z);
    };
    std::int32_t read = 0;
    for (;;) {
        // True at 4095, 8191 and so on, so there is no poll before the first triangle.
        if (read % kPollEvery == kPollEvery - 1 && progress.poll())
            throw CancelledError("Leitura da triangulação cancelada.");
        const std::string_view next = trimBlanks(in.line("a linha FIM"));
        if (next == "FIM")
            break;
        if (next.empty() && in.reader().eof())
            throw IoError(in.reader().fileName(), in.lineNumber(), "",
                          "o arquivo termina sem a linha FIM.");
        // Tested before the corners are stored, so the announced count is never exceeded. FIM may
        // come earlier; the triangles read then count.
        if (read == triangles)
            throw IoError(in.reader().fileName(), in.lineNumber(), cp1252::toUtf8(next),
                          Message("está no lugar da linha FIM: o arquivo tem mais triângulos "
                                  "que os %s anunciados.",
                                  {Message::data(std::to_string(triangles))}));
        corner(in.reader().coordinateFromText(next, in.lineNumber()), true);
        // The argument is evaluated before the call, so the easting line is read ahead of the
        // northing and elevation lines taken inside `corner`.
        corner(in.coordinate(false), false);
        corner(in.coordinate(false), true);
        ++read;
        // Corners are not shared: triangle 1 uses points 1, 2, 3 and triangle 2 uses 4, 5, 6. This
        // relies on points being numbered from 1 in the order they are added.
        store.Triangle[read] = TTriangle{3 * read - 2, 3 * read - 1, 3 * read, 0};
        // Updated in the loop so that the caller still has the count after a cancel or a bad line.
        found.TrianglesRead = read;
    }
    // Must precede the linking, which takes its upper bound from this count.
    store.TriangleCount = read;
    store.ShiftToPositive();
    store.SortAndLinkTriangles(1, store.TriangleCount);
}

} // namespace dtm
