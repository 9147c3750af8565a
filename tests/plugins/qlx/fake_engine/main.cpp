// The fake engine: does what its script says, one command a line, then ends with status 0 unless a
// command ended it before. The script is the file named by FAKE_ENGINE_SCRIPT, else the program's
// own path followed by ".script" (so a copy installed as "vx_cons" reads "vx_cons.script"); without
// a script the program ends at once with status 0.
//
//   print TEXT       TEXT and a line end on standard output
//   error TEXT       TEXT and a line end on standard error
//   write FILE TEXT  FILE made anew with TEXT, "\n" in TEXT standing for a line end
//   args FILE        FILE made anew with the working folder, then each argument, one a line
//   copy FROM TO     TO made anew with the bytes of FROM (to keep an input the plug-in removes later)
//   sleep MS         waits MS milliseconds
//   ignore-term      from now on, a request to terminate is ignored
//   exit N           ends with status N
//   crash            ends abnormally
//
// FILE, FROM and TO may be $N, the N-th argument (from 1).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

std::string scriptPath(const char* program)
{
    if (const char* path = std::getenv("FAKE_ENGINE_SCRIPT"))
        return path;
    return std::string(program) + ".script";
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string fileName(const std::string& word, const std::vector<std::string>& arguments)
{
    if (word.size() > 1 && word[0] == '$') {
        const std::size_t n = std::stoul(word.substr(1));
        return n >= 1 && n <= arguments.size() ? arguments[n - 1] : std::string();
    }
    return word;
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::ifstream script(scriptPath(argv[0]));
    std::string line;
    while (std::getline(script, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (command == "print") {
            std::fprintf(stdout, "%s\n", rest.c_str());
            std::fflush(stdout);
        } else if (command == "error") {
            std::fprintf(stderr, "%s\n", rest.c_str());
            std::fflush(stderr);
        } else if (command == "write" || command == "args") {
            std::istringstream parts(rest);
            std::string target;
            parts >> target;
            std::string text;
            if (command == "write") {
                std::getline(parts >> std::ws, text);
                text = unescape(text);
            } else {
                text = currentFolder() + "\n";
                for (const std::string& argument : arguments)
                    text += argument + "\n";
            }
            if (!writeFile(fileName(target, arguments), text))
                return 90;
        } else if (command == "copy") {
            std::istringstream parts(rest);
            std::string from;
            std::string to;
            parts >> from >> to;
            std::ifstream in(fileName(from, arguments), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in || !writeFile(fileName(to, arguments), bytes.str()))
                return 90;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(rest)));
        } else if (command == "ignore-term") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (command == "exit") {
            return std::stoi(rest);
        } else if (command == "crash") {
            std::abort();
        }
    }
    return 0;
}
