/*
 * Reads and writes the text form of program-group commands, such as [Name(arg,"arg two")].
 * ParseProgManCommands cleans and checks the raw data, then a Parser walks it once from left to
 * right, with m_pos as the only moving state. One error anywhere rejects the whole text, so a
 * caller never gets the first half of a bad sequence. QuotedArgument writes what Argument reads
 * back, and CommandLineWords splits a parsed command line into words.
 */
#include "setup/core/prog_man_commands.h"

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    std::optional<std::vector<ProgManCommand>> Commands() {
        std::vector<ProgManCommand> commands;
        SkipBlanks();
        // Each command takes at least its brackets and a name, so the loop always moves forward.
        // Blank or empty text gives no commands and is refused below.
        while (m_pos < m_text.size()) {
            std::optional<ProgManCommand> command = Command();
            if (!command)
                return std::nullopt;
            commands.push_back(std::move(*command));
            SkipBlanks();
        }
        if (commands.empty())
            return std::nullopt;
        return commands;
    }

private:
    std::optional<ProgManCommand> Command() {
        if (!Take('['))
            return std::nullopt;
        ProgManCommand command;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            command.name += m_text[m_pos++];
        if (command.name.empty())
            return std::nullopt;
        SkipBlanks();
        if (Take('(')) {
            SkipBlanks();
            // "()" gives no arguments, the same as no parentheses at all, while "(,)" gives two
            // empty ones.
            if (!Take(')')) {
                for (;;) {
                    std::optional<CommandArgument> argument = Argument();
                    if (!argument)
                        return std::nullopt;
                    command.arguments.push_back(std::move(*argument));
                    if (Take(')'))
                        break;
                    if (!Take(','))
                        return std::nullopt;
                }
            }
            SkipBlanks();
        }
        if (!Take(']'))
            return std::nullopt;
        return command;
    }

    std::optional<CommandArgument> Argument() {
        SkipBlanks();
        CommandArgument argument;
        if (Take('"')) {
            argument.quoted = true;
            for (;;) {
                if (m_pos >= m_text.size())
                    return std::nullopt;
                const char c = m_text[m_pos++];
                if (c == '"') {
                    // A doubled quote stands for one quote in the value, so "a""b" reads as a"b; a
                    // single one ends the argument.
                    if (!Take('"'))
                        break;
                }
                argument.value += c;
            }
            // Commands next accepts only a comma or a closing parenthesis, so text right after the
            // closing quote is refused.
            SkipBlanks();
            return argument;
        }
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == ',' || c == ')')
                break;
            if (c == '"' || c == '(' || c == '[' || c == ']')
                return std::nullopt;
            argument.value += c;
            ++m_pos;
        }
        // Blanks inside a bare value stay and those at its end go: "a b ," gives "a b".
        while (!argument.value.empty() && argument.value.back() == ' ')
            argument.value.pop_back();
        return argument;
    }

    static bool IsNameChar(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }

    bool Take(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void SkipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }

    // A reference, so the text must outlive the parser; ParseProgManCommands keeps its own copy
    // for that time.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<std::vector<ProgManCommand>> ParseProgManCommands(const std::string& data) {
    std::string text = data;
    // Removes one terminating zero only; any other zero fails the check below.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    // Unsigned, so that bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    }
    return Parser(text).Commands();
}

std::vector<std::string> CommandLineWords(const CommandArgument& commandLine) {
    // The quotes already marked the text as one word, so its blanks do not split it.
    if (commandLine.quoted)
        return {commandLine.value};
    std::vector<std::string> words;
    std::string word;
    for (char c : commandLine.value) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            // Brings the moved-from string back to a known empty state.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string QuotedArgument(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string ProgManCommandLine(const std::string& programPath) {
    // These characters would split or end a bare argument. /opt/zeba2 stays as it is, while
    // /opt/my apps/zeba2 is quoted and so stays one word in CommandLineWords.
    if (programPath.find_first_of(" \t\",()[]") == std::string::npos)
        return programPath;
    return QuotedArgument(programPath);
}
