#include "driver/prepared_source.hpp"

#include "listings/nesting_listing.hpp"
#include "preprocessor/preprocessor.hpp"

namespace quorix::driver {

PreparedSource prepare_source(const RunContext& ctx, const SharedInputs& inputs, const std::string& source_folder,
                              const std::string& source_name, const project::SourceSettings& settings,
                              const std::string& work_path, const std::string& output_base) {
    PreparedSource prepared;
    try {
        preprocessor::Preprocessor preprocessor(ctx);
        read_through_run(preprocessor, inputs);
        preprocessor.set_output_files(prepared.files);
        preprocessor.preprocess_file(source_folder, source_name, work_path, output_base, settings);
        prepared.includes = preprocessor.take_include_list();
        prepared.macro_facts = preprocessor.take_macro_facts();
        prepared.complete = true;
    } catch (...) {
        // A fatal error, a refused lookup, no memory: the source's turn
        // preprocesses it again and meets the same end, if any, for real.
        prepared.complete = false;
        return prepared;
    }
    if (!ctx.options.output(OUT_NESTING)) return prepared;
    try {
        for (const platform::CapturedOutputFiles::File& file : prepared.files.files()) {
            if (!file.is_private) continue;
            std::unique_ptr<platform::InputFile> work = platform::InputFile::from_bytes(file.bytes);
            listings::write_nesting_listing(ctx, *work, prepared.nesting, output_base);
            prepared.nesting_complete = true;
        }
    } catch (...) {
        prepared.nesting_complete = false;
    }
    return prepared;
}

}  // namespace quorix::driver
