// The conditional-compilation nesting listing (.MCR): the raw source, line
// for line, with the nesting of its #if groups shown by a level column,
// marks on the lines that open, continue and close a group, the line of the
// opening #if beside each #endif, and one tab-wide bar per enclosing group.
#pragma once

#include <string>

#include "common/conditional_groups.hpp"
#include "common/run_context.hpp"
#include "platform/output_files.hpp"

namespace quorix::listings {

// Reads the source at source_path (its folder and listed name, joined by
// platform::listed_file_path); writes output_base + ".MCR".
void write_conditional_listing(const RunContext& ctx, const std::string& source_path,
                               const std::string& output_base);
// The same without the progress text, the listing made through files and
// the #if groups added to groups when it is not null.
void write_conditional_listing(const RunContext& ctx, const std::string& source_path, platform::OutputFiles& files,
                               const std::string& output_base, ConditionalGroups* groups);

// The #if groups of the source at source_path as the listing sees them,
// without writing the listing; none when the source cannot be read.
ConditionalGroups read_conditional_groups(const std::string& source_path);

}  // namespace quorix::listings
