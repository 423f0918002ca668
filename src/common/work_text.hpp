// The one byte with a meaning of its own in the text of a work file.  A
// comment that starts in column 1 leaves a line that begins with '#' and
// the comment's first text line; where code follows the comment on that
// source line, this mark stands between the comment text and the code, in
// place of the blank that replaces the comment, so that every scan of the
// work file takes only the text before it as comment and reads the rest of
// the line as code.  A line whose comment has nothing after it carries no
// mark.
//
// Source text can never bring this byte into the work file: the reader
// drops every 0xFF it reads from an input file, and a Shift-JIS character
// never uses it as its first or second byte.
#pragma once

namespace quorix {

inline constexpr unsigned char COMMENT_END_MARK = 0xFF;

}  // namespace quorix
