// The stress runner: each seed's sequence runs in a process of its own, several at a
// time. A seed fails on a crash, a hang, a sanitizer report, an assertion or fatal error
// nobody asked for, or a disagreement with the model; a seed that makes a deliberate
// misuse fails unless it ends with exactly the announced assertion or fatal message.
// A failing seed is shown with the end of its call trace, and can be replayed whole.
//
//   vexa_stress [--seeds FIRST-LAST] [--calls N] [--jobs N] [--timeout SECONDS]
//   vexa_stress --seed N --trace       print the seed's call trace while running it
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "generator.h"

namespace {

struct Settings {
  long first = 1, last = 100;
  long calls = 2000;
  int jobs = 4;
  int timeout = 60;  // seconds per seed, the sanitizer build included
  bool trace = false;
};

// One seed in five ends with a misuse; consecutive misuse seeds take the misuses in turn.
int misuse_of(long seed) {
  return seed % 5 == 4 ? static_cast<int>((seed / 5) % stress::misuse_kinds()) : -1;
}

// Runs the seed's sequence in this process.
long run_seed(long seed, const Settings& s, FILE* report, FILE* trace_out) {
  Random rnd(static_cast<uint64_t>(seed));
  stress::Options options;
  options.calls = s.calls;
  options.misuse = misuse_of(seed);
  options.report = report;
  Trace trace(trace_out);
  return stress::run_sequence(rnd, options, trace);
}

struct Child {
  long seed = 0;
  pid_t pid = -1;
  int out = -1, err = -1;  // the child's standard output and error
  std::string out_text, err_text;
  std::chrono::steady_clock::time_point start;
};

constexpr size_t kKeepErr = 64 * 1024;  // the debug print can say a lot: keep the end
constexpr long kDetailedFailures = 10;  // failures shown with their output and trace

// Starts the seed in a child whose output comes back through two pipes.
Child spawn(long seed, const Settings& s, bool trace) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  std::fflush(nullptr);
  Child c;
  c.seed = seed;
  c.start = std::chrono::steady_clock::now();
  c.pid = fork();
  if (c.pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (c.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    alarm(static_cast<unsigned>(s.timeout));  // a hang ends by SIGALRM
    const rlimit no_core = {0, 0};            // every misuse seed aborts on purpose
    setrlimit(RLIMIT_CORE, &no_core);
    const long calls = run_seed(seed, s, trace ? nullptr : stdout, trace ? stdout : nullptr);
    std::printf("calls\t%ld\n", calls);
    std::exit(0);  // through exit: the leak checker runs
  }
  close(out[1]);
  close(err[1]);
  c.out = out[0];
  c.err = err[0];
  return c;
}

// Reads what is there; false at the end of both pipes.
bool drain(Child& c, int wait_ms) {
  pollfd fds[2];
  int n = 0;
  if (c.out >= 0) fds[n++] = {c.out, POLLIN, 0};
  if (c.err >= 0) fds[n++] = {c.err, POLLIN, 0};
  if (n == 0) return false;
  if (poll(fds, static_cast<nfds_t>(n), wait_ms) <= 0) return true;
  for (int i = 0; i < n; i++) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[8192];
    const ssize_t got = read(fds[i].fd, buf, sizeof buf);
    const bool is_out = fds[i].fd == c.out;
    if (got <= 0) {
      close(fds[i].fd);
      (is_out ? c.out : c.err) = -1;
      continue;
    }
    std::string& text = is_out ? c.out_text : c.err_text;
    text.append(buf, static_cast<size_t>(got));
    if (!is_out && text.size() > 2 * kKeepErr) text.erase(0, text.size() - kKeepErr);
  }
  return c.out >= 0 || c.err >= 0;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[i + 1] == 'n' ? '\n' : s[i + 1];
      i++;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "<file>:<line>: Assertion `<condition>' failed." as the last line of the output.
bool is_assertion(const std::string& err, const std::string& file, const std::string& condition) {
  std::vector<std::string> lines = lines_of(err);
  // Under user-mode qemu the emulator reports the signal after the program's last line.
  while (!lines.empty() && lines.back().rfind("qemu: uncaught target signal", 0) == 0) lines.pop_back();
  if (lines.empty()) return false;
  const std::string& last = lines.back();
  const std::string tail = ": Assertion `" + condition + "' failed.";
  if (last.compare(0, file.size() + 1, file + ":") != 0 || !ends_with(last, tail)) return false;
  const std::string number = last.substr(file.size() + 1, last.size() - file.size() - 1 - tail.size());
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

// Empty when the seed passed, else what went wrong.
std::string verdict(const Child& c, int status, long* calls) {
  std::string expect_assert_file, expect_assert, expect_fatal;
  bool expect_fatal_set = false;
  for (const std::string& line : lines_of(c.out_text)) {
    const size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab), value = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (key == "calls") *calls = std::atol(value.c_str());
    if (key == "expect-assert") {
      const size_t t2 = value.find('\t');
      expect_assert_file = value.substr(0, t2);
      expect_assert = value.substr(t2 + 1);
    }
    if (key == "expect-fatal") {
      expect_fatal = unescape(value);
      expect_fatal_set = true;
    }
  }
  const std::string& err = c.err_text;
  if (err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos)
    return "sanitizer report";
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hang (no end within the time limit)";
  const bool misuse = misuse_of(c.seed) >= 0;
  if (!misuse) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && *calls > 0) return "";
    if (WIFSIGNALED(status))
      return "ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  if (!expect_assert.empty()) {
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT))
      return "misuse: expected the assertion `" + expect_assert + "' to abort the program";
    if (!is_assertion(err, expect_assert_file, expect_assert))
      return "misuse: expected the last line " + expect_assert_file + ":N: Assertion `" + expect_assert +
             "' failed.";
    return "";
  }
  if (expect_fatal_set) {
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 1))
      return "misuse: expected exit status 1 after the fatal error";
    if (!ends_with(err, "Vexa: fatal error: " + expect_fatal + "\n"))
      return "misuse: expected the output to end with the fatal error \"" + expect_fatal + "\"";
    return "";
  }
  return "misuse seed ended before announcing its misuse";
}

