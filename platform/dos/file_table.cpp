/*
 * Maps 16-bit handles to owned host descriptors: a handle is its slot's index plus kFirstHandle,
 * and closing one empties the slot without shifting the rest, so add can refill the lowest empty
 * slot before it grows the vector.
 */
#include "platform/dos/file_table.h"

#include <unistd.h>

namespace lx::dos {

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

std::optional<HFILE> FileTable::add(UniqueFd fd)
{
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].get() < 0) {
            files_[i] = std::move(fd);
            return static_cast<HFILE>(kFirstHandle + i);
        }
    }
    if (files_.size() >= kMaxOpen) return std::nullopt;
    files_.push_back(std::move(fd));
    return static_cast<HFILE>(kFirstHandle + files_.size() - 1);
}

int FileTable::fd(HFILE hf) const
{
    // A closed slot inside the range holds -1, so it answers just like a handle outside the range.
    if (hf < kFirstHandle || size_t{hf} - kFirstHandle >= files_.size()) return -1;
    return files_[hf - kFirstHandle].get();
}

bool FileTable::close(HFILE hf)
{
    if (fd(hf) < 0) return false;
    files_[hf - kFirstHandle] = UniqueFd();
    return true;
}

}  // namespace lx::dos
