// Message sequences compared as Wine's tests compare them: what the recorder holds (recorder.h),
// in order, against a table of rows of window, message, mp1 and mp2. A parameter left out of a row
// (or given as `any`) matches every value; an optional row matches when its message is there and
// is skipped when it is not. On a mismatch both sequences are printed side by side, the first row
// that differs marked.
//
//     EXPECT_TRUE(sequence_matches(received_by(client, {WM_CREATE, WM_SIZE, WM_PAINT}), {
//         {client, WM_CREATE},
//         {client, WM_SIZE, any, MPFROM2SHORT(640, 380)},
//         {client, WM_PAINT, any, any, kOptional},
//     }));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/os2.h"
#include "tests/support/recorder.h"

namespace lx::test {

// The window of a row that any window matches (no window procedure is called with 0).
inline constexpr HWND kAnyWindow = 0;

// A parameter of a row: a value, or any value.
struct Param {
    constexpr Param() = default;
    Param(MPARAM v) : any(false), value(reinterpret_cast<uintptr_t>(v)) {}
    bool any = true;
    uintptr_t value = 0;
};
inline const Param any;

enum RowMark : bool { kRequired = false, kOptional = true };

struct Row {
    HWND hwnd;
    USHORT msg;
    Param mp1{};
    Param mp2{};
    RowMark mark = kRequired;
};

// Whether `got` is `want`: every required row in order, optional rows where they come, nothing
// else; the message says where they part.
testing::AssertionResult sequence_matches(const std::vector<Received>& got, const std::vector<Row>& want);

}  // namespace lx::test
