/*
 * Checks the lowest layer of the drawing output: each call writes a group code line and a value
 * line, both ended by CR LF, to memory or to a file chosen at construction.
 */
#include "dxf/group_writer.h"

#include "base/error.h"
#include "support/suite.h"

#include <gtest/gtest.h>

namespace dtm {
namespace {

TEST(GroupWriter, OneFunctionPerValueKind)
{
    GroupWriter w;
    w.text(gc::kEntity, "TEXT");
    w.text(gc::kLayer, "Cotas de nível"); // UTF-8 in, code page 1252 out
    w.real(gc::kTextHeight, 1);
    w.real(gc::kX1, -12.5L);
    w.general(gc::kText, 722.5L);
    w.integer(gc::kVertexCount, 5);
    w.handle(gc::kHandle, 101);
    w.text(gc::kText, "");
    // Codes carry their own padding, " 40" but "  10". A real keeps a leading blank in place of a
    // plus sign, and an empty text still writes its value line, or every later pair would be
    // shifted.
    EXPECT_EQ(w.memory(), "  0\r\nTEXT\r\n"
                          "  8\r\nCotas de n\xEDvel\r\n"
                          " 40\r\n 1.00000000000000E+0000\r\n"
                          "  10\r\n-1.25000000000000E+0001\r\n"
                          "  1\r\n722.5\r\n"
                          "  90\r\n5\r\n"
                          "  5\r\n00065\r\n"
                          "  1\r\n\r\n");
}

TEST(GroupWriter, WritesTheFileOnlyWhenClosed)
{
    test::TempSuite suite;
    {
        GroupWriter w(suite.path("a.dxf"));
        w.line("  0");
        w.line("EOF");
        w.close();
    }
    EXPECT_EQ(suite.read("a.dxf"), "  0\r\nEOF\r\n");
}

TEST(GroupWriter, FileThatCannotBeCreatedThrowsNamingIt)
{
    test::TempSuite suite;
    // The parent folder does not exist and is not created, so the constructor itself throws.
    const auto path = suite.path("missing") / "a.dxf";
    try {
        GroupWriter w(path);
        FAIL() << "no IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.file(), path.string());
    }
}

} // namespace
} // namespace dtm
