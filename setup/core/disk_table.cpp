#include "setup/core/distribution_files.h"

#include <cstdio>

// One line per file of the distribution, in installation order: "name compressed-name".
int main() {
    for (const DistributionFile& file : DistributionFiles())
        std::printf("%s %s\n", file.name, CompressedName(file.name).c_str());
    return 0;
}
