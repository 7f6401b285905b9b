#pragma once
// Starts several forked processes held at one start line and releases them
// together, so tests can show what happens when runs race for the same file.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

// Runs `child` in `count` processes released at once; `child` ends its process
// with _exit. Returns each process's exit status, or -1 for one that could not
// be started or did not exit normally.
template <class Child>
std::vector<int> RaceProcesses(int count, Child child) {
  std::vector<int> codes;
  int go[2];
  if (pipe(go) != 0) return std::vector<int>(count, -1);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      char c;
      close(go[1]);
      if (read(go[0], &c, 1) < 0) _exit(3);  // the end of the pipe is the start signal
      child();
      _exit(2);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // every child wakes at once
  for (pid_t pid : children) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      codes.push_back(-1);
    } else {
      codes.push_back(WEXITSTATUS(status));
    }
  }
  return codes;
}

}  // namespace testsupport
