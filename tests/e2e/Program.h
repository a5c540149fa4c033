#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace davururi {

// The program the end-to-end tests start: the native binary, or the command in
// DAVURURI_COMMAND, its words separated by blanks, so that the same tests check another build
// of the same program (`DAVURURI_COMMAND="node build-web/node/davururi.js"` for the redirected
// tests of the browser edition's Node build, `DAVURURI_COMMAND=/usr/bin/davururi` for the
// installed package's).
inline std::vector<std::string> programCommand() {
    const char* command = std::getenv("DAVURURI_COMMAND");
    if (command == nullptr || *command == '\0') return {DAVURURI_BINARY};
    std::istringstream text(command);
    std::vector<std::string> words;
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}

// Most tests are about what the program shows, not about when, and run it with its pauses
// taking no time; the few about the pauses themselves, or about keys typed while a screen is
// held, run it as a user would without options.
inline std::vector<std::string> programWithoutPauses() {
    std::vector<std::string> command = programCommand();
    command.push_back("--no-pauses");
    return command;
}
inline std::vector<std::string> programWithPauses() {
    return programCommand();
}

// The program's command as a shell reads it, its words joined by blanks.
inline std::string programLine() {
    std::string line;
    for (const std::string& word : programCommand()) line += (line.empty() ? "" : " ") + word;
    return line;
}

}  // namespace davururi
