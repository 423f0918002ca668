// Helpers shared by the unit tests: a console that keeps what is written,
// temporary folders, whole-file reading and writing, showing where two
// byte strings differ, and catching the text of a fatal error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace quorix::test {

class CaptureConsole : public platform::ConsoleSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// A fresh folder under the system's temporary directory, removed with
// everything in it at the end of the test.  With enter set, the current
// directory is changed to it for the test's lifetime.
class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool entered_;
};

std::string read_file(const std::filesystem::path& path);
// The lines of text, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);
void write_file(const std::filesystem::path& path, std::string_view bytes);

// Where two byte strings first differ, with 40 bytes of each around that
// place and control and non-ASCII bytes shown as escapes.
std::string describe_difference(const std::string& expected, const std::string& actual);

// Runs body; returns the text of the FatalError it threw, or "<no fatal
// error>" when it returned normally.
std::string fatal_text_of(const std::function<void()>& body);

}  // namespace quorix::test
