// DosOpen, DosQFileInfo, DosRead, DosClose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/os2.h"
#include "platform/trace.h"
#include "tests/support/host_tree.h"

namespace {

constexpr USHORT kOpenIfExists = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr USHORT kReadDenyNone = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY;

// The action that DosOpen reports is dropped; the tests look at the return value and the handle.
USHORT open_file(const char* name, HFILE* hf, USHORT flags = kOpenIfExists, USHORT mode = kReadDenyNone)
{
    USHORT action = 0;
    return DosOpen(name, hf, &action, 0, 0, flags, mode, 0);
}

// Apart from cat.bmp and the link to it, the entries are named like bitmaps but can't be opened as
// regular files: a directory, a FIFO, a link to a device and a link to nothing.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.add("c/pics/cat.bmp", "0123456789");
        tree.add("c/pics/x.bmp/");
        tree.fifo("c/pics/pipe.bmp");
        tree.link("/dev/null", "c/pics/null.bmp");
        tree.link("nowhere", "c/pics/broken.bmp");
        tree.link("cat.bmp", "c/pics/link.bmp");
        tree.start_in("C=c", "c/pics");
    }
    lx::test::HostTree tree;
};

TEST_F(FilesTest, OpensExistingRegularFilesOnly)
{
    // A listening socket named like a bitmap.
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string sock_path = tree.path("c/pics/sock.bmp");
    // The path must fit with its terminator before strcpy copies it into the fixed array.
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sock_path.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Row {
        const char* name;
        bool ok;
    };
    // Links are followed, so link.bmp opens while null.bmp and broken.bmp don't. A plain blocking
    // open of pipe.bmp for reading would wait for a writer, so a mistake there shows as a test
    // that hangs.
    const Row rows[] = {
        {"cat.bmp", true},
        {"C:\\PICS\\CAT.BMP", true},
        {"\\pics/cat.bmp", true},
        {"link.bmp", true},
        {"..\\pics\\cat.bmp", true},
        {"x.bmp", false},
        {"pipe.bmp", false},
        {"sock.bmp", false},
        {"null.bmp", false},
        {"broken.bmp", false},
        {"none.bmp", false},
        {"none\\cat.bmp", false},
        {"*.bmp", false},
        {"c?t.bmp", false},
        {".", false},
        {"..", false},
        {"", false},
        {"\\", false},
        {"cat.bmp\\", false},
        {"q:\\cat.bmp", false},
        {"..\\..\\cat.bmp", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HFILE hf = 0;
        EXPECT_EQ(open_file(r.name, &hf) == 0, r.ok);
        if (r.ok) {
            EXPECT_EQ(DosClose(hf), 0);
        }
    }
    close(sock);

    HFILE hf = 0;
    EXPECT_NE(open_file("cat.bmp", &hf, OPEN_ACTION_REPLACE_IF_EXISTS), 0);
    EXPECT_NE(open_file("new.bmp", &hf, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW), 0);
    EXPECT_NE(open_file("cat.bmp", &hf, kOpenIfExists, OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE), 0);
    // The refused create must not have left a file behind on the host.
    EXPECT_NE(access(tree.path("c/pics/new.bmp").c_str(), F_OK), 0);
    EXPECT_NE(DosOpen(nullptr, &hf, nullptr, 0, 0, kOpenIfExists, kReadDenyNone, 0), 0);
    EXPECT_NE(DosOpen("cat.bmp", nullptr, nullptr, 0, 0, kOpenIfExists, kReadDenyNone, 0), 0);
}

TEST_F(FilesTest, FileStatusRecord)
{
    HFILE hf = 0;
    ASSERT_EQ(open_file("cat.bmp", &hf), 0);
    unsigned char raw[32];
    std::memset(raw, 0xAA, sizeof raw);
    // The record takes 22 bytes with the length at offset 12. The other 10 bytes of the buffer
    // keep their 0xAA, and a buffer of 21 is refused.
    ASSERT_EQ(DosQFileInfo(hf, FIL_STANDARD, reinterpret_cast<PFILESTATUS>(raw), 22), 0);
    EXPECT_EQ(lx::le32(raw, 12), 10u);  // cbFile
    for (size_t i = 22; i < sizeof raw; ++i) EXPECT_EQ(raw[i], 0xAA);
    FILESTATUS st;
    EXPECT_NE(DosQFileInfo(hf, FIL_STANDARD, &st, 21), 0);
    EXPECT_NE(DosQFileInfo(hf, 2, &st, sizeof st), 0);
    EXPECT_NE(DosQFileInfo(hf, FIL_STANDARD, nullptr, sizeof st), 0);
    EXPECT_EQ(DosClose(hf), 0);
    EXPECT_NE(DosQFileInfo(hf, FIL_STANDARD, &st, sizeof st), 0);
}

TEST_F(FilesTest, NoLengthFor4GiBOrMore)
{
    struct Row {
        off_t size;
        bool ok;
    };
    // The length field has 32 bits, so 0xFFFFFFFF is the largest that fits. Cut to 32 bits,
    // 0x200000005 would pass for a file of 5 bytes; the query must fail instead, though opening
    // still works.
    for (Row r : {Row{0xFFFFFFFFll, true}, Row{0x100000000ll, false}, Row{0x200000005ll, false}}) {
        SCOPED_TRACE(r.size);
        ASSERT_EQ(truncate(tree.path("c/pics/cat.bmp").c_str(), r.size), 0);
        HFILE hf = 0;
        ASSERT_EQ(open_file("cat.bmp", &hf), 0);
        FILESTATUS st{};
        EXPECT_EQ(DosQFileInfo(hf, FIL_STANDARD, &st, sizeof st) == 0, r.ok);
        if (r.ok) {
            EXPECT_EQ(st.cbFile, 0xFFFFFFFFu);
        }
        DosClose(hf);
    }
}

TEST_F(FilesTest, ReadsAreShortOnlyAtTheEnd)
{
    tree.add("c/pics/big.bmp", std::string(80000, 'b'));
    HFILE hf = 0;
    ASSERT_EQ(open_file("big.bmp", &hf), 0);
    std::vector<char> buf(65535);
    // Starting the recorder after the open leaves exactly the three reads in it.
    lx::TraceRecorder recorder;
    USHORT got = 0;
    ASSERT_EQ(DosRead(hf, buf.data(), 32768, &got), 0);
    EXPECT_EQ(got, 32768);
    // Asks for more than is left: 80000 - 32768 = 47232 bytes come back. The next read, at the
    // end, gives 0 bytes and still succeeds.
    ASSERT_EQ(DosRead(hf, buf.data(), 65535, &got), 0);
    EXPECT_EQ(got, 80000 - 32768);
    ASSERT_EQ(DosRead(hf, buf.data(), 100, &got), 0);
    EXPECT_EQ(got, 0);
    ASSERT_EQ(recorder.entries().size(), 3u);
    // The second read. Its last recorded argument is the number of bytes delivered, not the
    // address of the variable that receives it.
    const lx::TraceEntry& e = recorder.entries()[1];
    EXPECT_STREQ(e.call, "DosRead");
    EXPECT_EQ(e.args,
              (std::vector<uintptr_t>{hf, reinterpret_cast<uintptr_t>(buf.data()), 65535, 80000 - 32768}));
    EXPECT_EQ(e.result, 0u);
    EXPECT_EQ(DosClose(hf), 0);
}

TEST_F(FilesTest, FileThatShrinksAfterItsLengthWasQueried)
{
    tree.add("c/pics/shrink.bmp", std::string(70000, 's'));
    HFILE hf = 0;
    ASSERT_EQ(open_file("shrink.bmp", &hf), 0);
    FILESTATUS st;
    ASSERT_EQ(DosQFileInfo(hf, FIL_STANDARD, &st, sizeof st), 0);
    ASSERT_EQ(st.cbFile, 70000u);
    ASSERT_EQ(truncate(tree.path("c/pics/shrink.bmp").c_str(), 40000), 0);
    std::vector<char> buf(32768);
    USHORT got = 0;
    ASSERT_EQ(DosRead(hf, buf.data(), 32768, &got), 0);
    EXPECT_EQ(got, 32768);
    // Only 40000 - 32768 = 7232 bytes remain, although the length queried before promised more.
    // That is a short read and not an error.
    ASSERT_EQ(DosRead(hf, buf.data(), 32768, &got), 0);
    EXPECT_EQ(got, 40000 - 32768);
    DosClose(hf);
}

TEST_F(FilesTest, HandlesAreCheckedAndLimited)
{
    std::vector<char> buf(16);
    USHORT got = 7;
    // 0, 1 and 2 are also the host's standard streams, which a handle used directly as a
    // descriptor would reach. The count starts at 7 to show that a refused read sets it to 0.
    for (HFILE bad : {HFILE{0}, HFILE{1}, HFILE{2}, HFILE{3}, HFILE{0xFFFF}}) {
        EXPECT_NE(DosRead(bad, buf.data(), 16, &got), 0);
        EXPECT_EQ(got, 0);
        EXPECT_NE(DosClose(bad), 0);
    }
    std::vector<HFILE> open;
    HFILE hf = 0;
    while (open.size() < 1000 && open_file("cat.bmp", &hf) == 0) open.push_back(hf);
    // The loop ends at the first refused open, so these bounds ask for a limit somewhere from 101
    // to 999 handles.
    EXPECT_LT(open.size(), 1000u);
    EXPECT_GT(open.size(), 100u);
    for (HFILE h : open) EXPECT_EQ(DosClose(h), 0);
    EXPECT_NE(DosClose(open.front()), 0);
    // Opening again after the limit was reached shows that closing gives handles back.
    ASSERT_EQ(open_file("cat.bmp", &hf), 0);
    EXPECT_NE(DosRead(hf, nullptr, 1, &got), 0);
    EXPECT_NE(DosRead(hf, buf.data(), 1, nullptr), 0);
    DosClose(hf);
}

}  // namespace
