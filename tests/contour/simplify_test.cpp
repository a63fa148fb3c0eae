/*
 * Runs the polyline simplifier on small hand-worked curves, on seeded random walks and on a
 * million-point wave, and checks which points stay. The expected answer is either written out in
 * the test or computed by a plain recursive version kept here. The small helpers turn planar
 * points into the simplifier's input and its output into something comparable. SimplifySection is
 * compared flag by flag through keepOf and referenceKeep, which prepare their arguments alike,
 * while SimplifyPolyline is checked through the points it writes and the count it returns.
 */
#include "contour/simplify.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#if defined(__unix__)
#include <pthread.h>
#endif

namespace dtm {
namespace {

std::vector<Vec3> polyline(const std::vector<tPonto>& points)
{
    std::vector<Vec3> out;
    for (const tPonto& p : points)
        out.push_back({p.X, p.Y, 0});
    return out;
}

// The second argument is the index of the last point, not a count, so an empty curve passes -1. Q
// starts as long as P, and only its first n entries are the result.
std::vector<tPonto> simplified(const std::vector<Vec3>& P, double tolerance)
{
    std::vector<Vec3> Q(P.size());
    const std::int32_t n =
        SimplifyPolyline(P, static_cast<std::int32_t>(P.size()) - 1, Q, tolerance);
    std::vector<tPonto> out;
    for (std::int32_t k = 0; k < n; ++k)
        out.push_back({Q[static_cast<std::size_t>(k)].X, Q[static_cast<std::size_t>(k)].Y});
    return out;
}

using XY = std::vector<std::pair<double, double>>;

// Pairs bring operator== and can be printed by the test library, so a failed comparison shows the
// coordinates.
XY xy(const std::vector<tPonto>& points)
{
    XY out;
    for (const tPonto& p : points)
        out.emplace_back(p.X, p.Y);
    return out;
}

// The plain recursion, written out as the method reads: the explicit stack
// must keep exactly these points. Each operation is rounded to a double.
double d(long double v)
{
    return static_cast<double>(v);
}

// Squared distance from p to the segment a-b, not to the endless line. For p = (3,1) and the chord
// (0,0)-(2,0), c = 6 exceeds dd = 4, so p is measured to b: 1 + 1 = 2. The line would give only 1.
double referenceDistance2(const Vec3& p, const Vec3& a, const Vec3& b)
{
    const double dx = d((long double)b.X - a.X), dy = d((long double)b.Y - a.Y),
                 dz = d((long double)b.Z - a.Z);
    const double dd = d((long double)dx * dx + (long double)dy * dy + (long double)dz * dz);
    const double wx = d((long double)p.X - a.X), wy = d((long double)p.Y - a.Y),
                 wz = d((long double)p.Z - a.Z);
    const double c = d((long double)wx * dx + (long double)wy * dy + (long double)wz * dz);
    auto squared = [](double x, double y, double z) {
        return d((long double)x * x + (long double)y * y + (long double)z * z);
    };
    // c is 0 when a and b coincide, so the points of a closed curve take this branch and are
    // measured to a.
    if (c <= 0)
        return squared(wx, wy, wz);
    if (c > dd)
        return squared(d((long double)p.X - b.X), d((long double)p.Y - b.Y),
                       d((long double)p.Z - b.Z));
    const double f = dd == 0 ? 0 : d((long double)c / dd);
    const double fx = d(a.X + (long double)f * dx), fy = d(a.Y + (long double)f * dy),
                 fz = d(a.Z + (long double)f * dz);
    return squared(d((long double)p.X - fx), d((long double)p.Y - fy), d((long double)p.Z - fz));
}

// Points i and j are already kept; this decides only those strictly between them. The farthest one
// splits the section, and the two halves share just that point, so neither call changes what the
// other sees.
void referenceSection(double tol2, const std::vector<Vec3>& P, int i, int j,
                      std::vector<std::uint8_t>& keep)
{
    if (i + 1 >= j)
        return;
    double best = 0;
    int at = 0;
    for (int k = i + 1; k < j; ++k) {
        const double s = referenceDistance2(P[k], P[i], P[j]);
        // Strictly greater, so of several equally distant points the lowest index wins.
        if (s > best) {
            best = s;
            at = k;
        }
    }
    // Both sides are squares. A point 0.5 from the chord at tolerance 0.5 gives 0.25 > 0.25, which
    // is false, so it is dropped along with the rest of its section.
    if (best > tol2) {
        keep[at] = 1;
        referenceSection(tol2, P, i, at, keep);
        referenceSection(tol2, P, at, j, keep);
    }
}

std::vector<std::uint8_t> referenceKeep(const std::vector<Vec3>& P, double tolerance)
{
    std::vector<std::uint8_t> keep(P.size(), 0);
    // The section code marks interior points only, so the two ends are set beforehand. P must not
    // be empty.
    keep.front() = keep.back() = 1;
    referenceSection(d((long double)tolerance * tolerance), P, 0, static_cast<int>(P.size()) - 1,
                     keep);
    return keep;
}

// Same preparation as referenceKeep, with the tolerance squared and rounded the same way, so a
// difference in the flags comes from the section code alone.
std::vector<std::uint8_t> keepOf(const std::vector<Vec3>& P, double tolerance)
{
    std::vector<std::uint8_t> keep(P.size(), 0);
    keep.front() = keep.back() = 1;
    SimplifySection(d((long double)tolerance * tolerance), P, 0, static_cast<int>(P.size()) - 1,
                    keep);
    return keep;
}

TEST(SimplifyPolyline, EdgeCases)
{
    // The closed square, traced: from (0,0) the squared distances are 1, 2 and 1, so (1,1) splits
    // it. Then (1,0) has squared distance 0.5 from the chord (0,0)-(1,1): dropped at tolerance 0.8
    // (0.64), kept at 0.5 (0.25).
    const struct {
        const char* name;
        std::vector<tPonto> in;
        double tolerance;
        std::vector<tPonto> out;
    } cases[] = {
        {"two points stay", {{0, 0}, {100, 100}}, 500, {{0, 0}, {100, 100}}},
        {"collinear middle goes", {{0, 0}, {1, 0}, {2, 0}}, 0.1, {{0, 0}, {2, 0}}},
        {"at exactly the tolerance: dropped", {{0, 0}, {1, 0.5}, {2, 0}}, 0.5, {{0, 0}, {2, 0}}},
        {"beyond the tolerance: kept", {{0, 0}, {1, 0.5}, {2, 0}}, 0.4, {{0, 0}, {1, 0.5}, {2, 0}}},
        {"beyond the chord's end: measured to the end",
         {{0, 0}, {3, 1}, {2, 0}},
         1,
         {{0, 0}, {3, 1}, {2, 0}}},
        {"closed: measured to the one end point",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         0.8,
         {{0, 0}, {1, 1}, {0, 0}}},
        {"closed, finer",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         0.5,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        // (1,1) and (2,1) are both 1 from the chord; the first is kept and
        // (2,1) then lies within 0.9 of (1,1)-(3,0).
        {"a tie keeps the lower index",
         {{0, 0}, {1, 1}, {2, 1}, {3, 0}},
         0.9,
         {{0, 0}, {1, 1}, {3, 0}}},
        {"repeated points", {{5, 5}, {5, 5}, {5, 5}}, 0.1, {{5, 5}, {5, 5}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xy(simplified(polyline(c.in), c.tolerance)), xy(c.out)) << c.name;
}

TEST(SimplifyPolyline, FewerThanTwoPointsWriteNothing)
{
    // The nines are a marker that shows whether either call wrote to the output.
    std::vector<Vec3> Q(1, Vec3{9, 9, 9});
    EXPECT_EQ(SimplifyPolyline({{1, 2, 0}}, 0, Q, 1), 0);
    EXPECT_EQ(SimplifyPolyline({}, -1, Q, 1), 0);
    EXPECT_EQ(Q[0].X, 9);
}

TEST(SimplifyPolyline, RejectsAHighIndexBeyondThePoints)
{
    std::vector<Vec3> Q;
    EXPECT_THROW(SimplifyPolyline({{0, 0, 0}, {1, 1, 0}}, 2, Q, 1), InternalError);
}

TEST(SimplifyPolyline, GrowsAnOutputThatIsTooSmall)
{
    std::vector<Vec3> Q;
    const std::vector<Vec3> P = {{0, 0, 0}, {1, 5, 0}, {2, 0, 0}};
    // Fatal on failure, so Q[1] is not read from an output that is too short.
    ASSERT_EQ(SimplifyPolyline(P, 2, Q, 1), 3);
    EXPECT_EQ(Q[1].Y, 5);
}

// Random walks at survey coordinates, some closed, some with repeated points,
// at tolerances from below the step to several steps.
TEST(SimplifySection, KeepsWhatTheRecursionKeeps)
{
    // The fixed seed makes a failing walk repeatable with the same standard library.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    std::uniform_int_distribution<int> length(2, 400);
    const double tolerances[] = {0.1, 0.5, 1, 3};
    for (int walk = 0; walk < 300; ++walk) {
        const int n = length(random);
        std::vector<Vec3> P;
        double x = 660000, y = 7196000;
        for (int k = 0; k < n; ++k) {
            if (k == 0 || random() % 10 != 0) { // every tenth point repeats the previous one
                x += step(random);
                y += step(random);
            }
            P.push_back({x, y, 0});
        }
        // Closing the walk makes the first chord zero length, which exercises the measurement to a
        // single point.
        if (walk % 3 == 0)
            P.back() = P.front();
        for (const double t : tolerances)
            ASSERT_EQ(keepOf(P, t), referenceKeep(P, t)) << "walk " << walk << ", tolerance " << t;
    }
}

// A contour-like wave with noise, a million points: the result must match the
// recursion and leave every dropped point within the tolerance of its chord.
TEST(SimplifySection, AMillionPoints)
{
    constexpr int kCount = 1'000'000;
    constexpr double kTolerance = 1;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    std::vector<Vec3> P;
    P.reserve(kCount);
    // The noise of at most 0.3 stays below the tolerance of 1, so only the slow wave should force
    // points to be kept.
    for (int k = 0; k < kCount; ++k)
        P.push_back({660000 + 0.25 * k, 7196000 + 30 * std::sin(k / 40000.0) + noise(random), 0});

    std::vector<Vec3> Q(P.size());
    const std::int32_t n = SimplifyPolyline(P, kCount - 1, Q, kTolerance);
    const std::vector<std::uint8_t> keep = referenceKeep(P, kTolerance);
    std::vector<int> kept;
    for (int k = 0; k < kCount; ++k)
        if (keep[static_cast<std::size_t>(k)])
            kept.push_back(k);
    // Must hold before the loop, which uses positions in kept as indices into Q.
    ASSERT_EQ(static_cast<std::size_t>(n), kept.size());
    EXPECT_LT(n, kCount / 10);
    for (std::size_t m = 0; m + 1 < kept.size(); ++m) {
        ASSERT_EQ(Q[m].Y, P[static_cast<std::size_t>(kept[m])].Y);
        const Vec3 &a = P[static_cast<std::size_t>(kept[m])],
                   &b = P[static_cast<std::size_t>(kept[m + 1])];
        for (int k = kept[m] + 1; k < kept[m + 1]; ++k) {
            const Vec3& p = P[static_cast<std::size_t>(k)];
            // X grows by 0.25 a point, so len is never zero and the division below is defined.
            const double len = std::hypot(b.X - a.X, b.Y - a.Y);
            const double t = std::clamp(
                ((p.X - a.X) * (b.X - a.X) + (p.Y - a.Y) * (b.Y - a.Y)) / (len * len), 0.0, 1.0);
            // The slack covers rounding: this check works in plain doubles, which lie about 1e-9
            // apart at a Y of 7 million.
            ASSERT_LE(std::hypot(p.X - a.X - t * (b.X - a.X), p.Y - a.Y - t * (b.Y - a.Y)),
                      kTolerance + 1e-6)
                << "point " << k;
        }
    }
}

#if defined(__unix__)
// Points on one line, alternately on either side of the start and each farther
// out: every section keeps its next-to-last point, so the recursion would go
// as deep as the curve is long.
std::vector<Vec3> widening(int count)
{
    std::vector<Vec3> P;
    // For five points Y runs 0, -1, 2, -3, 4. Against the chord 0 to 4, -3 is farthest at distance
    // 3; against 0 to -3 it is 2, and so on down.
    for (int k = 0; k < count; ++k)
        P.push_back({0, k % 2 == 0 ? double(k) : -double(k), 0});
    return P;
}

TEST(SimplifySection, DeepSplitsNeedNoCallStack)
{
    // 6000 nested sections on a 64 KiB thread stack: a recursion would need
    // several hundred kilobytes.
    static constexpr int kDepth = 6000;
    // A thread entry takes one pointer, so input, output and result travel together. The vectors
    // keep their elements on the heap, off the small stack.
    struct Job {
        std::vector<Vec3> P = widening(kDepth);
        std::vector<Vec3> Q = std::vector<Vec3>(kDepth);
        std::int32_t kept = 0;
    } job;
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void* arg) -> void* {
                      auto* j = static_cast<Job*>(arg);
                      j->kept = SimplifyPolyline(j->P, kDepth - 1, j->Q, 0.5);
                      return nullptr;
                  },
                  &job),
              0);
    // The join must come before job.kept is read and before job goes out of scope, since the
    // thread works on it through a pointer.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    // Each split distance is at least 1, above the tolerance of 0.5, so no point is dropped.
    EXPECT_EQ(job.kept, kDepth);
}
#endif

TEST(SimplifyLevelCurves, ReplacesEachCurveWithinTheTolerance)
{
    // The peak is 0.6 above the chord, so it stays at tolerance 0.5 and goes at 1. The points at
    // 0.3 lie on the lines to the peak and go in both cases.
    const std::vector<tPonto> bump = {{0, 0}, {1, 0.3}, {2, 0.6}, {3, 0.3}, {4, 0}};
    tCurveList curves = {{bump}, {}, {{{7, 7}}}, {{{0, 0}, {1, 0}, {2, 0}}}, {bump}};

    SimplifyLevelCurves(curves, 3, 0.5); // the last curve is beyond the level's high index
    EXPECT_EQ(xy(curves[0].Pontos), (XY{{0, 0}, {2, 0.6}, {4, 0}}));
    EXPECT_TRUE(curves[1].Pontos.empty());
    EXPECT_EQ(xy(curves[2].Pontos), (XY{{7, 7}}));
    EXPECT_EQ(xy(curves[3].Pontos), (XY{{0, 0}, {2, 0}}));
    EXPECT_EQ(xy(curves[4].Pontos), xy(bump));

    // Works on the three points left by the first call, as curves are replaced in place.
    SimplifyLevelCurves(curves, 0, 1);
    EXPECT_EQ(xy(curves[0].Pontos), (XY{{0, 0}, {4, 0}}));

    // Five curves make 4 the last valid index, so 5 must throw, while -1 below must return
    // normally.
    EXPECT_THROW(SimplifyLevelCurves(curves, 5, 1), InternalError);
    SimplifyLevelCurves(curves, -1, 1); // an empty level
}

} // namespace
} // namespace dtm
