// Fuzz target: the decoder of stored results.  A source's results as a
// run stores them in the project index are made once from a value with
// every part set, whole, lean, and lean with its definitions kept apart;
// each input then damages their bytes under the compression (its first two
// bytes say where they are cut short, each further three bytes change one
// byte: two for the place, one to mix in) and the damaged bytes are
// decoded, framed and compressed as stored (the lists kept apart whole
// beside them).  The input is also decoded as a stored blob itself, and as
// a stored list of lookups.  Either may be refused or taken, never read
// past its end.  A value decoded with its definitions left for later has
// them read afterwards, and the input is decoded as a stored list of
// lookups' numbers too.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "results/results_codec.hpp"

namespace {

using namespace quorix;

results::SourceResults sample() {
    results::SourceResults s;
    s.shown = "src/a.c";
    platform::CapturedOutputFiles files;
    files.add_made({"out/a.NST", false, "nesting\r\n", {}, {}, {}});
    files.add_made({"QUORIX.$$$", true, "int main(void) { return helper(1); }\n", {}, {}, {}});
    s.nesting = {true, files};
    s.conditionals = {{3, 1, {5}, 7}};
    s.includes = {{1, 1, "UTIL.H", "inc/util.h"}};
    s.macro_definitions.add("LIMIT", 2, 2, 1);
    s.macro_facts.define("F", 4, true, "x", true);
    s.work_file_made = s.functions_found = s.xref_found = true;
    using Kind = analysis::FileFunctions::Kind;
    s.functions.names = {"main", "helper"};
    s.functions.comments = {"/* c */"};
    s.functions.events = {{Kind::Comment, false, false, false, 1, 0, 0, 0, 0, 0},
                          {Kind::Definition, false, false, false, 2, 2, 3, 0, 0, 0},
                          {Kind::Name, false, false, true, 2, 0, 0, 1, 1, 1}};
    s.functions.declared = {{"LIMIT", analysis::DeclaredName::Kind::Macro, 2, false}};
    s.metrics = {metrics::FunctionMetrics{"main", "src/a.c", false, false, 2, 2, 3, 2, 1, 0, 1, 1, 0, 1, 0, {{"helper"}}}};
    s.xref.add("main", 2);
    s.xref.add("helper", 2);
    s.trailing_comment = "/* c */";
    s.site_lines = {true, {{4, 5}}, {0, 1}, "out/a.ERR"};
    return s;
}

// The plain bytes of a stored blob: its mark, two numbers, the compressed body.
std::string plain_of(const std::string& blob) {
    std::size_t at = 4;
    auto number = [&] {
        std::uint64_t v = 0;
        for (int shift = 0; at < blob.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(blob[at++]);
            v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        return v;
    };
    number();
    std::string plain(number(), '\0');
    uLongf size = plain.size();
    uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(blob.data() + at),
               blob.size() - at);
    return plain;
}

std::string framed(const std::string& plain) {
    std::string out = "QRSR";
    out.push_back(static_cast<char>(results::RESULTS_FORMAT_VERSION));
    for (std::uint64_t v = plain.size();; v >>= 7) {
        out.push_back(static_cast<char>((v & 0x7F) | (v >= 0x80 ? 0x80 : 0)));
        if (v < 0x80) break;
    }
    uLongf size = compressBound(plain.size());
    std::string body(size, '\0');
    compress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
    return out + body.substr(0, size);
}

results::SharedParts& shared_parts() {
    static results::SharedParts shared{[](std::string_view bytes) { return "k" + std::string(bytes); }, {}};
    return shared;
}

std::string apart_blob() { return results::encode_results(sample(), results::Form::Lean, &shared_parts()); }

const std::string* part_of(const std::string& key) {
    static const results::SharedParts& shared = shared_parts();
    auto it = shared.parts.find(key);
    return it == shared.parts.end() ? nullptr : &it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The whole form, the lean one (a work file's bytes left out) and the
    // lean one with its definitions kept apart, by the first byte.
    static const std::string whole = plain_of(results::encode_results(sample()));
    static const std::string lean = plain_of(results::encode_results(sample(), results::Form::Lean));
    static const std::string apart = plain_of(apart_blob());
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)results::decode_results(input, part_of);
    (void)results::decode_lookups(input);
    (void)results::decode_numbers(input);
    if (size < 2) return 0;
    const std::string& plain = data[0] % 3 == 2 ? apart : data[0] % 3 == 1 ? lean : whole;
    std::string damaged = plain.substr(0, (data[0] | (data[1] << 8)) % (plain.size() + 1));
    for (std::size_t i = 2; i + 2 < size && !damaged.empty(); i += 3)
        damaged[(data[i] | (data[i + 1] << 8)) % damaged.size()] ^= static_cast<char>(data[i + 2]);
    (void)results::decode_results(framed(damaged), part_of);
    if (std::optional<results::SourceResults> later =
            results::decode_results(framed(damaged), part_of, results::Definitions::Later))
        (void)results::take_back_definitions(*later);
    (void)results::decode_lookups(framed(damaged));
    (void)results::decode_numbers(framed(damaged));
    return 0;
}
