// fatal_error: hands the message to main through an exception.
#include "common/fatal.hpp"

#include "common/messages.hpp"

namespace quorix {

void fatal_error(const std::string& text) { throw FatalError(text); }

void fatal_error(int message_entry) { throw FatalError(MessageTable.at(message_entry)); }

}  // namespace quorix
