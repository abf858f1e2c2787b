// Runs a child program of the process tests to its end: its exit status (as waitpid gives it)
// and everything it printed on standard output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace process_test {

struct Child {
  pid_t pid = -1;
  int out = -1;  // the read end of its standard output
};

// Starts the program with its standard output on a pipe; in a process group of its own (the
// group's number is its pid) when asked, so that a signal can reach it and its children alike.
inline Child StartChild(const char* program, std::vector<std::string> args, bool ownGroup = false) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    if (ownGroup) setpgid(0, 0);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  if (ownGroup) setpgid(child, child);  // settled before the caller signals the group
  close(out[1]);
  return {child, out[0]};
}

// Reads what the child prints until it ends, and waits for it.
inline std::pair<int, std::string> FinishChild(Child child) {
  if (child.pid < 0) return {-1, ""};
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(child.out);
  int status = 0;
  waitpid(child.pid, &status, 0);
  return {status, text};
}

inline std::pair<int, std::string> RunChild(const char* program, std::vector<std::string> args) {
  return FinishChild(StartChild(program, std::move(args)));
}

}  // namespace process_test
