#include "platform/input_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/output_file.hpp"
#include "platform/paths.hpp"
#include "support/test_support.hpp"

namespace quorix::platform {
namespace {

std::string read_all(InputFile& in) {
    std::string out;
    for (int c = in.get(); c != InputFile::END; c = in.get()) out.push_back(static_cast<char>(c));
    return out;
}

TEST(InputFile, TextModeJoinsCrLfAndStopsAtCtrlZ) {
    struct Case {
        std::string raw, text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\rb\r"},  // a lone carriage return stays
        {"ab\x1a" "cd", "ab"},
        {std::string("x\0y", 3), std::string("x\0y", 3)},  // NUL bytes are left to the readers
        {"\r\r\n", "\r\n"},
        {"\r\na\r\n\r", "\na\n\r"},  // at the start, and a lone one at the end
        {"a\r\x1a\n", "a\r"},  // Ctrl-Z ends the text before the line feed
        {"\x1a\r\n", ""},
    };
    for (const Case& c : cases) {
        auto in = InputFile::from_bytes(c.raw);
        EXPECT_EQ(read_all(*in), c.text);
        // Bytes read where they stand read the same.
        EXPECT_EQ(read_all(*InputFile::viewing(c.raw)), c.text);
    }
    const std::string plain = "int a;\n";
    EXPECT_EQ(InputFile::viewing(plain)->text().data(), plain.data()) << "a text left as it is is not copied";
}

TEST(InputFile, PushBackPositionsAndPieces) {
    auto in = InputFile::from_bytes("abc\ndef");
    EXPECT_EQ(in->get(), 'a');
    EXPECT_EQ(in->get(), 'b');
    in->unget('b');
    in->unget('a');
    EXPECT_EQ(in->tell(), 0u);
    EXPECT_EQ(in->get(), 'a');
    InputFile::Position after_a = in->tell();
    EXPECT_EQ(read_all(*in), "bc\ndef");
    in->seek(after_a);
    std::string piece;
    ASSERT_TRUE(in->read_piece(piece, 2));
    EXPECT_EQ(piece, "bc");
    ASSERT_TRUE(in->read_piece(piece, 79));
    EXPECT_EQ(piece, "\n");
    ASSERT_TRUE(in->read_line(piece));
    EXPECT_EQ(piece, "def");
    EXPECT_FALSE(in->read_line(piece));
    in->unget(InputFile::END);
    EXPECT_EQ(in->get(), InputFile::END);
}

TEST(InputFile, OpensWithoutRegardToCaseAndBackslashes) {
    test::TempDir dir(true);
    test::write_file("Sub/Main.C", "int x;\n");
    for (const char* name : {"Sub/Main.C", "sub/main.c", "SUB\\MAIN.C", "./sUb/mAiN.c"}) {
        auto in = InputFile::open(name);
        ASSERT_TRUE(in) << name;
        EXPECT_EQ(read_all(*in), "int x;\n");
        EXPECT_FALSE(in->error());
    }
    EXPECT_FALSE(InputFile::open("sub/other.c"));
    EXPECT_FALSE(InputFile::open("sub")) << "a directory is not a text file";
    EXPECT_FALSE(InputFile::open(""));
}

// A file is read whole whatever its size: a regular file into the room its
// size asks for, a pipe (which tells no size) in growing pieces.
TEST(InputFile, ReadsLargeFilesAndPipesWhole) {
    test::TempDir dir(true);
    std::string raw, text;
    for (int i = 0; raw.size() < 300000; ++i) {
        raw += "line " + std::to_string(i) + "\r\n";
        text += "line " + std::to_string(i) + "\n";
    }
    test::write_file("big.c", raw);
    auto in = InputFile::open("big.c");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->text(), text);

    ASSERT_EQ(::mkfifo("pipe.c", 0600), 0);
    std::thread writer([&] {
        std::FILE* f = std::fopen("pipe.c", "wb");
        std::fwrite(raw.data(), 1, raw.size(), f);
        std::fclose(f);
    });
    in = InputFile::open("pipe.c");
    writer.join();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->text(), text);
    EXPECT_FALSE(in->error());
}

