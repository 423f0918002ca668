// How the site runs dot.  As installed, dot measures each label with its
// text layout plugin (fonts looked up and shaped: about a third of a
// drawing's time, and most of each start).  Graphviz finds its plugins
// through the configuration file in the folder GVBINDIR names; the runner
// writes one that lists only the core renderers and the dot layout of the
// installed Graphviz (its folder found from what `dot -v` says of itself),
// so that dot measures text by its own estimates from the font's metrics.
// When that cannot be set up, or a run fails with it, dot runs as
// installed.  The folder stands inside the site's folder while the site is
// written and is removed with the runner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.hpp"

namespace quorix::site {

// The configuration file's blocks of the core renderers and the dot
// layout, each library named by its full path in libdir; empty unless
// both are there.
std::string core_plugins_config(std::string_view config, std::string_view libdir);

class DotRunner {
public:
    // Looks for dot and sets up the plugins folder at folder.
    explicit DotRunner(std::string folder);
    ~DotRunner();
    DotRunner(const DotRunner&) = delete;
    DotRunner& operator=(const DotRunner&) = delete;

    // True when dot is found on PATH.
    bool available() const { return available_; }
    // True when dot measures text by its estimates.
    bool estimates_text() const { return !setup_.environment.empty(); }

    // dot's SVG drawings of the graphs of input, with arguments after
    // the output format (attributes every graph has, such as -Grankdir=LR).
    platform::ChildResult draw(const std::string& input, const std::vector<std::string>& arguments,
                               size_t output_guess) const;

private:
    bool set_up();

    std::string folder_;
    bool available_ = false;
    platform::ChildSetup setup_;
};

}  // namespace quorix::site
