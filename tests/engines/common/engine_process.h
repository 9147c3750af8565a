/*
 * Starts a program in a child process inside a private temporary folder and collects its exit
 * status and what it wrote to its error stream. TempFolder creates a uniquely named folder when
 * built and removes it, with all its contents, when destroyed. runEngine forks, moves the child
 * into that folder, points its error stream at a file there and execs the program, then waits and
 * reads that file back.
 */
#pragma once

// Runs an engine program in a private temporary folder, the way the plug-ins start it: an argument
// list, no shell, the folder as working directory.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace enginetest {

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-engine-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    // Copying is deleted so that only one object removes the folder.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

    void write(const std::string &name, const std::string &content) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << content;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    bool exists(const std::string &name) const { return std::filesystem::exists(m_path / name); }

private:
    std::filesystem::path m_path;
};

struct RunResult {
    int status = -1;     // exit status, -1 when the program did not exit normally
    std::string errors;  // what it wrote on its error stream
};

// Each environment entry is a NAME=value string given to putenv in the child only, so the parent's
// environment is left as it was.
inline RunResult runEngine(const std::string &program, const std::vector<std::string> &args, const TempFolder &folder,
                           const std::vector<std::string> &environment = {})
{
    const std::string errorsFile = folder.file(".stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.path().c_str()) != 0)
            ::_exit(127);
        const int fd = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            ::dup2(fd, 2);
        for (const std::string &entry : environment)
            ::putenv(const_cast<char *>(entry.c_str()));
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    RunResult result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.errors = folder.read(".stderr");
    // The error file is deleted so it does not stay among the files a test inspects afterwards.
    std::filesystem::remove(errorsFile);
    return result;
}

} // namespace enginetest
