// Any text as zeba.rda; the profile read is written and read again to the same text.
#include "rda/core/rda_profile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    RdaProfile profile = DefaultRdaProfile();
    ReadRdaProfile(in, profile);
    const std::string text = RdaProfileText(profile);
    std::istringstream again(text);
    RdaProfile reread = DefaultRdaProfile();
    ReadRdaProfile(again, reread);
    if (RdaProfileText(reread) != text) {
        std::abort(); // a profile the program writes does not read back as itself
    }
    return 0;
}
