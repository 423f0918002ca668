// The classic names of the program's fixed texts, all taken from the
// Japanese table (texts_ja.hpp): the message table of 54 entries, the
// banner that opens every report and the text of a run without functions;
// and the dashed rule under each report heading, the same in every
// language.  Code that writes for a run looks its texts up in the run's
// language (RunContext::text); these names are the Japanese bytes.
#pragma once

#include "common/texts.hpp"
#include "common/texts_ja.hpp"

namespace quorix {

// The Japanese table; its first MESSAGE_COUNT entries are the message table.
inline constexpr const TextTable& MessageTable = JAPANESE_TEXTS;

// The entry numbers of the message table are the first TextId values.
using MessageId = TextId;

// First text of every report file.
inline constexpr const char* REPORT_BANNER = JAPANESE_TEXTS[TXT_REPORT_BANNER];

// 79 dashes; each report says whether a line feed follows.
inline constexpr const char* RULE_LINE =
    "-------------------------------------------------------------------------------";

// The closing line of a run in which sources failed (--keep-going): how
// many failed and the name of the first.
inline constexpr const char* FAILED_SOURCES_TEXT = JAPANESE_TEXTS[TXT_FAILED_SOURCES];

// The text the reports use when a run found no function.
inline constexpr const char* NO_FUNCTIONS_TEXT = JAPANESE_TEXTS[TXT_NO_FUNCTIONS];

}  // namespace quorix
