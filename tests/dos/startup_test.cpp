// The start-up answers --help and --version itself, and puts host-path arguments into the drive
// form before main sees them.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/dos/dos_test_util.h"
#include "tests/support/host_tree.h"

// Each test starts a separate program, LX_PRINT_ARGV, and compares the lines it prints with the
// arguments expected in its main. One helper builds the child's environment and argument list,
// spawns it in a chosen directory, reads its output through a pipe and collects its exit status.
// The tests share no state, since the drive map and the directory are set for the child alone.
extern char** environ;

namespace {

// Runs the printing program with `args` and LANTORIX_DRIVES set to `drives` (unset when empty);
// its lines: argv[0], then one per argument. `status` receives its exit status.
std::vector<std::string> run(const std::vector<std::string>& args, const std::string& drives,
                             const std::string& cwd = "/", int* status = nullptr)
{
    std::vector<std::string> env_strings;
    // A LANTORIX_DRIVES inherited from the caller is dropped, so only `drives` decides the
    // mapping.
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("LANTORIX_DRIVES=", 0) != 0) env_strings.emplace_back(*e);
    }
    if (!drives.empty()) env_strings.push_back("LANTORIX_DRIVES=" + drives);
    std::vector<char*> env;
    // Pointers are taken only once env_strings is complete: a later push_back could move the
    // strings and leave them dangling.
    for (std::string& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_strings{LX_PRINT_ARGV};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    // The child changes directory before it executes the program, so a relative LX_PRINT_ARGV
    // would be looked up from `cwd`.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, LX_PRINT_ARGV, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the loop below, or read would never report the end of
    // the output.
    close(pipe_fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    // Checked only now, so that both pipe ends are closed on failure too; there is then no child
    // to wait for, and `status` keeps its old value.
    if (rc != 0) return {};
    int wait_status = 0;
    // Waiting comes after the reading: a child that filled the pipe would otherwise block and
    // never exit.
    waitpid(pid, &wait_status, 0);
    if (status) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last newline is dropped; an empty argument still gives an empty line.
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
        lines.push_back(out.substr(start, nl - start));
    }
    return lines;
}

TEST(StartupTest, HostPathsReachMainInTheDriveForm)
{
    lx::test::HostTree tree;
    tree.add("c/pics/My Holiday Picture.bmp");
    const std::string c = tree.path("c");
    struct Row {
        std::string arg;
        std::string drives;
        std::string expected;  // '#' for a hash character
        std::string cwd = "/";
    };
    // With B=/ and C=c both covering the picture, C: is expected. A path outside the mapped
    // drives, /etc/passwd, stays as it is, and relative names keep their case.
    const Row rows[] = {
        {"/home/u/pics/cat.bmp", "", R"(C:\HOME\U\PICS\CAT.BMP)"},
        {"/", "", R"(C:\)"},
        {"/home/./u/../u/pics/", "", R"(C:\HOME\U\PICS\)"},
        {"pics/cat.bmp", "", R"(pics\cat.bmp)"},
        {"../Up/x.bmp", "", R"(..\Up\x.bmp)"},
        {"C:\\PICS\\CAT.BMP", "", R"(C:\PICS\CAT.BMP)"},
        {"cat.bmp", "", R"(cat.bmp)"},
        {c + "/pics/My Holiday Picture.bmp", "B=/;C=" + c, R"(C:\PICS\MYHO~###.BMP)"},
        {c + "/pics/not there yet.bmp", "C=" + c, R"(C:\PICS\NOT THERE YET.BMP)"},
        {"/etc/passwd", "C=" + c, R"(/etc/passwd)"},
        // a directory ends in a backslash, so that it is entered
        {c + "/pics", "C=" + c, R"(C:\PICS\)"},
        {c + "/pics/", "C=" + c, R"(C:\PICS\)"},
        {"c/pics", "C=" + c, R"(c\pics\)", tree.root()},
        {"./", "C=" + c, R"(.\)", tree.root()},
        {"caf\xc3\xa9/x.bmp", "", "caf\x82\\x.bmp"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arg);
        std::vector<std::string> lines = run({r.arg, "second/arg"}, r.drives, r.cwd);
        // Stops the test here, since the checks below index all three lines.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], LX_PRINT_ARGV);  // the program's own name is left alone
        EXPECT_TRUE(lx::test::like(r.expected, lines[1])) << lines[1];
        EXPECT_EQ(lines[2], "second\\arg");
    }
}

TEST(StartupTest, HelpAndVersionAreTheWholeFirstArgument)
{
    // Starts at -1, so a 0 can only come from a child that really exited with it.
    int status = -1;
    std::vector<std::string> help = run({"--help"}, "", "/", &status);
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help[0], "Usage: lantorix [NAME]");  // answered before main, which prints nothing
    EXPECT_EQ(help.back(), "The manual: man lantorix");
    status = -1;
    EXPECT_EQ(run({"--version", "x"}, "", "/", &status), std::vector<std::string>{"lantorix " LX_VERSION});
    EXPECT_EQ(status, 0);

    // Anything else is a name, as is either word after the first argument.
    for (std::string name : {"--Help", "--help=1", "--versions", "-h", "--", "help", ".\\--help"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run({name, "--help"}, ""), (std::vector<std::string>{LX_PRINT_ARGV, name, "--help"}));
    }
    // A host path to a file of that name is converted like other paths, not answered as the
    // option.
    EXPECT_EQ(run({"./--help"}, ""), (std::vector<std::string>{LX_PRINT_ARGV, ".\\--help"}));
}

}  // namespace
