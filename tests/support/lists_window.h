// A window holding the three controls that the lists fill, as the Open-file dialog has them, with
// the file-system services started on a temporary tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os2.h"

namespace lx::test {

class ListsWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of a list, top to bottom.
    std::vector<std::string> items(USHORT id) const;
    std::string text(USHORT id) const;

    HWND frame = 0;
    HWND client = 0;  // the parent of IDC_CURDIR, IDC_DIRLIST and IDC_FILELIST
};

}  // namespace lx::test
