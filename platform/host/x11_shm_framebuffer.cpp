#include "platform/host/x11_shm_framebuffer.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace lx::host {
namespace {

// Xlib calls an error handler with nothing of ours: the attach in grow() learns of its failure here.
bool g_attach_failed = false;
int note_attach_error(Display*, XErrorEvent*)
{
    g_attach_failed = true;
    return 0;
}

}  // namespace

struct ShmFramebuffer::Segment {
    Display* display = nullptr;
    XShmSegmentInfo info{};
    size_t pels = 0;
    ~Segment()
    {
        if (!display) return;
        XShmDetach(display, &info);
        XSync(display, False);
        shmdt(info.shmaddr);
    }
};

std::unique_ptr<ShmFramebuffer> ShmFramebuffer::create(Display* display, Window window)
{
    if (!display || !window || !XShmQueryExtension(display)) return nullptr;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(display, window, &attrs) || !attrs.visual) return nullptr;
    const Visual* v = attrs.visual;
    if ((attrs.depth != 24 && attrs.depth != 32) || v->red_mask != 0xff0000 || v->green_mask != 0xff00 ||
        v->blue_mask != 0xff)
        return nullptr;
    std::unique_ptr<ShmFramebuffer> fb(new ShmFramebuffer(display, window, attrs.visual, attrs.depth));
    fb->gc_ = XCreateGC(display, window, 0, nullptr);
    if (!fb->gc_) return nullptr;
    return fb;
}

ShmFramebuffer::ShmFramebuffer(Display* display, Window window, Visual* visual, int depth)
    : display_(display), window_(window), visual_(visual), depth_(depth)
{
}

ShmFramebuffer::~ShmFramebuffer()
{
    if (image_) XDestroyImage(image_);  // the header only: shared images do not own their pels
    segment_.reset();
    if (gc_) XFreeGC(display_, gc_);
}

bool ShmFramebuffer::grow(size_t pels)
{
    if (segment_ && segment_->pels >= pels) return true;
    // Twice the old size at least, so that a window dragged larger does not grow at every step;
    // pages of the segment are taken only when drawn on.
    size_t want = std::max(pels, segment_ ? 2 * segment_->pels : pels);
    auto segment = std::make_unique<Segment>();
    segment->info.shmid = shmget(IPC_PRIVATE, want * 4, IPC_CREAT | 0600);
    if (segment->info.shmid < 0) return false;
    void* at = shmat(segment->info.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        return false;
    }
    segment->info.shmaddr = static_cast<char*>(at);
    segment->info.readOnly = True;
    g_attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(note_attach_error);
    Status attached = XShmAttach(display_, &segment->info);
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Removed now: it goes away with the last detach, even if the program ends abruptly.
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    if (!attached || g_attach_failed) {
        shmdt(at);
        return false;
    }
    segment->display = display_;
    segment->pels = want;
    if (image_) XDestroyImage(image_);
    image_ = nullptr;
    segment_ = std::move(segment);  // the old one is detached once the server is done with it
    return true;
}

bool ShmFramebuffer::fit_image(int cx, int cy)
{
    cx = std::max(cx, 1);
    cy = std::max(cy, 1);
    if (!grow(static_cast<size_t>(cx) * static_cast<size_t>(cy))) return false;
    if (image_ && image_->width == cx && image_->height == cy) return true;
    if (image_) XDestroyImage(image_);
    image_ =
        XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, segment_->info.shmaddr,
                        &segment_->info, static_cast<unsigned>(cx), static_cast<unsigned>(cy));
    if (image_ && (image_->bits_per_pixel != 32 || image_->bytes_per_line != cx * 4 ||
                   image_->byte_order != LSBFirst)) {
        XDestroyImage(image_);
        image_ = nullptr;
    }
    return image_ != nullptr;
}

uint32_t* ShmFramebuffer::pels(int cx, int cy)
{
    if (!fit_image(cx, cy)) return nullptr;
    return reinterpret_cast<uint32_t*>(segment_->info.shmaddr);
}

void ShmFramebuffer::put(int x, int y, int cx, int cy)
{
    if (!image_) return;
    XShmPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(cx),
                 static_cast<unsigned>(cy), False);
}

void ShmFramebuffer::finish()
{
    XSync(display_, False);
}

}  // namespace lx::host
