// Entry point of quorix-query: answers questions from the project index.
#include <string>
#include <vector>

#include "query/query_program.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return quorix::query::run_query_program(args);
}
