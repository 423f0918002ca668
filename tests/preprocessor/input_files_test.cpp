// Which files the preprocessor reads: the main source from the folder it
// was found in, under the name the folder listing holds (one component,
// backslashes and all), and as headers only regular files.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pp_fixture.hpp"

namespace quorix::test {
namespace {

class InputFilesTest : public PreprocessorTest {};

// A device or a pipe named in an #include does not open, as a missing
// header does not, and the search goes on to the next place.
TEST_F(InputFilesTest, OnlyRegularFilesAreHeaders) {
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.h").c_str(), 0600), 0);
    run("#include \"/dev/zero\"\n#include <pipe.h>\n#include \"pipe.h\"\nx\n");
    EXPECT_EQ(messages(),
              "A.C 1: ファイル /dev/zero がオープンできません\n"
              "A.C 2: ファイル pipe.h がオープンできません\n"
              "A.C 3: ファイル pipe.h がオープンできません\n");
    EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\n\n\nx\n");

    ctx.include_paths = {"inc\\"};
    file("inc/pipe.h", "#error regular header\n");
    run("#include \"pipe.h\"\n");
    EXPECT_EQ(messages(), "pipe.h 1: #error: regular header\n");
}

// Each name is listed in sub/; read as a path, each would name another
// file (a trap that reports itself), and so would the folder of its
// quoted includes.
TEST_F(InputFilesTest, MainSourceIsItsListedNameInItsFolder) {
    struct Case {
        std::string name, wrong_source, wrong_header;
    } cases[] = {
        {"\\tmp\\x.c", "sub/tmp/x.c", "sub/tmp/h.h"},
        {"a\\..\\..\\x.c", "x.c", "h.h"},
        {"\x95\x5c.c", "sub/\x95/.c", "sub/\x95/h.h"},  // a Shift-JIS character whose second byte is '\'
    };
    std::filesystem::create_directories(dir.path() / "sub/a");
    file("sub/h.h", "#error beside the source\n");
    for (const Case& c : cases) {
        file("sub/" + c.name, "#include \"h.h\"\nint x;\n");
        file(c.wrong_source, "#error wrong source\n");
        file(c.wrong_header, "#error wrong header\n");
        pp().preprocess_file("sub\\", c.name, "QUORIX.TMP", "A");
        EXPECT_EQ(read_file(dir.path() / "QUORIX.TMP"), "\nint x;\n") << c.name;
        EXPECT_EQ(messages(), "sub\\h.h 1: #error: beside the source\n") << c.name;
    }
    // The source is known by its folder and listed name.
    file("sub/\\tmp\\x.c", "#if __FILE__\n#endif\n");
    pp().preprocess_file("sub\\", "\\tmp\\x.c", "QUORIX.TMP", "A");
    EXPECT_EQ(messages(), "sub\\\\tmp\\x.c 1: #if または #elif 中の \"sub\\\\tmp\\x.c\" の近くに誤りがあります\n");
}

}  // namespace
}  // namespace quorix::test
