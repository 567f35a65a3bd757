// The frame built from the program's own menu 1 and pointer 1, as the executable embeds them.
#include <gtest/gtest.h>

#include "common/lantorix.h"
#include "platform/os2.h"
#include "platform/resources.h"
#include "platform/win/menu_template.h"
#include "platform/win/pointer_image.h"
#include "platform/win/testing.h"
#include "tests/support/host_input.h"
#include "tests/support/sequence.h"

namespace lx::win {
namespace {

TEST(ProgramResources, MenuAndIconReadAsTheFrameNeedsThem)
{
    // The embedded menu must keep the shape and the mnemonics checked here; the keyboard test
    // below types 'f' and 'b' and depends on them.
    auto menu = parse_menu_template(find_resource(RT_MENU, ID_RESOURCES));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 1u);
    EXPECT_EQ((*menu)[0].mnemonic(), 'f');
    ASSERT_EQ((*menu)[0].submenu.size(), 3u);
    EXPECT_EQ((*menu)[0].submenu[0].mnemonic(), 'o');
    EXPECT_FALSE((*menu)[0].submenu[1].selectable());
    EXPECT_EQ((*menu)[0].submenu[2].mnemonic(), 'b');
    auto icon = decode_pointer(find_resource(RT_POINTER, ID_RESOURCES));
    ASSERT_TRUE(icon);
    int opaque = 0;
    // Each pixel with a full alpha byte adds 1, so transparent ones don't count.
    for (uint32_t p : icon->argb) opaque += (p >> 24) == 0xff;
    EXPECT_GT(opaque, 100);  // a picture, not an empty mask
}

TEST(ProgramResources, TheProgramsFrameChoosesAboutFromTheKeyboard)
{
    // This test sets up its own session without a fixture, so it must take it down itself in
    // reverse order: the frame, then the queue, then the anchor block.
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    // The class has to be registered before the frame is made, since the client is created from it
    // by name. Its procedure records the messages that are compared at the end.
    WinRegisterClass(hab, "Lantorix", test::recording_proc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_LANTORIX;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "Lantorix", nullptr, 0, 0, ID_RESOURCES,
                                    &client);
    ASSERT_NE(frame, 0u);
    testing::run_until_idle(hab);
    test::received().clear();
    for (auto [sym, text] : {std::pair{SDLK_f, "f"}, std::pair{SDLK_b, "b"}}) {
        test::host_key_down(sym, sym == SDLK_f ? KMOD_LALT : 0, text);
        // The queue is emptied after each key, so the pull-down is already open when the plain 'b'
        // arrives. Only 'f' is sent with Alt.
        testing::run_until_idle(hab);
    }
    EXPECT_TRUE(test::sequence_matches(
        test::received_by(client, {WM_COMMAND}),
        {{client, WM_COMMAND, MPFROMSHORT(IDM_ABOUT), MPFROM2SHORT(CMDSRC_MENU, FALSE)}}));
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace
}  // namespace lx::win
