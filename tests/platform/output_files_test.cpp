// Files made in memory hold the bytes the same calls give a file on disk, and
// a captured set of files is written to disk in the order it was made, in
// the same way (a private file as a private file), stopping where the disk
// refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/output_files.hpp"
#include "support/test_support.hpp"

using quorix::platform::CapturedOutputFiles;
using quorix::platform::disk_output_files;
using quorix::platform::OutputFile;
using quorix::platform::TextEncoding;
namespace test = quorix::test;

namespace {

// The same writes to any file: plain bytes, a character, a format, a
// Shift-JIS text split between two writes, more than a stream's buffer
// holds, and a lead byte left at the end.
void write_sample(OutputFile& out) {
    out.write("line \x82");
    out.write("\xa0 kana\n");
    out.put('x');
    out.print("%4d|%-3s|\n", 42, "ab");
    for (int i = 0; i < 5000; ++i) out.print("%05d \x82\xa0 filler\n", i);
    out.write(std::string(100000, 'z'));
    out.write("\x88");
}

}  // namespace

TEST(MemoryOutputFile, HoldsTheBytesADiskFileGetsInEitherEncoding) {
    test::TempDir dir(true);
    for (TextEncoding encoding : {TextEncoding::ShiftJis, TextEncoding::Utf8}) {
        std::string memory = "stale";
        auto in_memory = OutputFile::in_memory(memory, encoding);
        auto on_disk = OutputFile::create("disk.txt", encoding);
        ASSERT_TRUE(in_memory && on_disk);
        write_sample(*in_memory);
        write_sample(*on_disk);
        EXPECT_FALSE(in_memory->error());
        EXPECT_TRUE(in_memory->close());
        EXPECT_TRUE(on_disk->close());
        EXPECT_EQ(memory, test::read_file("disk.txt"));
    }
    // A file that is never closed by its maker hands its bytes over when it goes.
    std::string memory;
    OutputFile::in_memory(memory)->write("kept\n");
    EXPECT_EQ(memory, "kept\n");
}

TEST(CapturedOutputFiles, WritesTheFilesInOrderAsTheyWereMade) {
    test::TempDir dir(true);
    CapturedOutputFiles captured;
    auto work = captured.create_private("QUORIX.TMP");
    auto report = captured.create("A.ERR", TextEncoding::Utf8);
    work->write("work\n");
    report->write("\x82\xa0\n");
    ASSERT_TRUE(work->close() && report->close());
    ASSERT_EQ(captured.files().size(), 2u);
    EXPECT_TRUE(captured.files()[0].is_private);
    EXPECT_EQ(captured.files()[1].bytes, "\xe3\x81\x82\n");
    // Nothing reaches the disk until the files are written.
    EXPECT_FALSE(std::filesystem::exists("QUORIX.TMP"));

    // The work file is made as a private file is made (see OutputFile).
    ASSERT_TRUE(captured.write_to_disk(disk_output_files()));
    EXPECT_EQ(test::read_file("QUORIX.TMP"), "work\n");
    struct stat st;
    ASSERT_EQ(::stat("QUORIX.TMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Converted once, when it was made.
    EXPECT_EQ(test::read_file("A.ERR"), "\xe3\x81\x82\n");
}

TEST(CapturedOutputFiles, StopsAtTheFirstFileTheDiskRefuses) {
    test::TempDir dir(true);
    CapturedOutputFiles captured;
    captured.create_private("QUORIX.TMP")->write("work\n");
    captured.create("missing\\A.ERR", TextEncoding::ShiftJis)->write("report\n");
    captured.create("B.ERR", TextEncoding::ShiftJis)->write("never\n");
    EXPECT_FALSE(captured.write_to_disk(disk_output_files()));
    EXPECT_EQ(test::read_file("QUORIX.TMP"), "work\n");
    EXPECT_FALSE(std::filesystem::exists("B.ERR"));
}

TEST(CapturedOutputFiles, LeavesTheWorkFileUnwrittenUntilAskedButWithItsRoom) {
    test::TempDir dir(true);
    CapturedOutputFiles captured;
    captured.create_private("QUORIX.TMP")->write("work\n");
    captured.create("A.ERR", TextEncoding::ShiftJis)->write("report\n");
    ASSERT_TRUE(captured.write_to_disk(disk_output_files(), CapturedOutputFiles::PrivateBytes::Later));
    EXPECT_EQ(test::read_file("A.ERR"), "report\n");
    // Made private, as large as its bytes, the bytes themselves not written.
    struct stat st;
    ASSERT_EQ(::stat("QUORIX.TMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::file_size("QUORIX.TMP"), 5u);
    EXPECT_EQ(test::read_file("QUORIX.TMP"), std::string(5, '\0'));

    ASSERT_TRUE(captured.write_private_to_disk(disk_output_files()));
    EXPECT_EQ(test::read_file("QUORIX.TMP"), "work\n");
    EXPECT_EQ(test::read_file("A.ERR"), "report\n");
}

// A work file taken back without its bytes: with Unmade it is not made,
// one with its bytes is still made with its room, and the reports written.
TEST(CapturedOutputFiles, MakesNoWorkFileTakenBackWithoutItsBytes) {
    test::TempDir dir(true);
    CapturedOutputFiles captured;
    CapturedOutputFiles::File taken;
    taken.path = "QUORIX.TMP";
    taken.is_private = true;
    taken.left_out = 5;
    captured.add_made(taken);
    captured.create_private("OTHER.TMP")->write("work\n");
    captured.create("A.ERR", TextEncoding::ShiftJis)->write("report\n");
    ASSERT_TRUE(captured.write_to_disk(disk_output_files(), CapturedOutputFiles::PrivateBytes::Unmade));
    EXPECT_FALSE(std::filesystem::exists("QUORIX.TMP"));
    EXPECT_EQ(std::filesystem::file_size("OTHER.TMP"), 5u);
    EXPECT_EQ(test::read_file("A.ERR"), "report\n");
    // Later still makes it, with its room.
    ASSERT_TRUE(captured.write_to_disk(disk_output_files(), CapturedOutputFiles::PrivateBytes::Later));
    EXPECT_EQ(std::filesystem::file_size("QUORIX.TMP"), 5u);
}
