/*
 * Checks how survey points get in from files, at three levels: fixed-column suite records that
 * replace the points of dtm.dat, one text line split into a point, and a whole text cloud loaded
 * into a TDelaunay. The import tests go full circle: they write dtm.dat and the sources, import,
 * then read the result back with LoadExchangePoints. The cloud tests mostly go through Cloud,
 * which writes and loads its file while being constructed. Stored vertices are relative to an
 * origin, so the helpers add it back before comparing.
 */
#include "input/point_files.h"

#include "base/error.h"
#include "base/progress.h"
#include "input/exchange_points.h"
#include "support/recording_progress.h"
#include "support/suite.h"
#include "tin/delaunay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace dtm {
namespace {

// One record of a suite point file: the type in column 16, E in 17-28, N in
// 34-46 and Z in 49-58, each right-aligned, the rest filled as the suite does.
std::string record(char type, const char* e, const char* n, const char* z)
{
    // The widths pad but don't cut: a value longer than its field would push the later ones out of
    // their columns, so callers must stay within 12, 13 and 10 characters. A record that fits is
    // 63 characters long, well inside the buffer.
    char line[80];
    std::snprintf(line, sizeof line, "PT%-12s %c%12s     %13s  %10s  obs", "1", type, e, n, z);
    return line;
}

// Anything after column 10 of line 1 is no part of the version.
const std::string kExchange = "15        resto\r\n1000\r\n1 2 3\r\n";

struct Survey {
    // Parallel lists: the same index in all three is one point, with the origin already added to e
    // and n.
    std::vector<long double> e, n, z;
};

// The exchange file as the program's loader reads it.
Survey loadExchange(const std::filesystem::path& file)
{
    auto store = std::make_unique<TDelaunay>();
    ExchangePoints found;
    NoProgress none;
    LoadExchangePoints(*store, file, 0, false, found, none);
    Survey s;
    // Vertex 0 is not a point; the valid ones run from 1 to NextPoint - 1.
    for (std::int32_t p = 1; p < store->NextPoint; ++p) {
        s.e.push_back(store->Vertex[p].X + store->OriginX);
        s.n.push_back(store->Vertex[p].Y + store->OriginY);
        s.z.push_back(store->Vertex[p].Z);
    }
    return s;
}

TEST(ImportSuitePointFiles, TakesTheChosenRecordTypesInFileOrder)
{
    test::TempSuite suite;
    suite.write("a.xyz", "cabeçalho do arquivo\r\n" +
                             record('P', "663884.717", "7456123.456", "812.5") + "\r\n" +
                             record('I', "663890.000", "7456130.000", "813.25") + "\r\n" +
                             record('C', "663900.125", "7456140.500", "814") + "\r\n" +
                             record('X', "1", "2", "3") + "\r\n");
    // LF line ends, and no line end after the last record.
    suite.write("b.xyz", record('P', "663950.5", "7456150.5", "815.5") + "\n" +
                             record('C', "663960.5", "7456160.5", "816.75"));

    struct Case {
        RecordTypes types;
        std::vector<long double> eastings;
    };
    const Case cases[] = {
        {{true, true, false}, {663884.717L, 663890.0L, 663950.5L}},
        {{false, false, true}, {663900.125L, 663960.5L}},
        {{true, true, true}, {663884.717L, 663890.0L, 663900.125L, 663950.5L, 663960.5L}},
    };
    // The import replaces dtm.dat, so it is written afresh for each case. The last case takes
    // every type, and its output is what the elevation check after the loop reads.
    for (const Case& c : cases) {
        suite.write("dtm.dat", kExchange);
        NoProgress none;
        const std::int32_t taken = ImportSuitePointFiles(
            suite.path("dtm.dat"), {suite.path("a.xyz"), suite.path("b.xyz")}, c.types, none);
        EXPECT_EQ(taken, static_cast<std::int32_t>(c.eastings.size()));
        const std::string written = suite.read("dtm.dat");
        EXPECT_EQ(written.substr(0, 42), "15        resto\r\n 1.00000000000000E+0003\r\n");
        const Survey s = loadExchange(suite.path("dtm.dat"));
        // Equal sizes also show that the old point 1 2 3 was replaced, not appended to. The ASSERT
        // keeps the loop below inside both lists.
        ASSERT_EQ(s.e.size(), c.eastings.size());
        for (std::size_t i = 0; i < s.e.size(); ++i)
            EXPECT_NEAR(s.e[i], c.eastings[i], 1e-6) << i;
    }
    // The last record's elevation keeps its last character.
    EXPECT_NEAR(loadExchange(suite.path("dtm.dat")).z.back(), 816.75, 1e-9);
}

TEST(ImportSuitePointFiles, FullWidthFieldsDoNotRunTogether)
{
    test::TempSuite suite;
    suite.write("dtm.dat", kExchange);
    // Each value fills its field to the last column: 12, 13 and 10 characters. Written to dtm.dat
    // without a gap between them, they would read back as one malformed number.
    suite.write("full.xyz", record('P', "663884.71700", "7456123.45600", "812.500000") + "\r\n");
    NoProgress none;
    EXPECT_EQ(ImportSuitePointFiles(suite.path("dtm.dat"), {suite.path("full.xyz")}, {}, none), 1);
    const Survey s = loadExchange(suite.path("dtm.dat"));
    ASSERT_EQ(s.e.size(), 1u);
    EXPECT_NEAR(s.e[0], 663884.717, 1e-6);
    EXPECT_NEAR(s.n[0], 7456123.456, 1e-6);
    EXPECT_NEAR(s.z[0], 812.5, 1e-9);
}

// Whatever goes wrong, the survey the CAD side left stays as it was.
TEST(ImportSuitePointFiles, KeepsTheExchangeFileOnEveryFailure)
{
    struct Case {
        const char* name;
        std::string exchange;
        std::string source;
        const char* message; // empty: no error, nothing taken
    };
    // A shifted field still looks like a number, which is why the columns around the fields are
    // checked. With the easting one column right, 660000.123 ends in column 29 and columns 17 to
    // 28 would give 660000.12. With the northing one column left, its first digit is in column 33
    // and 7196010.000 would become 196010.000, a plausible but wrong place.
    const Case cases[] = {
        {"no record of the chosen types", kExchange, record('C', "1.5", "2.5", "3.5") + "\r\n", ""},
        {"a short record", kExchange,
         "x\r\n" + record('P', "663884.717", "7456123.456", "812.5").substr(0, 30) + "\r\n",
         "p.xyz, linha 2: \""},
        {"a field that is no number", kExchange,
         record('I', "663884.717", "74561x3.456", "812.5") + "\r\n",
         "a coordenada N (colunas 34 a 46) não é um número."},
        // Fields a column or two off would be read with their digits cut.
        {"a northing two columns right", kExchange,
         "PT1            I  660000.123       7196010.000     803.876  obs\r\n"
         "PT2            I  660000.123         7196010.000   803.876  obs\r\n",
         "p.xyz, linha 2: \"PT2"},
        {"an easting one column right", kExchange,
         "PT2            I   660000.123      7196010.000     803.876  obs\r\n",
         "o caractere da coluna 29 fica fora das colunas dos números (17 a 28, 34 a 46, 49 a 58)."},
        {"an elevation one column right", kExchange,
         "PT2            I  660000.123       7196010.000      803.876 obs\r\n",
         "o caractere da coluna 59 fica fora"},
        {"a northing one column left", kExchange,
         "PT2            I  660000.123    7196010.000        803.876  obs\r\n",
         "o caractere da coluna 33 fica fora"},
        {"a value beyond any coordinate", kExchange,
         record('I', "663884.717", "1e308", "812.5") + "\r\n",
         "p.xyz, linha 1: \"1e308\" passa do maior valor que uma coordenada ou cota pode ter"},
        {"line 1 of dtm.dat not a number", "vers\xE3o 15\r\n1000\r\n",
         record('P', "663884.717", "7456123.456", "812.5") + "\r\n",
         "dtm.dat, linha 1: \"versão 15\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a dtm.dat.tmp left by one case can't be blamed on the
        // next.
        test::TempSuite suite;
        suite.write("dtm.dat", c.exchange);
        suite.write("p.xyz", c.source);
        NoProgress none;
        try {
            EXPECT_EQ(ImportSuitePointFiles(suite.path("dtm.dat"), {suite.path("p.xyz")}, {}, none),
                      0);
            // Reached only when the import returns normally, so a case that expected an error
            // fails here.
            EXPECT_STREQ(c.message, "");
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching for an empty message succeeds in any text, so the check above would accept
            // an error in the case that expects none. This one catches it.
            EXPECT_NE(*c.message, '\0') << e.what();
        }
        // Compared byte for byte, after a throw as well as after a normal return with nothing
        // taken.
        EXPECT_EQ(suite.read("dtm.dat"), c.exchange);
        EXPECT_FALSE(suite.exists("dtm.dat.tmp"));
    }

    // Without a dtm.dat there is no version or scale to carry over: the import must throw, and
    // must not create the file itself.
    test::TempSuite empty;
    empty.write("p.xyz", record('P', "1.5", "2.5", "3.5") + "\r\n");
    NoProgress none;
    EXPECT_THROW(ImportSuitePointFiles(empty.path("dtm.dat"), {empty.path("p.xyz")}, {}, none),
                 IoError);
    EXPECT_FALSE(empty.exists("dtm.dat"));
}

constexpr ColumnOrder kDefault = ColumnOrder::Default;
constexpr ColumnOrder kPENZD = ColumnOrder::PENZD;
constexpr ColumnOrder kPNEZD = ColumnOrder::PNEZD;
constexpr ColumnOrder kENZ = ColumnOrder::ENZ;
constexpr ColumnOrder kNEZ = ColumnOrder::NEZ;

TEST(ParsePointLine, FieldsAndSeparators)
{
    struct Case {
        const char* line;
        char separator;
        const char* extension;
        ColumnOrder order;
        long double e, n, z;
    };
    // The default order passes over empty fields, so 1.5 ; 2.5;;3.5 has three values, while a
    // named order counts them. Extension XYZ in the default order skips a leading name and accepts
    // a letter stuck to the easting, as in P663884.717; in a named order the P column already
    // holds the name. Whatever follows the last needed column is not read.
    const Case cases[] = {
        {"663884.717;7456123.456;812.5", ';', "TXT", kDefault, 663884.717L, 7456123.456L, 812.5L},
        {"  663884.717     7456123.456\t\t812.5  ", ' ', "TXT", kDefault, 663884.717L, 7456123.456L,
         812.5L},
        {"663884.717, 7456123.456, 812.5,", ',', "TXT", kDefault, 663884.717L, 7456123.456L,
         812.5L},
        {"1e3 -2.5 +7.", ' ', "TXT", kDefault, 1000, -2.5L, 7},
        {"PT12 P663884.717 7456123.456 812.5", ' ', "XYZ", kDefault, 663884.717L, 7456123.456L,
         812.5L},
        {"PT12 663884.717 7456123.456 812.5", ' ', "XYZ", kDefault, 663884.717L, 7456123.456L,
         812.5L},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14", ' ', "TXT", kDefault, 1, 2, 3},
        {"1.5\t2.5 3.5", '\t', "TXT", kDefault, 1.5L, 2.5L, 3.5L},
        {"1.5 ; 2.5;;3.5", ';', "TXT", kDefault, 1.5L, 2.5L, 3.5L},
        // The surveyors' orders: the description, with blanks or separators
        // of its own, is left unread; an empty name keeps its column.
        {"12,7196000.5,660000.25,800.5,MURO DE PEDRA", ',', "TXT", kPNEZD, 660000.25L, 7196000.5L,
         800.5L},
        {",7196000.5,660000.25,800.5", ',', "TXT", kPNEZD, 660000.25L, 7196000.5L, 800.5L},
        {"P-3   7196000.5  660000.25\t800.5  poste de luz", ' ', "TXT", kPNEZD, 660000.25L,
         7196000.5L, 800.5L},
        {"12 ; 660000.25 ; 7196000.5 ; 800.5 ; canto, cerca", ';', "TXT", kPENZD, 660000.25L,
         7196000.5L, 800.5L},
        {"7\t660000.25\t7196000.5\t800.5\tárvore", '\t', "TXT", kPENZD, 660000.25L, 7196000.5L,
         800.5L},
        {"12 660000.25 7196000.5 800.5", ' ', "XYZ", kPENZD, 660000.25L, 7196000.5L, 800.5L},
        {"660000.25,7196000.5,800.5,BORDO", ',', "TXT", kENZ, 660000.25L, 7196000.5L, 800.5L},
        {"7196000.5  660000.25  800.5", ' ', "TXT", kNEZ, 660000.25L, 7196000.5L, 800.5L},
        {"7196000.5;660000.25;-0.5;", ';', "TXT", kNEZ, 660000.25L, 7196000.5L, -0.5L},
    };
    for (const Case& c : cases) {
        const ParsedPoint p = ParsePointLine(c.line, c.separator, c.extension, c.order, "f.txt", 1);
        // Exact comparison on purpose: where long double is wider than double, 663884.717L matches
        // only if the parser never went through a double.
        EXPECT_EQ(p.E, c.e) << c.line;
        EXPECT_EQ(p.N, c.n) << c.line;
        EXPECT_EQ(p.Z, c.z) << c.line;
    }
}

// A line that does not fit its order is refused with the file, the line and
// what is wrong, never read with a coordinate taken from another column.
TEST(ParsePointLine, ALineThatDoesNotFitItsOrderIsNamed)
{
    struct Case {
        const char* line;
        char separator;
        ColumnOrder order;
        const char* message;
    };
    // With decimal commas in P N E Z D the message names 660000,25 and not 7196000,5, because the
    // easting is converted first whatever its column. The letter tolerated before an easting in
    // the default order is refused here. 1e308 fits a double, so it takes the coordinate limit,
    // not the number format, to reject it.
    const Case cases[] = {
        {"12,7196000.5,660000.25", ',', kPNEZD,
         "f.txt, linha 7: \"12,7196000.5,660000.25\" não tem número, N, E e cota de um ponto "
         "(P N E Z D)."},
        {"12,,660000.25,800.5", ',', kPNEZD,
         "f.txt, linha 7: \"12,,660000.25,800.5\" não tem número, N, E e cota de um ponto "
         "(P N E Z D)."},
        {"12;660000.25;;800.5", ';', kPENZD,
         "f.txt, linha 7: \"12;660000.25;;800.5\" não tem número, E, N e cota de um ponto "
         "(P E N Z D)."},
        {"7196000.5 660000.25", ' ', kNEZ,
         "f.txt, linha 7: \"7196000.5 660000.25\" não tem as três coordenadas de um ponto "
         "(N E Z)."},
        {"660000.25;7196000.5", ';', kENZ,
         "f.txt, linha 7: \"660000.25;7196000.5\" não tem as três coordenadas de um ponto "
         "(E N Z)."},
        {"12;7196000,5;660000,25;800,5", ';', kPNEZD,
         "f.txt, linha 7: \"660000,25\" não é um número válido: o separador decimal é o ponto."},
        {"12 P663884.717 7456123.456 812.5", ' ', kPENZD,
         "f.txt, linha 7: \"P663884.717\" não é um número válido."},
        {"12,7196000.5,660000.25,cota", ',', kPNEZD,
         "f.txt, linha 7: \"cota\" não é um número válido."},
        {"660000.25 1e308 800", ' ', kENZ,
         "f.txt, linha 7: \"1e308\" passa do maior valor que uma coordenada ou cota pode ter "
         "(10^12 m)."},
    };
    for (const Case& c : cases) {
        // Other exception types are not caught, so they fail the test as well.
        try {
            ParsePointLine(c.line, c.separator, "TXT", c.order, "f.txt", 7);
            ADD_FAILURE() << "no error: " << c.line;
        } catch (const IoError& e) {
            // The whole text is compared, not a part of it, so the order shown in brackets at the
            // end is checked too.
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.line(), 7);
        }
    }
}

TEST(ColumnOrder, NamesAreTheUsersWords)
{
    // Each named order must survive the trip to its name and back.
    for (const ColumnOrder order : {kPENZD, kPNEZD, kENZ, kNEZ})
        EXPECT_EQ(ParseColumnOrder(ColumnOrderName(order)), order);
    EXPECT_EQ(ParseColumnOrder("pnezd"), kPNEZD);
    // Near misses give no order instead of the closest one: a missing or extra letter, separators
    // between letters, or XYZ, which means something only as a file extension.
    for (const char* other : {"", "ENZD", "PNEZ", "P,N,E,Z,D", "XYZ", "PENZDX"})
        EXPECT_FALSE(ParseColumnOrder(other)) << other;
}

// A loaded text cloud together with what it depends on. Loading happens in the constructor, so a
// test can check the members at once, and a load error comes out of the declaration itself.
struct Cloud {
    test::TempSuite suite;
    std::unique_ptr<TDelaunay> store = std::make_unique<TDelaunay>();
    PointCloud found;
    test::RecordingProgress progress;

