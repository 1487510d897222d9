#include "setup/core/distribution_files.h"
#include "setup/core/version_install.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Expands the compressed file as setup will and compares it with its source: the compressor
// is trusted no further than that.
int Check(const std::string& compressed, const std::string& source, const std::string& work) {
    const std::size_t slash = compressed.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : compressed.substr(0, slash);
    const std::string name = compressed.substr(slash == std::string::npos ? 0 : slash + 1);
    const InstallResult result = VerInstallFile(InstallRequest{
        .srcFileName = name, .destFileName = "expanded", .srcDir = folder, .destDir = work});
    const std::string expanded = JoinPath(work, "expanded");
    const bool same = result.bits == 0 && ReadFile(expanded) == ReadFile(source);
    unlink(expanded.c_str());
    if (!same)
        std::fprintf(stderr, "%s does not expand to %s (result %lu)\n", compressed.c_str(),
                     source.c_str(), result.bits);
    return same ? 0 : 1;
}

} // namespace

// With no arguments: one line per file of the distribution, in installation order,
// "name compressed-name". With --check COMPRESSED SOURCE WORKDIR: whether the one expands to
// the other. With --checksum-list: the name of the disk's checksum list.
int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--check") == 0)
        return Check(argv[2], argv[3], argv[4]);
    if (argc == 2 && std::strcmp(argv[1], "--checksum-list") == 0) {
        std::printf("%s\n", kChecksumListFile);
        return 0;
    }
    for (const DistributionFile& file : DistributionFiles())
        std::printf("%s %s\n", file.name, CompressedName(file.name).c_str());
    return 0;
}
