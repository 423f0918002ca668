// The include tree listing (.ICT): the #include directives met while one
// source and its headers were preprocessed, drawn as an indented tree with
// box-drawing characters, one row per directive with its line number.
#pragma once

#include <cstddef>
#include <string>

#include "common/run_context.hpp"
#include "platform/output_file.hpp"
#include "platform/output_files.hpp"
#include "preprocessor/include_record.hpp"

namespace quorix::listings {

// Writes output_base + ".ICT" from the list, then empties the list.
void write_include_tree(const RunContext& ctx, const std::string& work_path,
                        const std::string& output_base, const std::string& source_name,
                        preprocessor::IncludeList& include_list);
// The same listing made through files, the list left as it is.
void write_include_tree(const RunContext& ctx, platform::OutputFiles& files, const std::string& output_base,
                        const std::string& source_name, const preprocessor::IncludeList& include_list);

// Writes the row of include_list[first] and its subtree, then those of each
// following sibling; prefix is what stands before the row's connector.
void write_include_subtree(platform::OutputFile& out, const preprocessor::IncludeList& include_list,
                           std::size_t first, const std::string& prefix, const std::string& source_name);

// Releases every record; the list is empty afterwards.
void free_include_list(preprocessor::IncludeList& include_list);

}  // namespace quorix::listings