    explicit Cloud(const std::string& bytes, const char* name = "nuvem.txt",
                   ColumnOrder order = ColumnOrder::Default, bool skipZero = false)
    {
        suite.write(name, bytes);
        // The extension is taken from the file name, so a test picks the XYZ rules just by naming
        // its file .xyz.
        LoadPointFile(*store, suite.path(name), PointFileExtension(suite.path(name)), order,
                      skipZero, 0, found, progress);
    }
    // p counts from 1. Elevations have no origin, so z returns the stored value as it is.
    long double e(int p) const { return store->Vertex[p].X + store->OriginX; }
    long double n(int p) const { return store->Vertex[p].Y + store->OriginY; }
    long double z(int p) const { return store->Vertex[p].Z; }
};

TEST(LoadPointFile, ReadsEveryPointLineWhateverItsEnd)
{
    // CR LF and LF mixed, a last line without a line end, a line longer than
    // 524 characters and one of many fields; what is no point is left out.
    const std::string longTail(600, 'x');
    // Five of the lines give no point: the $ heading, the two with a * at the start or end, the
    // empty one, and 1 2 3, which is too short for a point in the default order. The elevations
    // left are 800, 803.5, 804, 805 and 806.25.
    const Cloud cloud("$Tipo E N Z do levantamento\r\n"
                      "660000.000 7196000.000 800.000\r\n"
                      "* 660001.000 7196001.000 801.000\r\n"
                      "660002.000 7196002.000 802.000 *\n"
                      "1 2 3\r\n"
                      "\r\n"
                      "660003.000 7196003.000 803.500\n"
                      "660004.000 7196004.000 804.000 " +
                      longTail +
                      "\r\n"
                      "660005.000 7196005.000 805.000 a b c d e f g h i j k l\r\n"
                      "660006.000 7196006.000 806.25");
    // An ASSERT, because the loop below reads vertices 1 to 5.
    ASSERT_EQ(cloud.found.PointCount, 5);
    EXPECT_EQ(cloud.store->NextPoint, 6);
    EXPECT_EQ(cloud.store->TriangleCount, 0);
    // The origin follows the first point.
    EXPECT_NEAR(cloud.store->OriginX, 660000, 100000);
    // The tolerance of 100 km leaves the rounding of the origin open; it just has to lie near the
    // data.
    EXPECT_NEAR(cloud.store->OriginY, 7196000, 100000);
    const long double z[] = {800, 803.5L, 804, 805, 806.25L};
    const long double e[] = {660000, 660003, 660004, 660005, 660006};
    for (int p = 1; p <= 5; ++p) {
        EXPECT_EQ(cloud.z(p), z[p - 1]) << p;
        EXPECT_NEAR(cloud.e(p), e[p - 1], 1e-6) << p;
    }
}

TEST(LoadPointFile, EachLineHasItsSeparator)
{
    struct Case {
        const char* line;
        ColumnOrder order;
        char separator;
    };
    // In the default order a semicolon, comma or tab wins over blanks, and blank is the answer
    // when none of them occurs. So 660000,5 7196000,5 800,25 is split at its commas, which makes
    // the line fail later instead of loading with wrong values. In a named order a semicolon in
    // the description must not beat the commas between the columns, nor decimal commas beat the
    // semicolons.
    const Case cases[] = {
        {"1.5;2.5;3.5", kDefault, ';'},
        {"1.5, 2.5, 3.5", kDefault, ','},
        {"1.5;2.5; 3.5 ", kDefault, ';'},
        {"1.5 2.5\t3.5  ", kDefault, '\t'},
        {"  1.5 2.5 3.5", kDefault, ' '},
        {"660000,5 7196000,5 800,25", kDefault, ','},
        {"123456789012", kDefault, ' '},
        // A named order's description may hold separators of its own.
        {"1,7196000.5,660000.5,800,muro; canto", kPNEZD, ','},
        {"1;7196000,5;660000,5;800,25", kPNEZD, ';'},
        {"1 7196000.5 660000.5 800 muro de pedra", kPNEZD, ' '},
        {"660000.5\t7196000.5\t800", kENZ, '\t'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineSeparator(c.line, c.order), c.separator) << c.line;

    const Cloud semicolons("660000.5;7196000.5;800.5\r\n660010.5;7196000.5;801.5\r\n");
    EXPECT_EQ(semicolons.found.RecordSeparator, ';');
    EXPECT_EQ(semicolons.found.PointCount, 2);
    EXPECT_NEAR(semicolons.e(2), 660010.5L, 1e-6);

    // Blanks in a header and a closing comment do not count.
    const Cloud commented("$Tipo E N Z\r\n660000.5;7196000.5;800.5\r\n* fim do arquivo\r\n");
    EXPECT_EQ(commented.found.RecordSeparator, ';');
    EXPECT_EQ(commented.found.PointCount, 1);

    const Cloud tabs("660000.5\t7196000.5\t800.5\r\n660010.5\t7196000.5\t801.5\r\n");
    EXPECT_EQ(tabs.found.RecordSeparator, '\t');
    EXPECT_EQ(tabs.found.PointCount, 2);

    // The separator is chosen again for each line: one fixed by the first line would leave the
    // second as a single field.
    const Cloud mixed("660000.5;7196000.5;800.5\r\n660010.5 7196000.5 801.5\r\n");
    EXPECT_EQ(mixed.found.PointCount, 2);
    EXPECT_EQ(mixed.z(2), 801.5L);

    // The extension "XYZ" reads a name first, even on the text path.
    const Cloud named("P1 P663884.717 7456123.456 812.5\r\n", "pontos.xyz");
    // The name P1 is skipped and the P before the easting dropped, as for XYZ lines in the parser
    // test.
    EXPECT_NEAR(named.e(1), 663884.717L, 1e-6);
}

TEST(LoadPointFile, ProgressRunsToThirtyAndCancelStops)
{
    std::string bytes;
    // Long enough for many polls: at least 25 are expected over the 3000 lines, so a cancel is
    // noticed early.
    for (int i = 0; i < 3000; ++i)
        bytes += std::to_string(660000 + i) + ".5 7196000.5 800.5\r\n";
    const Cloud cloud(bytes);
    EXPECT_EQ(cloud.found.PointCount, 3000);
    EXPECT_EQ(cloud.progress.statuses.front(), "Abrindo Arquivo ...");
    EXPECT_EQ(cloud.progress.max, 30);
    EXPECT_GE(cloud.progress.polls, 25);
    EXPECT_GE(cloud.progress.at, 25);
    // The bar may stop short of its maximum but must not pass it.
    EXPECT_LE(cloud.progress.at, 30);

    test::TempSuite suite;
    suite.write("n.txt", bytes);
    auto store = std::make_unique<TDelaunay>();
    PointCloud found;
    test::RecordingProgress cancelling;
    // Cancels from the second poll on, when part of the file has been read. The count therefore
    // has to end strictly between 0 and 3000, which also shows that found is updated during the
    // load and not at its end.
    cancelling.onPoll = [&] { cancelling.cancelled = cancelling.polls >= 2; };
    EXPECT_THROW(LoadPointFile(*store, suite.path("n.txt"), "TXT", ColumnOrder::Default, false, 0,
                               found, cancelling),
                 CancelledError);
    EXPECT_GT(found.PointCount, 0);
    EXPECT_LT(found.PointCount, 3000);
}

// A surveyor's export as spreadsheets write it: a byte-order mark, a header
// naming the columns, empty rows, descriptions with blanks, separators and
// "*", a point without a description, and short lines that are points.
TEST(LoadPointFile, ANamedOrderReadsTheSurveyorsExport)
{
    // Nine lines, five points. The heading is passed over despite the byte-order mark before it,
    // and ;;;; counts as an empty row, not as a point with missing values. The * in a description
    // marks no comment here, and 5;1;2;3 is a point though it is short.
    const std::string csv = "\xEF\xBB\xBF"
                            "Ponto;Norte;Este;Cota;Descrição\r\n"
                            "\r\n"
                            ";;;;\r\n"
                            "1;7196000.5;660000.25;800.5;marco * principal\r\n"
                            "2;7196010.5;660000.25;0;\r\n"
                            "3;7196000.5;660010.25;801.5;muro, canto\n"
                            "4;7196010.5;660010.25;802\r\n"
                            "5;1;2;3\r\n";
    const Cloud all(csv, "pontos.csv", kPNEZD);
    ASSERT_EQ(all.found.PointCount, 5);
    EXPECT_EQ(all.found.ZeroSkippedCount, 0);
    EXPECT_EQ(all.found.RecordSeparator, ';');
    // The northing comes first in the file, so the last row, 5;1;2;3, must give e = 2 and n = 1;
    // swapped columns would show at once.
    const long double e[] = {660000.25L, 660000.25L, 660010.25L, 660010.25L, 2};
    const long double n[] = {7196000.5L, 7196010.5L, 7196000.5L, 7196010.5L, 1};
    const long double z[] = {800.5L, 0, 801.5L, 802, 3};
    for (int p = 1; p <= 5; ++p) {
        EXPECT_NEAR(all.e(p), e[p - 1], 1e-6) << p;
        EXPECT_NEAR(all.n(p), n[p - 1], 1e-6) << p;
        EXPECT_EQ(all.z(p), z[p - 1]) << p;
    }

    // The zero-elevation switch leaves out exactly the points at 0, and counts them.
    const Cloud skipping(csv, "pontos.csv", kPNEZD, true);
    EXPECT_EQ(skipping.found.PointCount, 4);
    EXPECT_EQ(skipping.found.ZeroSkippedCount, 1);
    EXPECT_EQ(skipping.store->NextPoint, 5);
    // Skipped points leave no gap: the file's third point moves up to vertex 2.
    EXPECT_EQ(skipping.z(2), 801.5L);

    // In the default order too; "0.000", "-0" and 1e-400 (0 once stored) are 0,
    // "0.001" is not.
    const Cloud plain("660000.5 7196000.5 0.000\r\n660010.5 7196000.5 -0\r\n"
                      "660000.5 7196010.5 0.001\r\n660010.5 7196010.5 800\r\n"
                      "660020.5 7196010.5 1e-400\r\n",
                      "nuvem.txt", kDefault, true);
    EXPECT_EQ(plain.found.PointCount, 2);
    EXPECT_EQ(plain.found.ZeroSkippedCount, 3);
    // Vertex 1 is the third line, as the first two were skipped. The cast is there because the
    // macro compares doubles.
    EXPECT_DOUBLE_EQ(static_cast<double>(plain.z(1)), 0.001);
}

TEST(LoadPointFile, BadLinesAreNamedAndStopTheLoad)
{
    struct Case {
        const char* name;
        ColumnOrder order;
        std::string bytes;
        const char* message;
        // Points already counted when the bad line is met; they stay in found after the throw.
        std::int32_t pointsBefore;
    };
    // The default order skips a heading only if it is marked as one, so Easting;Northing;Elevation
    // is an error there. A named order skips a first line without numbers in its coordinate
    // columns, but 1,7196000.5,Este,Cota has a valid northing and is therefore read as a point and
    // refused. For 660000,5 7196000,5 800,25 the split at commas makes the second field 5 7196000,
    // which the message shows.
    const Case cases[] = {
        {"a stray header line", kDefault,
         "Easting;Northing;Elevation\r\n660000.5;7196000.5;800\r\n",
         "nuvem.txt, linha 1: \"Easting\" não é um número válido.", 0},
        {"a line of two numbers", kDefault,
         "660000.5 7196000.5 800\r\n660000.5 7196000.5\r\n660010.5 7196000.5 800\r\n",
         "nuvem.txt, linha 2: \"660000.5 7196000.5\" não tem as três coordenadas", 1},
        {"a decimal comma", kDefault, "660000,5 7196000,5 800,25\r\n",
         "nuvem.txt, linha 1: \"5 7196000\" não é um número válido.", 0},
        // A named order skips a header on the first line only, and reads
        // every other line, comments included.
        {"a header further down", kPNEZD,
         "P,N,E,Z,D\r\n1,7196000.5,660000.5,800,a\r\nP,N,E,Z,D\r\n",
         "nuvem.txt, linha 3: \"E\" não é um número válido.", 1},
        {"a header after a point", kENZ, "660000.5 7196000.5 800\r\nE N Z\r\n",
         "nuvem.txt, linha 2: \"E\" não é um número válido.", 1},
        {"a first line with a number where a coordinate belongs", kPNEZD,
         "1,7196000.5,Este,Cota\r\n2,7196000.5,660000.5,800\r\n",
         "nuvem.txt, linha 1: \"Este\" não é um número válido.", 0},
        {"a comment line", kNEZ, "7196000.5 660000.5 800\r\n* fim\r\n",
         "nuvem.txt, linha 2: \"* fim\" não tem as três coordenadas de um ponto (N E Z).", 1},
        {"the default order's file read in another", kPNEZD,
         "$Tipo E N Z\r\n660000.5;7196000.5;800.5\r\n",
         "nuvem.txt, linha 2: \"660000.5;7196000.5;800.5\" não tem número, N, E e cota", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempSuite suite;
        suite.write("nuvem.txt", c.bytes);
        auto store = std::make_unique<TDelaunay>();
        PointCloud found;
        NoProgress none;
        try {
            LoadPointFile(*store, suite.path("nuvem.txt"), "TXT", c.order, false, 0, found, none);
            // Reached only if the load accepted the file.
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(found.PointCount, c.pointsBefore);
    }

    // A file in which no line is a point is not an error: it loads as an empty store, with
    // NextPoint still at 1.
    const Cloud nothing("1 2 3\r\n$Tipo\r\n* comentário longo\r\n");
    EXPECT_EQ(nothing.found.PointCount, 0);
    EXPECT_EQ(nothing.store->NextPoint, 1);
}

} // namespace
} // namespace dtm
