/*
 * Runs a program through posix_spawn with an edited environment and its output sent to a file,
 * then polls for its end against a steady clock. The constructor starts the child, Wait collects
 * its exit code once and remembers it, and the destructor ends whatever Wait has not collected.
 * RunToEnd puts these steps together and reads the file afterwards; the remaining helpers build
 * its arguments, split text and poll for a file.
 */
#include "app/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

// A changed name is left out of the copy first and then added back only if it has a value, so it
// never appears twice: {"A": "1", "B": nullopt} drops both inherited entries and appends just
// "A=1".
std::vector<std::string> Environment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (changes.count(name) == 0) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            result.push_back(name + "=" + *value);
        }
    }
    return result;
}

// The pointers lead into the strings themselves, so `texts` must outlive them and stay unmodified
// until the spawn. The closing null is how argv and envp mark their end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const Setup& setup) {
    std::vector<std::string> args = setup.args;
    std::vector<std::string> environment = Environment(setup.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = setup.output.empty() ? "/dev/null" : setup.output.string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of stdout, since it copies that descriptor; sharing one file offset,
    // the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (!setup.workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, setup.workingDir.c_str());
    }
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        // With -1 here, Wait returns nullopt at once, and Signal and the destructor do nothing.
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // Once `code` is set the child has been reaped and the system may reuse its pid, so it must
    // not be signalled again.
    if (pid > 0 && !code) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (code || pid <= 0) {
        return code;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // An exit with 3 gives 3; a death by SIGKILL (9) gives 137.
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return code;
        }
        // Checked after the poll, so even a limit of zero looks at the child once.
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ChildProcess::Signal(int number) {
    if (pid > 0 && !code) {
        ::kill(pid, number);
    }
}

Finished RunToEnd(ChildProcess::Setup setup, std::chrono::milliseconds limit) {
    const bool keep = !setup.output.empty();
    if (!keep) {
        char name[] = "/tmp/lapidary-child-XXXXXX";
        const int fd = ::mkstemp(name);
        ::close(fd);
        setup.output = name;
    }
    Finished result;
    {
        // The inner scope destroys the child before the file is read, so one past its limit is
        // already dead and can write nothing more.
        ChildProcess child(setup);
        result.code = child.Wait(limit);
    }
    result.output = ReadText(setup.output);
    if (!keep) {
        std::filesystem::remove(setup.output);
    }
    return result;
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

#ifdef LAPIDARY_BINARY
ChildProcess::Setup Game(const std::vector<std::string>& args) {
    ChildProcess::Setup setup;
    setup.args = {LAPIDARY_BINARY};
    setup.args.insert(setup.args.end(), args.begin(), args.end());
    return setup;
}
#endif

// Only existence is checked: the file may still be empty or half written when this returns true.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testing_support
