#include "driver/parallel_run.hpp"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include "common/limits.hpp"
#include "platform/folder_identity.hpp"
#include "platform/paths.hpp"
#include "platform/processors.hpp"
#include "index/source_capture.hpp"
#include "results/results_codec.hpp"

namespace quorix::driver {

namespace {

// The sources whose analysis may wait for the merge thread.
constexpr std::size_t MERGE_WINDOW = 4;
// The merged results that may wait to be freed.
constexpr std::size_t RELEASE_WINDOW = 8;

// A lookup a worker leaves to the source's turn.
struct LookupRefused {};

// The host form of the folder part of core_path, ending with '/', or empty.
std::string host_folder_of(std::string_view core_path) {
    std::string host = platform::host_path(core_path);
    const size_t slash = host.rfind('/');
    return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

}  // namespace

unsigned run_jobs(const ExtendedOptions& settings) {
    const unsigned jobs = settings.jobs != 0 ? settings.jobs : platform::available_processors();
    return std::min(jobs, MAX_JOBS);
}

ParallelRun::ParallelRun(RunState& run) : run_(run), turn_thread_(std::this_thread::get_id()) {}

ParallelRun::~ParallelRun() {
    if (pipeline_ == nullptr) return;
    pipeline_.reset();
    run_.input_folders.set_guard(nullptr);
}

void ParallelRun::start() {
    started_ = true;
    const RunContext& ctx = run_.ctx;
    // The settings are those of every source from the first one on.
    if (run_.captured_index.active()) {
        run_.stored_results.open(ctx.extended.db_path, index::results_settings(ctx));
        run_.written_files.set_previous(run_.stored_results.take_previous_outputs(),
                                        run_.stored_results.previous_recorded_ns());
    }
    const unsigned jobs = std::max(run_jobs(ctx.extended), 1u);
    if (jobs == 1 && !run_.stored_results.active()) return;
    // A new database is written beside the sources' turns.
    if (run_.captured_index.active()) run_.index_stream.open(ctx.extended.db_path);
    run_.input_folders.set_guard(this);
    try {
        pipeline_ = std::make_unique<OrderedPipeline<Item, Prepared>>(
            jobs, 2 * static_cast<std::size_t>(jobs), [this](const Item& item) { return prepare(item); },
            [this](Item& item, const std::function<Prepared&()>& prepared) { commit(item, prepared); });
    } catch (const std::system_error&) {
        // No thread to be had: the sources are processed one after the other.
        run_.input_folders.set_guard(nullptr);
        return;
    }
    try {
        releases_ = std::make_unique<MergeThread>(RELEASE_WINDOW);
    } catch (const std::system_error&) {
        // No thread for it: the merge frees the results itself.
    }
    try {
        merges_ = std::make_unique<MergeThread>(MERGE_WINDOW);
    } catch (const std::system_error&) {
        // No thread for the merges: each turn merges its source itself.
    }
}

void ParallelRun::merge(MergeThread::Job job) {
    if (merges_ == nullptr) return job();
    merges_->add(std::move(job));
}

void ParallelRun::release(std::shared_ptr<results::SourceResults> results) {
    if (releases_ == nullptr) return;
    // Freed on the release thread, as the job goes.
    releases_->add([held = std::move(results)] {});
}

void ParallelRun::drain_merges() {
    if (merges_ != nullptr) merges_->drain();
}

void ParallelRun::add(const FoundSource& source) {
    if (!started_) start();
    std::string output_base = make_output_base(run_.ctx.options.output_path, source.shown);
    if (pipeline_ == nullptr) {
        process_found_source(run_, source, output_base, {});
        return;
    }
    note_report_folder(output_base);
    pipeline_->add(Item{source, std::move(output_base)});
}

void ParallelRun::drain() {
    if (pipeline_ != nullptr) pipeline_->drain();
    drain_merges();
}

ParallelRun::Prepared ParallelRun::prepare(const Item& item) {
    const RunContext& ctx = run_.ctx;
    const std::string work_path = ctx.options.work_directory + WORK_FILE_NAME;
    const FoundSource& found = item.source;
    const SourceToPrepare source{found.folder,     found.name,       found.shown, found.settings, work_path,
                                 item.output_base, run_.keeps_conditionals()};
    Prepared p;
    SharedInputs inputs = run_.shared_inputs();
    if (run_.stored_results.active()) {
        p.record.key = index::source_key(found.shown, platform::host_path(platform::listed_file_path(found.folder, found.name)),
                                         index::settings_text(found.settings));
        // The #define directives only the index reads are left undecoded
        // when it does not read them.
        const results::Definitions definitions = run_.stored_results.taken_back_definitions_needed()
                                                     ? results::Definitions::Now
                                                     : results::Definitions::Later;
        if (std::optional<results::SourceResults> stored =
                run_.stored_results.reuse(p.record, run_.input_folders, definitions)) {
            if (take_back_listings(source, *stored)) {
                p.results = std::move(*stored);
                read_headers_ahead(p.results);
                digest_preprocessed(p.results);
                return p;
            }
            // A listing no longer as the run before wrote it: the source
            // is done again, and stored anew.
            p.record.reused = false;
        }
        inputs.lookups = &p.record.lookups;
    }
    p.results = prepare_source(ctx, inputs, source);
    digest_preprocessed(p.results);
    if (run_.stored_results.active()) {
        // The hashes of the files are stored with them.
        prepare_for_record(p.results);
        prepare_to_store(p);
    }
    read_headers_ahead(p.results);
    return p;
}

// The hashes of the source's files, made here beside the other workers
// rather than in its turn, and which of them stand on disk already as
// they are to be written.
void ParallelRun::prepare_for_record(results::SourceResults& r) const {
    for (results::CapturedStep* step : {&r.conditional_listing, &r.preprocessed, &r.include_tree, &r.nesting,
                                        &r.function_xref})
        if (step->made) step->files.prepare_for_record(run_.written_files);
}

// Results taken back hold their listings as the hashes of their files.
// Those the run before left on disk as they are to be (or that hold those
// bytes, when it left no record of them) are left there.  The
// conditional listing, which reads the source alone, and the include tree,
// made from the include list, are made again when they do not stand;
// false, the source to be done again, when another listing does not.
bool ParallelRun::take_back_listings(const SourceToPrepare& source, results::SourceResults& r) const {
    prepare_for_record(r);
    for (results::CapturedStep* step : {&r.preprocessed, &r.nesting, &r.function_xref}) {
        step->files.prepare_taken_back(run_.written_files);
        for (const platform::CapturedOutputFiles::File& file : step->files.files())
            if (!file.is_private && !file.on_disk) return false;
    }
    const RunContext& ctx = run_.ctx;
    if (ctx.options.output(OUT_CONDITIONALS) && !(r.conditional_listing.made && r.conditional_listing.files.stands_on_disk())) {
        list_conditionals_again(ctx, source, r);
        if (r.conditional_listing.made) r.conditional_listing.files.prepare_for_record(run_.written_files);
    }
    if (!(r.include_tree.made && r.include_tree.files.stands_on_disk())) {
        list_includes_again(ctx, source, r);
        if (r.include_tree.made) r.include_tree.files.prepare_for_record(run_.written_files);
    }
    return true;
}

// --db: what the project index keeps of the preprocessing, made ready here
// for the source's turn.
void ParallelRun::digest_preprocessed(results::SourceResults& r) {
    if (!run_.captured_index.active()) return;
    try {
        r.made_for_run.preprocessed_digest =
            index::digest_preprocessed(r.includes, r.macro_definitions, &run_.captured_index.found_paths());
    } catch (...) {
        // No memory: the turn makes it.
        r.made_for_run.preprocessed_digest.reset();
    }
}

// --modern: the run's entries of the source's headers are found, and
// their prototypes read, here rather than by the merge, one source after
// the other.  A header the run writes is left to the merge, which reads it
// after the turns before it.
void ParallelRun::read_headers_ahead(results::SourceResults& r) {
    if (!run_.ctx.extended.modern || !r.functions_found) return;
    try {
        r.made_for_run.header_entries = run_.header_prototypes.entries(results::included_headers(r));
        run_.header_prototypes.read_ahead(run_.ctx, results::included_headers(r, is_run_written_name));
    } catch (...) {
        // No memory: the merge reads them.
    }
}

// The results as stored, when every step was made ahead, with the headers
// an include guard let the source pass over among its lookups.
void ParallelRun::prepare_to_store(Prepared& p) {
    if (!index::made_whole(run_.ctx, p.results)) return;
    try {
        note_lookups(p);
        // The definitions of the headers many sources read are kept once.
        results::SharedParts shared{index::part_key, {}};
        p.record.results = results::encode_results(p.results, results::Form::Lean, &shared);
        p.record.parts = std::move(shared.parts);
        p.record.stored_lookups = run_.stored_results.stored_lookups(p.record.lookups);
        p.record.lookups = {};
    } catch (...) {
        // A lookup left to the turn, no memory: not stored, redone next time.
        p.record.results.clear();
    }
}

// The lookups of the paths the source found, each once, after those its
// preprocessing made, all noted for the run's record: the run's memory
// answers a path the same every time, so with the digest's numbers of the
// paths each path is looked up, and its answer noted, once in the run.
void ParallelRun::note_lookups(Prepared& p) {
    // Those the preprocessing made, in its search of each name, are there
    // already; each found path's is added.
    std::vector<std::string>& lookups = p.record.lookups;
    const std::optional<index::PreprocessedDigest>& digest = p.results.made_for_run.preprocessed_digest;
    if (!digest || digest->found_numbers.size() != digest->found_records.size()) {
        std::unordered_set<std::string_view> passed;
        for (const preprocessor::IncludeRecord& r : p.results.includes) {
            if (r.found_path.empty() || !passed.insert(r.found_path).second) continue;
            lookups.push_back(r.found_path);
            lookups.push_back(run_.input_folders.resolve(r.found_path).value_or(std::string()));
        }
        return;
    }
    index::FoundPaths& paths = run_.captured_index.found_paths();
    for (std::size_t n = 1; n < digest->found_records.size(); ++n) {
        const std::string& path = p.results.includes[digest->found_records[n]].found_path;
        std::optional<std::string> host = paths.answer(digest->found_numbers[n]);
        if (!host) {
            host = run_.input_folders.resolve(path).value_or(std::string());
            paths.keep_answer(digest->found_numbers[n], *host);
        }
        lookups.push_back(path);
        lookups.push_back(std::move(*host));
    }
}

// The source's turn; with --db its record is kept once the turn ended well.
void ParallelRun::commit(Item& item, const std::function<Prepared&()>& prepared) {
    const int failed = run_.failed_sources;
    process_found_source(run_, item.source, item.output_base, [&prepared] { return &prepared().results; });
    const std::size_t captured = run_.captured_index.sources().size();
    const bool kept = run_.stored_results.active() && run_.failed_sources == failed && captured > 0;
    run_.index_stream.add_turn(run_.captured_index, kept ? &prepared().record : nullptr, kept ? captured - 1 : 0);
    if (kept) run_.stored_results.keep(std::move(prepared().record), captured - 1);
}

void ParallelRun::note_report_folder(const std::string& output_base) {
    const std::string host_folder = host_folder_of(output_base);
    if (!seen_report_folders_.insert(host_folder).second) return;
    std::string identity = platform::folder_identity(host_folder);
    std::lock_guard lock(folders_mutex_);
    report_folders_.insert(std::move(identity));
}

bool ParallelRun::is_report_folder_within(const std::string& identity, bool below) {
    std::lock_guard lock(folders_mutex_);
    // A folder that cannot be named may be any of them.
    if (identity.empty()) return !report_folders_.empty();
    if (!below) return report_folders_.contains(identity);
    return std::any_of(report_folders_.begin(), report_folders_.end(),
                       [&identity](const std::string& folder) { return platform::folder_within(folder, identity); });
}

void ParallelRun::before_walk(std::string_view core_folder, bool below) {
    if (pipeline_ == nullptr || pipeline_->waiting() == 0) return;
    // A listing held already reads the same in every turn: the run of old
    // read it at the same point of the walk or before, and no worker reads
    // a report folder.
    if (!below && run_.input_folders.has_listing(core_folder)) return;
    if (is_report_folder_within(platform::folder_identity(platform::host_path(core_folder)), below)) drain();
}

void ParallelRun::before_lookup(std::string_view core_path) {
    if (std::this_thread::get_id() == turn_thread_) return;
    if (is_run_written_name(core_path)) throw LookupRefused{};
}

bool ParallelRun::keeps_listing(const std::string& host_folder) {
    if (std::this_thread::get_id() == turn_thread_) return true;
    return !is_report_folder_within(platform::folder_identity(host_folder), false);
}

}  // namespace quorix::driver