// The last lines of `text`, indented.
void print_tail(const char* title, const std::string& text, size_t count) {
  const std::vector<std::string> lines = lines_of(text);
  if (lines.empty()) return;
  std::printf("  %s:\n", title);
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); i++)
    std::printf("    %s\n", lines[i].c_str());
}

Child finish(Child c, int* status) {
  while (drain(c, 1000)) {
  }
  waitpid(c.pid, status, 0);
  return c;
}

// A sanitizer's report from its first line (what and where) with the first frames of
// the stack; anything else by its last lines.
void print_errors(const std::string& err) {
  size_t at = err.find("ERROR: ");
  if (at == std::string::npos) at = err.find("runtime error:");
  if (at == std::string::npos) {
    print_tail("standard error, last lines", err, 25);
    return;
  }
  at = err.rfind('\n', at);
  const std::vector<std::string> lines = lines_of(err.substr(at == std::string::npos ? 0 : at + 1));
  std::printf("  sanitizer report:\n");
  for (size_t i = 0; i < lines.size() && i < 24; i++) std::printf("    %s\n", lines[i].c_str());
}

void report_failure(const Child& c, const std::string& why, const Settings& s, const char* self) {
  const int misuse = misuse_of(c.seed);
  std::printf("seed %ld (%s): FAILED: %s\n", c.seed,
              misuse >= 0 ? ("misuse " + std::to_string(misuse)).c_str() : "valid", why.c_str());
  print_errors(c.err_text);
  // The same seed again, printing its call trace.
  int status = 0;
  const Child replay = finish(spawn(c.seed, s, true), &status);
  print_tail("call trace, last lines", replay.out_text, 40);
  std::printf("  replay: %s --seed %ld --calls %ld --trace\n", self, c.seed, s.calls);
  std::fflush(stdout);
}

bool parse(int argc, char** argv, Settings* s) {
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--trace") {
      s->trace = true;
    } else if (value == nullptr) {
      return false;
    } else if (arg == "--seeds") {
      if (std::sscanf(value, "%ld-%ld", &s->first, &s->last) != 2) return false;
      i++;
    } else if (arg == "--seed") {
      s->first = s->last = std::atol(value);
      i++;
    } else if (arg == "--calls") {
      s->calls = std::atol(value);
      i++;
    } else if (arg == "--jobs") {
      s->jobs = std::max(1, std::atoi(value));
      i++;
    } else if (arg == "--timeout") {
      s->timeout = std::max(1, std::atoi(value));
      i++;
    } else {
      return false;
    }
  }
  return s->first <= s->last && s->calls > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!parse(argc, argv, &s)) {
    std::fprintf(
        stderr,
        "usage: %s [--seeds FIRST-LAST] [--seed N] [--calls N] [--jobs N] [--timeout SECONDS] [--trace]\n",
        argv[0]);
    return 2;
  }
  if (s.trace) {  // in this process, printing every call before it is made
    for (long seed = s.first; seed <= s.last; seed++) {
      std::printf("/* seed %ld%s */\n", seed, misuse_of(seed) >= 0 ? ", ends with a misuse" : "");
      const long calls = run_seed(seed, s, nullptr, stdout);
      std::printf("/* %ld calls */\n", calls);
    }
    return 0;
  }

  const auto start = std::chrono::steady_clock::now();
  std::deque<long> pending;
  for (long seed = s.first; seed <= s.last; seed++) pending.push_back(seed);
  std::vector<Child> running;
  long passed = 0, failed = 0, misuses = 0, calls = 0;
  while (!pending.empty() || !running.empty()) {
    while (!pending.empty() && static_cast<int>(running.size()) < s.jobs) {
      running.push_back(spawn(pending.front(), s, false));
      pending.pop_front();
    }
    for (size_t i = 0; i < running.size();) {
      Child& c = running[i];
      const bool open = drain(c, static_cast<int>(20 / running.size()) + 1);
      const auto age = std::chrono::steady_clock::now() - c.start;
      if (open && age < std::chrono::seconds(s.timeout + 10)) {
        i++;
        continue;
      }
      if (open) kill(c.pid, SIGKILL);  // did not even answer its alarm
      int status = 0;
      Child done = finish(std::move(c), &status);
      running.erase(running.begin() + static_cast<long>(i));
      long seed_calls = 0;
      const std::string why = verdict(done, status, &seed_calls);
      if (why.empty()) {
        passed++;
        calls += seed_calls;
        if (misuse_of(done.seed) >= 0) misuses++;
      } else if (++failed <= kDetailedFailures) {
        report_failure(done, why, s, argv[0]);
      } else {
        std::printf("seed %ld: FAILED: %s\n", done.seed, why.c_str());
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "stress: seeds %ld-%ld: %ld passed (%ld of them ending in their misuse as announced), %ld failed; "
      "%ld calls in the sequences that ran to their end; %.1f s\n",
      s.first, s.last, passed, misuses, failed, calls, seconds);
  return failed == 0 ? 0 : 1;
}
