// Writes the stand-in art set: artgen --source PROJECT_ROOT --out RESOURCE_DIR [--scenario FILE]
// [--stamp FILE]. The build runs it before the client links; see ArtGen.h.
#include "ArtGen.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

// Reads option and value pairs, runs generate once and reports the counts on standard output. Bad
// arguments end with code 2 before anything is generated, a failed generation with code 1 and its
// reason on standard error.
int main(int argc, char** argv) {
    artgen::Options options;
    std::string stamp;
    // Stops before a last option that has no value. Such a command line has an even argc, program
    // name included, which the check after the loop rejects with the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0)
            options.sourceDir = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0)
            options.outDir = argv[i + 1];
        else if (std::strcmp(argv[i], "--scenario") == 0)
            options.scenarioFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--stamp") == 0)
            stamp = argv[i + 1];
        else {
            std::fprintf(stderr, "artgen: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (options.sourceDir.empty() || options.outDir.empty() || argc % 2 == 0) {
        std::fprintf(stderr,
                     "usage: artgen --source PROJECT_ROOT --out RESOURCE_DIR [--scenario FILE] [--stamp FILE]\n");
        return 2;
    }
    std::string error;
    auto summary = artgen::generate(options, error);
    if (!summary) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    std::string kinds;
    for (const auto& [kind, count] : summary->namesByKind)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
    std::printf("artgen: %zu names (%s); %zu files written, %zu unchanged\n", summary->names(), kinds.c_str(),
                summary->written, summary->kept);
    // Reached only after a successful generation, so a failed run does not touch the stamp.
    if (!stamp.empty())
        std::ofstream(stamp, std::ios::trunc) << "stand-in art set\n";
    return 0;
}
