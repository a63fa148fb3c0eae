/*
 * Checks atomic file writing and lock files against a real temporary folder. Each test first puts
 * something in the way, such as a link, a folder or another lock, then makes the call and looks at
 * what is on disk. Links get special care: a file outside the target name must keep its content.
 * Where the system refuses to create links, those tests are skipped.
 */
#include "base/error.h"
#include "base/file_lock.h"
#include "base/text_file.h"
#include "support/suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dtm {
namespace {

using test::TempSuite;

// A link at a temporary name must never carry the write to its target, and
// anything else a killed run left there is replaced.
TEST(WriteFileAtomically, WhatStandsAtTheTemporaryNameIsReplacedNeverFollowed)
{
    // A dangling link needs its own case: writing through it would create its target, which a look
    // at outside.txt could not reveal.
    enum class Leftover { None, File, Link, DanglingLink };
    for (const Leftover leftover :
         {Leftover::None, Leftover::File, Leftover::Link, Leftover::DanglingLink}) {
        SCOPED_TRACE(static_cast<int>(leftover));
        TempSuite suite;
        suite.write("outside.txt", "keep me");
        // Taking an error code keeps create_symlink from throwing where links are not permitted,
        // so the test can skip instead of failing.
        std::error_code linkRefused;
        if (leftover == Leftover::File)
            suite.write("dtm.esp.tmp", "an old run's half");
        else if (leftover == Leftover::Link)
            std::filesystem::create_symlink(suite.path("outside.txt"), suite.path("dtm.esp.tmp"),
                                            linkRefused);
        else if (leftover == Leftover::DanglingLink)
            std::filesystem::create_symlink(suite.path("made-by-the-link.txt"),
                                            suite.path("dtm.esp.tmp"), linkRefused);
        if (linkRefused)
            GTEST_SKIP() << "no symbolic links here: " << linkRefused.message();

        writeFileAtomically(suite.path("dtm.esp"), "1");

        EXPECT_EQ(suite.read("dtm.esp"), "1");
        EXPECT_FALSE(std::filesystem::is_symlink(suite.path("dtm.esp")));
        EXPECT_EQ(suite.read("outside.txt"), "keep me");
        EXPECT_FALSE(suite.exists("made-by-the-link.txt"));
        // symlink_status looks at the name itself. A plain exists() follows links and would report
        // a leftover dangling link as absent.
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::symlink_status(suite.path("dtm.esp.tmp"))));
    }
}

TEST(CreateNewFile, AFolderAtTheNameStaysAndIsNoFile)
{
    TempSuite suite;
    std::filesystem::create_directories(suite.path("a.tmp") / "inside");
    // The exception should leave before fclose runs; fclose is there only to close the file if one
    // is returned after all.
    EXPECT_THROW(std::fclose(createNewFile(suite.path("a.tmp"), "a")), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(suite.path("a.tmp") / "inside"));
}

// A message gives the true reason, never "Success" (errno not set).
TEST(WriteFileAtomically, AFolderInTheWayIsNamedAsTheReason)
{
    TempSuite suite;
    std::filesystem::create_directory(suite.path("model.mdt"));
    try {
        writeFileAtomically(suite.path("model.mdt"), "Modelo Digital V-2\r\n");
        FAIL() << "no IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.message().text(), suite.path("model.mdt").string() +
                                          ": não foi possível gravar o arquivo (é uma pasta).");
    }
    // A failed write leaves no temporary file behind.
    EXPECT_FALSE(suite.exists("model.mdt.tmp"));
    EXPECT_EQ(systemReason(0).text(), "o sistema não deu o motivo");
}

TEST(FileLock, OneHolderAtATimeAndFreeOnceItGoes)
{
    TempSuite suite;
    // Held by pointer so that reset() can release the lock in the middle of the test.
    auto first = std::make_unique<FileLock>(suite.path("dtm.lock"));
    EXPECT_EQ(first->state(), FileLock::State::Held);
    // Both objects live in one process, so the lock has to exclude another object and not just
    // another process. This temporary ends with the statement, without freeing the first lock.
    EXPECT_EQ(FileLock(suite.path("dtm.lock")).state(), FileLock::State::HeldElsewhere);
    first.reset();
    EXPECT_EQ(FileLock(suite.path("dtm.lock")).state(), FileLock::State::Held);
    EXPECT_TRUE(suite.exists("dtm.lock")); // the file stays; only the lock goes

    // The folder does not exist, so no lock file can be made there; that is reported apart from a
    // lock held by someone else.
    EXPECT_EQ(FileLock(suite.path("missing") / "dtm.lock").state(), FileLock::State::Unavailable);
}

// A lock taken through a link would guard whatever it points to.
TEST(FileLock, ALinkAtTheNameIsNotFollowed)
{
    TempSuite suite;
    suite.write("outside.txt", "keep me");
    std::error_code linkRefused;
    std::filesystem::create_symlink(suite.path("outside.txt"), suite.path("dtm.lock"), linkRefused);
    if (linkRefused)
        GTEST_SKIP() << "no symbolic links here: " << linkRefused.message();
    const FileLock lock(suite.path("dtm.lock"));
    EXPECT_EQ(lock.state(), FileLock::State::Held);
    EXPECT_FALSE(std::filesystem::is_symlink(suite.path("dtm.lock")));
    // The first lock is still held here, so locking the link's former target succeeds only if that
    // lock never reached it.
    EXPECT_EQ(FileLock(suite.path("outside.txt")).state(), FileLock::State::Held);
    EXPECT_EQ(suite.read("outside.txt"), "keep me");
}

} // namespace
} // namespace dtm
