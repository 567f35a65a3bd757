// A drive C: over a fresh host directory, the viewer's memory presentation space, and a recorder
// of the platform calls the loader makes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bitmap/loader.h"
#include "common/lantorix.h"
#include "platform/dos/testing.h"
#include "platform/gpi/window_ps.h"
#include "platform/trace.h"
#include "tests/support/host_tree.h"
#include "tests/support/memory_ps.h"

namespace lx::test {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lx::dos::reset_for_tests("C=" + tree_.root(), tree_.root());
        memory_.emplace();
        hpsMemory = memory_->hps;
        ASSERT_NE(hpsMemory, 0u);
    }
    void TearDown() override
    {
        memory_.reset();
        for (HBITMAP kept : kept_) GpiDeleteBitmap(kept);
        hpsMemory = 0;
        lx::dos::reset_for_tests("", "/");
    }

    // Writes the file as C:\<name> and names it in szFileName.
    void WriteFile(const std::string& name, const std::vector<BYTE>& bytes)
    {
        std::ofstream(HostPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        lx::dos::reset_for_tests("C=" + tree_.root(), tree_.root());
        Name(name);
    }
    void Name(const std::string& name)
    {
        std::snprintf(szFileName, sizeof szFileName, "C:\\%s", name.c_str());
    }
    std::string HostPath(const std::string& name) const { return tree_.path(name); }

    // A bitmap the test keeps and deletes at the end.
    void Keep(HBITMAP hbm) { kept_.push_back(hbm); }

    // Everything opened or allocated was released, the block before the file; a bitmap was made
    // only if it is the result, and is then selected in hpsMemory.
    void ExpectReleased(const TraceRecorder& recorder, HBITMAP result)
    {
        uintptr_t file_opened = 0, block_allocated = 0, bitmap_made = 0;
        bool file_open = false, block_held = false, bitmap_alive = false;
        for (const TraceEntry& e : recorder.entries()) {
            std::string call = e.call;
            if (call == "DosOpen" && e.result == 0) file_open = true, file_opened++;
            if (call == "DosClose") {
                EXPECT_FALSE(block_held) << "file closed before the block was freed";
                file_open = false;
            }
            if (call == "DosAllocHuge" && e.result == 0) block_held = true, block_allocated++;
            if (call == "DosFreeSeg" && e.result == 0) block_held = false;
            if (call == "GpiCreateBitmap" && e.result != 0) bitmap_alive = true, bitmap_made = e.result;
            if (call == "GpiDeleteBitmap" && e.result != 0 && e.args[0] == bitmap_made) bitmap_alive = false;
        }
        EXPECT_FALSE(file_open);
        EXPECT_FALSE(block_held);
        EXPECT_LE(file_opened, 1u);
        EXPECT_LE(block_allocated, 1u);
        if (result == 0) {
            EXPECT_FALSE(bitmap_alive);
        } else {
            EXPECT_EQ(bitmap_made, result);
            EXPECT_EQ(GpiSetBitmap(hpsMemory, result), result);  // it is the one selected
        }
    }

    // The loaded bitmap's pels, top row first.
    static std::vector<uint32_t> Pels(HBITMAP hbm)
    {
        lx::gpi::PackedPels s;
        if (GpiSetBitmap(hpsMemory, hbm) == HBM_ERROR || !lx::gpi::ps_bitmap(hpsMemory, &s)) return {};
        std::vector<uint32_t> pels;
        for (int32_t y = s.cy - 1; y >= 0; --y)
            for (int32_t x = 0; x < s.cx; ++x) pels.push_back(s.pel(x, y));
        return pels;
    }

private:
    lx::test::HostTree tree_;
    std::optional<MemoryPs> memory_;
    std::vector<HBITMAP> kept_;
};

}  // namespace lx::test
