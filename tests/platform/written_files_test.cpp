// The record of what a run wrote: a file written while a record is
// installed is noted with the size, time and SHA-256 of what reached the
// disk (in either encoding, whatever the stream's buffering); a file only
// added to makes the record not whole; and a captured file that stands on
// disk as the run before wrote it is not written again, while one that
// does not is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_times.hpp"
#include "platform/output_files.hpp"
#include "platform/written_files.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using namespace quorix::platform;
namespace test = quorix::test;

namespace {

// The SHA-256 of "abc", as published with the algorithm.
const char ABC_SHA256[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) text += std::string{digits[c >> 4], digits[c & 15]};
    return text;
}

}  // namespace

TEST(WrittenFiles, HashIsTheStandardOne) { EXPECT_EQ(hex(sha256_of("abc")), ABC_SHA256); }

TEST(WrittenFiles, NotesWhatReachedTheDisk) {
    test::TempDir dir(true);
    WrittenFiles record;
    {
        WrittenFiles::Scope scope(record);
        for (TextEncoding encoding : {TextEncoding::ShiftJis, TextEncoding::Utf8}) {
            auto out = OutputFile::create(encoding == TextEncoding::Utf8 ? "u.txt" : "s.txt", encoding);
            ASSERT_NE(out, nullptr);
            out->write("\x82\xa0 kana\n");
            out->write(std::string(200000, 'z'));
            out->print("%d\n", 42);
            ASSERT_TRUE(out->close());
        }
        // Written twice: the last writing counts.
        auto again = OutputFile::create("s.txt", TextEncoding::ShiftJis);
        again->write("abc");
        ASSERT_TRUE(again->close());
    }
    const std::vector<WrittenFile> files = record.files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(record.whole());
    for (const WrittenFile& f : files) {
        SCOPED_TRACE(f.path);
        const std::string bytes = test::read_file(f.path);
        const std::optional<FileStamp> stamp = file_stamp(f.path);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(f.size, static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(f.mtime_ns, stamp->mtime_ns);
        EXPECT_EQ(f.sha256, sha256_of(bytes));
    }
    EXPECT_EQ(files[0].path, "s.txt");
    EXPECT_EQ(hex(files[0].sha256), ABC_SHA256);
    EXPECT_NE(test::read_file("u.txt").find("\xe3\x81\x82 kana"), std::string::npos);  // converted, then hashed

    // Nothing is noted once the scope ended.
    auto later = OutputFile::create("later.txt", TextEncoding::ShiftJis);
    ASSERT_TRUE(later->close());
    EXPECT_EQ(record.files().size(), 2u);
}

TEST(WrittenFiles, AFileAddedToIsNotFollowed) {
    test::TempDir dir(true);
    test::write_file(dir.path() / "r.ERR", "before\n");
    WrittenFiles record;
    WrittenFiles::Scope scope(record);
    bool is_new = true;
    auto out = OutputFile::append("r.ERR", TextEncoding::ShiftJis, is_new);
    ASSERT_NE(out, nullptr);
    out->write("after\n");
    ASSERT_TRUE(out->close());
    EXPECT_FALSE(record.whole());
}

// Files as the run before wrote them (recorded an hour after their time,
// so their stamps tell) are left as they are; one edited since (same size,
// same time, recorded within two seconds of its time: the hash tells) and
// one with other bytes are written.
TEST(WrittenFiles, LeavesWhatStandsAsTheRunBeforeWroteIt) {
    test::TempDir dir(true);
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const char* name : {"same.NST", "other.NST"}) {
        test::write_file(dir.path() / name, "listing\n");
        fs::last_write_time(dir.path() / name, old_time);
    }
    test::write_file(dir.path() / "edited.NST", "listinG\n");
    const std::int64_t now = clock_now_ns();
    auto recorded = [](const char* name, const std::string& bytes) {
        const std::optional<FileStamp> stamp = file_stamp(name);
        return WrittenFile{name, stamp->size, stamp->mtime_ns, sha256_of(bytes)};
    };
    WrittenFiles record;
    record.set_previous({recorded("same.NST", "listing\n"), recorded("other.NST", "listing\n"),
                         recorded("edited.NST", "listing\n")},
                        now);
    // edited.NST: its stamp is less than two seconds older than the record.
    CapturedOutputFiles captured;
    for (const char* name : {"same.NST", "edited.NST"}) captured.create(name, TextEncoding::ShiftJis)->write("listing\n");
    captured.create("other.NST", TextEncoding::ShiftJis)->write("another\n");
    captured.prepare_for_record(record);
    ASSERT_EQ(captured.files().size(), 3u);
    EXPECT_TRUE(captured.files()[0].on_disk);
    EXPECT_FALSE(captured.files()[1].on_disk);
    EXPECT_FALSE(captured.files()[2].on_disk);

    const auto same_time = fs::last_write_time(dir.path() / "same.NST");
    {
        WrittenFiles::Scope scope(record);
        ASSERT_TRUE(captured.write_to_disk(disk_output_files()));
    }
    EXPECT_EQ(fs::last_write_time(dir.path() / "same.NST"), same_time);
    EXPECT_EQ(test::read_file(dir.path() / "edited.NST"), "listing\n");
    EXPECT_EQ(test::read_file(dir.path() / "other.NST"), "another\n");
    // All three are in this run's record, the one left as it was among them.
    EXPECT_EQ(record.files().size(), 3u);
    EXPECT_TRUE(record.has("same.NST"));
}
