// Vim as the client of the line protocol: Debian's vim (built with
// +cscope) driven with vim -es runs :cs add and :cs find with quorix-query
// as its cscopeprg, and its quickfix list must hold the rows below, in
// Vim's own form (the function shown as <<name>>).  Skipped where no vim
// with +cscope is installed.
#include <cstdlib>

#include "index/index_fixture.hpp"

namespace quorix::test {
namespace {

bool vim_has_cscope() {
    return std::system("vim --version 2>/dev/null | grep -q '+cscope'") == 0;
}

struct Find {
    const char* kind;
    const char* name;
    const char* rows;
};

const Find FINDS[] = {
    {"c", "helper",
     "src/helper.c:7: <<helper>>     return n > 0 ? helper(n - 1) : 0;\n"
     "src/main.c:6: <<main>>     helper(counter);\n"},
    {"d", "main",
     "src/main.c:6: <<helper>>     helper(counter);\n"
     "src/main.c:7: <<twice>>     return twice(counter);\n"},
    {"g", "twice", "src/helper.c:9: <<twice>> int twice(int x)\n"},
    {"s", "counter",
     "src/helper.c:3: <<global>> extern int counter;\n"
     "src/helper.c:6: <<helper>>     counter++;\n"
     "src/main.c:2: <<global>> int counter;\n"
     "src/main.c:5: <<main>>     counter = LIMIT;\n"
     "src/main.c:6: <<main>>     helper(counter);\n"
     "src/main.c:7: <<main>>     return twice(counter);\n"},
    {"f", "util.h", "inc/util.h:1: <<global>> #ifndef UTIL_H\n"},
    {"i", "util.h",
     "src/helper.c:1: <<global>> #include \"../inc/util.h\"\n"
     "src/main.c:1: <<global>> #include \"../inc/util.h\"\n"},
};

class VimClient : public IndexedTree {};

TEST_F(VimClient, CscopeFindFillsTheQuickfixList) {
    if (!vim_has_cscope()) GTEST_SKIP() << "no vim with +cscope";
    std::string script =
        "set nocompatible\n"
        "set cscopeprg=" QUORIX_QUERY_BINARY "\n"
        "set cscopequickfix=s-,g-,d-,c-,t-,e-,f-,i-,a-\n"
        "set nocscopeverbose\n"
        "cs add QUORIX.DB\n";
    for (const Find& f : FINDS) {
        script += "call setqflist([])\n";
        script += std::string("silent! cs find ") + f.kind + " " + f.name + "\n";
        script += std::string("call writefile(map(getqflist(), {_, v -> bufname(v.bufnr) . ':' . v.lnum . ': ' . "
                              "v.text}), 'found_") + f.kind + ".txt')\n";
    }
    script += "qa!\n";
    write_file(dir() / "drive.vim", script);
    const std::string command =
        "cd '" + dir().string() + "' && timeout 60 vim -es -N -u NONE -i NONE -S drive.vim < /dev/null > vim.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << read_file(dir() / "vim.log");
    for (const Find& f : FINDS) {
        const std::filesystem::path found = dir() / (std::string("found_") + f.kind + ".txt");
        ASSERT_TRUE(std::filesystem::exists(found)) << f.kind;
        EXPECT_EQ(read_file(found), f.rows) << ":cs find " << f.kind << " " << f.name;
    }
}

// Vim started in another folder adds the database with the folder the run
// was made in as its prefix, which reaches quorix-query as -P: the rows
// name the files below it, with their lines.
TEST_F(VimClient, DatabaseAddedWithAPrefix) {
    if (!vim_has_cscope()) GTEST_SKIP() << "no vim with +cscope";
    std::filesystem::create_directory(dir() / "below");
    write_file(dir() / "below" / "drive.vim",
               "set nocompatible\n"
               "set cscopeprg=" QUORIX_QUERY_BINARY "\n"
               "set cscopequickfix=g-\n"
               "set nocscopeverbose\n"
               "cs add ../QUORIX.DB ..\n"
               "silent! cs find g twice\n"
               "call writefile(map(getqflist(), {_, v -> bufname(v.bufnr) . ':' . v.lnum . ': ' . v.text}), "
               "'found.txt')\n"
               "qa!\n");
    const std::string command = "cd '" + (dir() / "below").string() +
                                "' && timeout 60 vim -es -N -u NONE -i NONE -S drive.vim < /dev/null > vim.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir() / "below" / "vim.log");
    EXPECT_EQ(read_file(dir() / "below" / "found.txt"), "../src/helper.c:9: <<twice>> int twice(int x)\n");
}

}  // namespace
}  // namespace quorix::test
