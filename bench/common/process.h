// Processes the benchmarks start and end: the real program, its peers, the bus and its clients.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lx::bench {

// Starts args[0] (looked up in PATH) with this process's environment changed by `env` ("NAME=value";
// "NAME=" unsets NAME), its standard output appended to `out`, its errors dropped; -1 when it
// cannot start.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                   const char* out = "/dev/null")
{
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        bool replaced = false;
        for (const std::string& o : env)
            replaced = replaced || v.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        if (!replaced) vars.push_back(v);
    }
    for (const std::string& o : env) {
        if (o.back() != '=') vars.push_back(o);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends a process started by Spawn and waits for it. The termination signal is sent again after a
// while, and then the process is killed: a program that has missed the signal must not stop the
// benchmark.
inline void Stop(pid_t pid)
{
    if (pid <= 0) return;
    for (int signal : {SIGTERM, SIGTERM, SIGKILL}) {
        kill(pid, signal);
        for (int i = 0; i < 200; ++i) {
            int status;
            if (waitpid(pid, &status, WNOHANG) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::fprintf(stderr, "bench: process %d did not end on signal %d\n", int(pid), signal);
    }
    int status;
    waitpid(pid, &status, 0);
}

}  // namespace lx::bench
