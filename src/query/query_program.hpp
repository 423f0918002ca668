// quorix-query's command line: the question form
//   quorix-query [--db=FILE] [--json] KIND NAME
// that prints one answer a line, "path:line: function: source line" (the
// grep form editors' quickfix lists read), or a JSON array with --json;
// and the line-oriented form editors start it with,
//   quorix-query -dl -f FILE [-P PATH]
// Exit status: 0 with answers, 1 with none, 2 on an error.
#pragma once

#include <iostream>
#include <string>
#include <vector>

namespace quorix::query {

std::string query_usage_text();

int run_query_program(const std::vector<std::string>& args, std::istream& in = std::cin,
                      std::ostream& out = std::cout, std::ostream& errors = std::cerr);

}  // namespace quorix::query
