// The list box full, with the 32,767 items it holds at most: filling it by LM_INSERTITEM with
// LIT_SORTASCENDING, painting it, and scrolling it. Filling is compared with a balanced tree (std::multiset)
// and with a sorted vector shifted on every insertion; the floor is one stable sort of the same names.
// Painting and scrolling have the drawing of the visible rows' texts alone as their floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/common/summary.h"
#include "platform/host/font.h"
#include "platform/os2.h"
#include "platform/surface.h"
#include "platform/win/listbox_items.h"

namespace {

constexpr size_t kItems = 32767;
constexpr SHORT kListCx = 184, kListCy = 128;  // the Open-file dialog's lists at the default font

// 8.3 names in random order, as a large directory gives them.
const std::vector<std::string>& names()
{
    static const std::vector<std::string> all = [] {
        std::mt19937 random(1990);
        const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        std::vector<std::string> v;
        v.reserve(kItems);
        for (size_t i = 0; i < kItems; ++i) {
            std::string n(1 + random() % 8, 'A');
            for (char& c : n) c = letters[random() % (sizeof letters - 1)];
            v.push_back(n + ".BMP");
        }
        return v;
    }();
    return all;
}

bool before(const std::string& a, const std::string& b)
{
    return lx::win::ListItems::compare(a, b) < 0;
}

MRESULT HostProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A visible window with one list box, the size of the Open-file dialog's lists.
class ListWindow {
public:
    ListWindow()
    {
        HAB hab = WinInitialize(0);
        WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "ListBench", HostProc, 0, 0);
        ULONG flags = FCF_TITLEBAR;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "ListBench", "", 0, 0, 0, &client_);
        WinSetWindowPos(frame_, 0, 0, 0, kListCx + 20, kListCy + 20, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        list_ = WinCreateWindow(client_, WC_LISTBOX, "", WS_VISIBLE, 10, 10, kListCx, kListCy, client_,
                                HWND_TOP, 1, nullptr, nullptr);
        if (!list_) {
            std::fprintf(stderr, "listbox_bench: no list box\n");
            std::exit(1);
        }
    }
    ~ListWindow() { WinDestroyWindow(frame_); }
    HWND list() const { return list_; }

    void fill()
    {
        WinSendMsg(list_, LM_DELETEALL, MPVOID, MPVOID);
        for (const std::string& n : names())
            WinSendMsg(list_, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(n.c_str()));
    }
    // Runs the list's WM_PAINT for its whole area.
    void paint()
    {
        WinInvalidateRect(list_, nullptr, FALSE);
        QMSG qmsg;
        while (WinPeekMsg(0, &qmsg, list_, WM_PAINT, WM_PAINT, PM_REMOVE)) WinDispatchMsg(0, &qmsg);
    }

private:
    HWND frame_ = 0, client_ = 0, list_ = 0;
};

ListWindow& window()
{
    static ListWindow w;
    return w;
}

// The list holds every name, in the order of a stable sort.
bool FilledInOrder()
{
    static const std::vector<std::string> sorted = [] {
        std::vector<std::string> v(names());
        std::stable_sort(v.begin(), v.end(), before);
        return v;
    }();
    HWND list = window().list();
    if (LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)) != static_cast<LONG>(kItems))
        return false;
    for (size_t i = 0; i < kItems; ++i) {
        CHAR text[80] = "";
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<SHORT>(i), sizeof text), MPFROMP(text));
        if (sorted[i] != text) return false;
    }
    return true;
}

void FillOurs(benchmark::State& state)
{
    for (auto _ : state) {
        window().fill();
        state.PauseTiming();
        if (!FilledInOrder()) state.SkipWithError("the list does not hold the names in order");
        state.ResumeTiming();
    }
}

void FillMultiset(benchmark::State& state)
{
    for (auto _ : state) {
        std::multiset<std::string, decltype(&before)> set(&before);
        for (const std::string& n : names()) set.insert(n);
        benchmark::DoNotOptimize(set.size());
    }
}

void FillShiftedVector(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> v;
        for (const std::string& n : names()) v.insert(std::upper_bound(v.begin(), v.end(), n, before), n);
        benchmark::DoNotOptimize(v.data());
    }
}

void FillFloor(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::string> v(names());
        std::stable_sort(v.begin(), v.end(), before);
        benchmark::DoNotOptimize(v.data());
    }
}

void PaintOurs(benchmark::State& state)
{
    window().fill();
    WinSendMsg(window().list(), LM_SETTOPINDEX, MPFROMSHORT(0), MPVOID);
    for (auto _ : state) window().paint();
}

void ScrollOurs(benchmark::State& state)
{
    window().fill();
    std::mt19937 random(7);
    for (auto _ : state) {
        WinSendMsg(window().list(), LM_SETTOPINDEX, MPFROMSHORT(random() % 30000), MPVOID);
        window().paint();
    }
}

// The texts of the visible rows drawn into a surface of the list's size.
void RowsFloor(benchmark::State& state)
{
    std::vector<uint32_t> pels(size_t(kListCx) * kListCy, 0xffffff);
    lx::Surface s{pels.data(), kListCx, kListCy, kListCx};
    RECTL clip{0, 0, kListCx, kListCy};
    const lx::host::Font& font = lx::host::Font::system();
    int height = font.metrics().height + 2;
    for (auto _ : state) {
        for (int row = 0; row * height < kListCy; ++row)
            font.draw(s, clip, 4, kListCy - (row + 1) * height + 4, names()[size_t(row)], 0);
        benchmark::DoNotOptimize(pels.data());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("listbox-fill-32k-sorted/ours", FillOurs)->Unit(ms);
    benchmark::RegisterBenchmark("listbox-fill-32k-sorted/std::multiset", FillMultiset)->Unit(ms);
    // Seconds per run: three single runs tell enough.
    benchmark::RegisterBenchmark("listbox-fill-32k-sorted/shifted-vector", FillShiftedVector)
        ->Unit(ms)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark("listbox-fill-32k-sorted/floor", FillFloor)->Unit(ms);
    benchmark::RegisterBenchmark("listbox-paint-32k/ours", PaintOurs)->Unit(ms);
    benchmark::RegisterBenchmark("listbox-paint-32k/floor", RowsFloor)->Unit(ms);
    benchmark::RegisterBenchmark("listbox-scroll-32k/ours", ScrollOurs)->Unit(ms);
    benchmark::RegisterBenchmark("listbox-scroll-32k/floor", RowsFloor)->Unit(ms);
    return lx::bench::RunWithSummary(argc, argv);
}
