#pragma once

#include <optional>
#include <string>
#include <vector>

// The command strings of the program-group service: "[Name(arg,arg,...)]", one or more, as the
// execute data with its terminating zero. An argument is either quoted ("..." with "" for a
// '"' of its own) or bare (no quotes, commas, brackets; blanks around it dropped).

struct CommandArgument {
    std::string value;
    bool quoted = false;
};

struct ProgManCommand {
    std::string name;
    std::vector<CommandArgument> arguments;
};

// The commands in the data, or nothing when any part of it does not parse: a command is either
// understood whole or not carried out at all. Control characters are refused.
std::optional<std::vector<ProgManCommand>> ParseProgManCommands(const std::string& data);

// The words of an item's command line: a quoted argument is one program path; a bare one is
// split at blanks, the first word the program and the others its arguments.
std::vector<std::string> CommandLineWords(const CommandArgument& commandLine);

// A quoted command argument: the text in '"', with each '"' of its own doubled.
std::string QuotedArgument(const std::string& text);

// The command line that starts the program at this path: bare when it holds nothing the command
// strings use (blanks, quotes, commas, brackets), else quoted.
std::string ProgManCommandLine(const std::string& programPath);
