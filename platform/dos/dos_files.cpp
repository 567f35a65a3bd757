// DosOpen, DosQFileInfo, DosRead, DosClose: existing regular files, read-only, found by the file
// system (file_system.h) and held in the table of open files (file_table.h).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_state.h"
#include "platform/dos/host_status.h"
#include "platform/dos/names.h"
#include "platform/trace.h"

using lx::dos::state;

namespace {

constexpr USHORT kFileExisted = 1;  // the action DosOpen reports

// Shared by the open and the read; an errno without a case of its own is reported as
// ERROR_ACCESS_DENIED.
USHORT error_from_errno(int err)
{
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

// The host path of the file a name designates.
USHORT host_file(PCSZ pszFileName, std::string* host)
{
    lx::dos::FileSystem& fs = state().fs;
    lx::dos::DosPath path = lx::dos::parse_dos_path(pszFileName);
    int drive = fs.drive_of(path);
    if (!drive) return ERROR_INVALID_DRIVE;
    if (path.parts.empty() || path.trailing_separator) return ERROR_FILE_NOT_FOUND;
    std::string_view name = path.parts.back();
    if (name == "." || name == "..") return ERROR_ACCESS_DENIED;
    if (lx::dos::has_wildcards(name)) return ERROR_FILE_NOT_FOUND;
    // The walk stops one part short: for C:\DOCS\A.TXT it resolves DOCS alone. That keeps a
    // missing directory (ERROR_PATH_NOT_FOUND) apart from a missing file (ERROR_FILE_NOT_FOUND).
    auto dir = fs.walk(drive, path, path.parts.size() - 1);
    if (!dir) return ERROR_PATH_NOT_FOUND;
    std::string host_dir = fs.host_path(drive, *dir);
    std::optional<std::string> found = fs.find(host_dir, name);
    if (!found) return ERROR_FILE_NOT_FOUND;
    *host = host_dir + '/' + *found;
    return NO_ERROR;
}

// Opens without ever waiting: a FIFO, socket or device is refused before and after the open.
USHORT open_regular_file(const std::string& host, lx::dos::UniqueFd* out)
{
    struct stat st;
    // Checked by path first because merely opening a device can have effects on it.
    if (stat(host.c_str(), &st) != 0) return error_from_errno(errno);
    if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since the stat,
    // and O_NOCTTY keeps a terminal from becoming the controlling one. O_CLOEXEC keeps the
    // descriptor out of programs the process executes.
    lx::dos::UniqueFd fd(open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return error_from_errno(errno);
    // The path may lead to something else by now, so the type is asked again of what was really
    // opened.
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
    // O_NONBLOCK was wanted for the open alone; the descriptor goes into the table with ordinary
    // blocking reads.
    int flags = fcntl(fd.get(), F_GETFL);
    if (flags < 0 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) return ERROR_ACCESS_DENIED;
    *out = std::move(fd);
    return NO_ERROR;
}

// The caller's handle and action are written only after the file is in the table, so a failed open
// leaves both untouched. The action pointer may be null, the handle pointer may not.
USHORT open_file(PCSZ pszFileName, HFILE* phf, PUSHORT pusAction, USHORT fsOpenFlags, USHORT fsOpenMode)
{
    if (!pszFileName || !phf) return ERROR_INVALID_PARAMETER;
    // Only opening an existing file for reading: nothing here ever creates or writes a file.
    if (fsOpenFlags != (OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW)) return ERROR_ACCESS_DENIED;
    // Only the low three bits, the access mode, are tested; the other mode bits are accepted
    // without effect.
    if ((fsOpenMode & 0x0007) != OPEN_ACCESS_READONLY) return ERROR_ACCESS_DENIED;
    std::string host;
    if (USHORT rc = host_file(pszFileName, &host)) return rc;
    lx::dos::UniqueFd fd;
    if (USHORT rc = open_regular_file(host, &fd)) return rc;
    // The table takes over the descriptor here, and DosClose gives it up again through the same
    // table.
    std::optional<HFILE> hf = state().files.add(std::move(fd));
    if (!hf) return ERROR_TOO_MANY_OPEN_FILES;
    *phf = *hf;
    if (pusAction) *pusAction = kFileExisted;
    return NO_ERROR;
}

USHORT query_file_info(HFILE hf, USHORT usInfoLevel, PFILESTATUS pInfoBuf, USHORT cbInfoBuf)
{
    int fd = state().files.fd(hf);
    if (fd < 0) return ERROR_INVALID_HANDLE;
    if (usInfoLevel != FIL_STANDARD || !pInfoBuf) return ERROR_INVALID_PARAMETER;
    if (cbInfoBuf < sizeof(FILESTATUS)) return ERROR_BUFFER_OVERFLOW;
    struct stat st;
    if (fstat(fd, &st) != 0) return ERROR_ACCESS_DENIED;
    // The largest size reported is 0xFFFFFFFF; a file of exactly 4 GiB is the first to be refused.
    if (st.st_size > 0xFFFFFFFFll) return ERROR_INVALID_PARAMETER;  // no 32-bit length for it
    // One write bit for owner, group or others is enough to clear the attribute: mode 0444 gives
    // FILE_READONLY, 0644 gives 0. The bits decide, not whether this process could write.
    USHORT attr = (st.st_mode & 0222) ? 0 : FILE_READONLY;
    lx::dos::fill_status(st, attr, *pInfoBuf);
    return NO_ERROR;
}

// Reads until the count is complete or the file ends.
USHORT read_file(HFILE hf, PVOID pBuffer, USHORT cbRead, PUSHORT pcbBytesRead)
{
    // Set ahead of the checks so that a bad handle also reports 0 bytes, and DosRead can trace the
    // count whatever the result.
    if (pcbBytesRead) *pcbBytesRead = 0;
    int fd = state().files.fd(hf);
    if (fd < 0) return ERROR_INVALID_HANDLE;
    // A null buffer is accepted when 0 bytes are asked for, as nothing is stored then.
    if (!pcbBytesRead || (!pBuffer && cbRead)) return ERROR_INVALID_PARAMETER;
    auto* dest = static_cast<unsigned char*>(pBuffer);
    size_t total = 0;
    // read may return less than asked: a request for 100 bytes may take one pass of 60 and one of
    // 40. The total never exceeds cbRead, so it fits a USHORT.
    while (total < cbRead) {
        ssize_t n = read(fd, dest + total, cbRead - total);
        // The signal came before any byte was transferred, so repeating the call loses nothing.
        if (n < 0 && errno == EINTR) continue;
        // Bytes from earlier passes are already in the buffer and the file position is past them,
        // so they are counted even though the call fails.
        if (n < 0) {
            *pcbBytesRead = static_cast<USHORT>(total);
            return error_from_errno(errno);
        }
        // The end of the file is not an error: the caller sees a count below the request, or 0
        // when it was already at the end.
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    *pcbBytesRead = static_cast<USHORT>(total);
    return NO_ERROR;
}

}  // namespace

USHORT DosOpen(PCSZ pszFileName, HFILE* phf, PUSHORT pusAction, ULONG ulFileSize, USHORT usAttribute,
               USHORT fsOpenFlags, USHORT fsOpenMode, ULONG ulReserved)
{
    USHORT rc = open_file(pszFileName, phf, pusAction, fsOpenFlags, fsOpenMode);
    LX_TRACE("DosOpen", rc, pszFileName, phf, pusAction, ulFileSize, usAttribute, fsOpenFlags, fsOpenMode,
             ulReserved);
    return rc;
}

USHORT DosQFileInfo(HFILE hf, USHORT usInfoLevel, PFILESTATUS pInfoBuf, USHORT cbInfoBuf)
{
    USHORT rc = query_file_info(hf, usInfoLevel, pInfoBuf, cbInfoBuf);
    LX_TRACE("DosQFileInfo", rc, hf, usInfoLevel, pInfoBuf, cbInfoBuf);
    return rc;
}

USHORT DosRead(HFILE hf, PVOID pBuffer, USHORT cbRead, PUSHORT pcbBytesRead)
{
    USHORT rc = read_file(hf, pBuffer, cbRead, pcbBytesRead);
    USHORT cbBytesRead = pcbBytesRead ? *pcbBytesRead : 0;
    LX_TRACE("DosRead", rc, hf, pBuffer, cbRead, cbBytesRead);
    return rc;
}

USHORT DosClose(HFILE hf)
{
    USHORT rc = state().files.close(hf) ? NO_ERROR : ERROR_INVALID_HANDLE;
    LX_TRACE("DosClose", rc, hf);
    return rc;
}
