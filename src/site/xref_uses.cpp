/*
 * Gathers a name's places and their JSON on the first request and returns the same entry to later
 * callers; call_once makes threads asking for that name wait until it is filled.
 */
#include "site/xref_uses.hpp"

#include <nlohmann/json.hpp>

#include "site/site_model.hpp"

namespace quorix::site {

XrefUsesCache::XrefUsesCache(const analysis::XrefTree& xref)
    : xref_(xref), entries_(std::make_unique<Entry[]>(xref.size())) {}

const XrefUses& XrefUsesCache::of(const SiteModel& model, std::uint32_t number) const {
    // number must be below the size of the cross-reference, as entries_ has one slot per name.
    Entry& e = entries_[number];
    std::call_once(e.gathered, [&] {
        // places is raised before the test and so counts every place, also those not shown.
        // sources grows together with shown, which pairs their indexes below.
        xref_.for_each_place(number, [&](const std::string& file, std::span<const int> lines) {
            // A place outside the run's sources counts among the first
            // ones but has no page to show.
            if (e.uses.places++ >= XREF_FILES_SHOWN || model.source_of(&file) < 0) return;
            XrefPlace& p = e.uses.shown.emplace_back();
            p.file = &file;
            p.lines.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), XREF_LINES_SHOWN)));
            p.line_count = lines.size();
            e.uses.sources.push_back(model.source_of(&file));
        });
        nlohmann::json shown = nlohmann::json::array();
        for (size_t k = 0; k < e.uses.shown.size(); ++k) {
            const XrefPlace& p = e.uses.shown[k];
            shown.push_back({e.uses.sources[k], p.lines, p.line_count});
        }
        e.uses.json = nlohmann::json::array({e.uses.places, std::move(shown)}).dump();
    });
    return e.uses;
}

}  // namespace quorix::site