TEST(InputFile, ReadErrorSetsTheIndicator) {
    auto in = InputFile::from_bytes("ab", true);
    EXPECT_EQ(read_all(*in), "ab");
    EXPECT_TRUE(in->error());
}

// Only a source or a header that is a regular file is read as a header; a
// device or a pipe never opens as one (nor waits to open), and a folder
// opens as neither.
TEST(InputFile, HeadersAreRegularFilesOnly) {
    test::TempDir dir(true);
    test::write_file("h.h", "int h;\n");
    std::filesystem::create_directory("sub");
    ASSERT_EQ(::mkfifo("pipe.h", 0600), 0);
    std::filesystem::create_symlink("h.h", "link.h");
    struct Case {
        const char* path;
        bool as_header;
        int as_source;  // -1: not tried (a pipe would wait for a writer, a device would not end)
    } cases[] = {
        {"h.h", true, 1},          {"H.H", true, 1},       {"link.h", true, 1}, {"sub", false, 0},
        {"/dev/zero", false, -1},  {"pipe.h", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputFile::open(c.path, InputKind::Header) != nullptr, c.as_header) << c.path;
        if (c.as_source >= 0) {
            EXPECT_EQ(InputFile::open(c.path, InputKind::Source) != nullptr, c.as_source == 1) << c.path;
        }
    }
}

TEST(OutputFile, PrivateFileReplacesWhatStandsThereAndFollowsNoLink) {
    test::TempDir dir(true);
    test::write_file("target", "precious\n");
    std::filesystem::create_symlink("target", "QUORIX.TMP");
    auto out = OutputFile::create_private("QUORIX.TMP");
    ASSERT_TRUE(out);
    out->write("work\n");
    ASSERT_TRUE(out->close());
    EXPECT_EQ(test::read_file("target"), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink("QUORIX.TMP"));
    EXPECT_EQ(test::read_file("QUORIX.TMP"), "work\n");
    struct stat st;
    ASSERT_EQ(::stat("QUORIX.TMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A stale file of other permissions is replaced, not reused.
    std::filesystem::permissions("QUORIX.TMP", std::filesystem::perms::all);
    ASSERT_TRUE(OutputFile::create_private("QUORIX.TMP"));
    ASSERT_EQ(::stat("QUORIX.TMP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_FALSE(OutputFile::create_private("missing\\QUORIX.TMP"));
}

TEST(Paths, HostPathTurnsBackslashesIntoSlashes) {
    EXPECT_EQ(host_path("src\\a.c"), "src/a.c");
    EXPECT_EQ(host_path("src/\\a.c"), "src//a.c");
    EXPECT_EQ(host_path("c:\\src\\"), "c:/src/");
}

// A listed name reaches the host byte for byte; its folder, typed by the
// user, follows the path rules.
TEST(Paths, ListedNamesKeepTheirBackslashes) {
    struct Case {
        const char *folder, *name, *host;
    } cases[] = {
        {"", "a.c", "a.c"},
        {"src\\", "a.c", "src/a.c"},
        {"", "\\tmp\\x.c", "\\tmp\\x.c"},
        {"out\\", "a\\..\\..\\..\\x", "out/a\\..\\..\\..\\x"},
        {"in\\sub/", "\x95\x5c.c", "in/sub/\x95\x5c.c"},
    };
    for (const Case& c : cases) {
        std::string path = listed_file_path(c.folder, c.name);
        EXPECT_EQ(host_path(path), c.host) << c.name;
        EXPECT_EQ(host_path(path + ".NST"), std::string(c.host) + ".NST") << c.name;
    }
    // A plain name needs no host form: the path is the plain join.
    EXPECT_EQ(listed_file_path("src\\", "a.c"), "src\\a.c");
}

}  // namespace
}  // namespace quorix::platform
