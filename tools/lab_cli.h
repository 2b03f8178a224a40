#pragma once
// quintor-lab's command line: every subcommand's options and help, parsed with CLI11. The
// subcommands read what was given through Arguments; the checks of the values (ranges, which
// options go together) are theirs.
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quintor::lab {

// The words after the subcommand: options with a value, flags and positional arguments.
struct Arguments {
    std::map<std::string, std::string> options;
    std::set<std::string> flags;  // options without a value
    std::vector<std::string> positional;

    // Throws UsageError "usage: `usage`" unless exactly `n` positional arguments were given.
    void expectPositional(std::size_t n, const char* usage) const;
    const std::string* option(const std::string& name) const;
    // Throws UsageError "missing option NAME" when it was not given.
    const std::string& required(const std::string& name) const;
    bool flag(const std::string& name) const { return flags.count(name) > 0; }
};

struct CommandLine {
    std::string subcommand;
    Arguments arguments;
};

// Parses the command line. Throws UsageError on an unknown subcommand or option, an option
// without its value or given twice. Asked for help (--help, -h or "help" before a subcommand
// or after it), writes the help to `help` and returns nothing.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::ostream& help);

}  // namespace quintor::lab
