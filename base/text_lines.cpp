#include "base/text_lines.h"

bool ReadLimitedLine(std::istream& in, std::string& line, std::size_t maxChars) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good())
        return false;
    std::size_t length = 0;
    bool lastWasCr = false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any)
                in.setstate(std::ios::failbit);
            break;
        }
        any = true;
        if (c == '\n')
            break;
        // One character beyond the limit is kept so that a CR ending the line can be told
        // from a CR within it.
        if (length <= maxChars)
            line += static_cast<char>(c);
        ++length;
        lastWasCr = c == '\r';
    }
    if (lastWasCr && length <= maxChars + 1)
        line.pop_back();
    if (line.size() > maxChars)
        line.resize(maxChars);
    return any;
}
