// DosQCurDisk, DosSelectDisk, DosQCurDir, DosChDir: the calls over the drives and their current
// directories (drives.h), walked by the file system (file_system.h).
#include <algorithm>
#include <cstring>

#include "platform/dos/dos_state.h"
#include "platform/trace.h"

using lx::dos::state;

// Both pointers are required: when either is null, neither value is written.
USHORT DosQCurDisk(PUSHORT pusDriveNumber, PULONG pulLogicalDrives)
{
    USHORT rc = ERROR_INVALID_PARAMETER;
    if (pusDriveNumber && pulLogicalDrives) {
        *pusDriveNumber = static_cast<USHORT>(state().fs.drives.current());
        *pulLogicalDrives = state().fs.drives.map();
        rc = NO_ERROR;
    }
    LX_TRACE("DosQCurDisk", rc, pusDriveNumber, pulLogicalDrives);
    return rc;
}

USHORT DosSelectDisk(USHORT usDriveNumber)
{
    USHORT rc = state().fs.drives.select(usDriveNumber) ? NO_ERROR : ERROR_INVALID_DRIVE;
    LX_TRACE("DosSelectDisk", rc, usDriveNumber);
    return rc;
}

// On overflow the buffer gets as much as fits, terminated, and the length needed.
USHORT DosQCurDir(USHORT usDriveNumber, PSZ pszPathBuf, PUSHORT pcbPathBuf)
{
    lx::dos::FileSystem& fs = state().fs;
    // Drive 0 stands for the current drive; otherwise 1 is A and 26 is Z, and mapped() turns down
    // numbers outside that range before a drive is looked up.
    int drive = usDriveNumber == 0 ? fs.drives.current() : usDriveNumber;
    USHORT rc = NO_ERROR;
    if (!pszPathBuf || !pcbPathBuf) {
        rc = ERROR_INVALID_PARAMETER;
    } else if (!fs.drives.mapped(drive)) {
        rc = ERROR_INVALID_DRIVE;
    } else {
        // The text has no drive letter or leading backslash, so a drive's root is the empty string
        // and still needs one byte.
        std::string dir = fs.current_directory(drive);
        size_t room = *pcbPathBuf;
        // For DOCS\OLD, 9 bytes are needed. With room for 5 the caller gets DOCS and a terminator,
        // 9 in *pcbPathBuf and ERROR_BUFFER_OVERFLOW; on success *pcbPathBuf is left as it was.
        if (dir.size() + 1 <= room) {
            std::memcpy(pszPathBuf, dir.c_str(), dir.size() + 1);
        } else {
            // With no room at all, room - 1 would wrap round to a huge length.
            if (room > 0) {
                std::memcpy(pszPathBuf, dir.data(), room - 1);
                pszPathBuf[room - 1] = '\0';
            }
            *pcbPathBuf = static_cast<USHORT>(std::min<size_t>(dir.size() + 1, 0xFFFF));
            rc = ERROR_BUFFER_OVERFLOW;
        }
    }
    LX_TRACE("DosQCurDir", rc, usDriveNumber, pszPathBuf, pcbPathBuf);
    return rc;
}

USHORT DosChDir(PCSZ pszDirPath, ULONG ulReserved)
{
    // Stands when the walk fails, and for an empty path or a bare "C:", which name no directory to
    // change to.
    USHORT rc = ERROR_PATH_NOT_FOUND;
    if (!pszDirPath) {
        rc = ERROR_INVALID_PARAMETER;
    } else {
        lx::dos::FileSystem& fs = state().fs;
        lx::dos::DosPath path = lx::dos::parse_dos_path(pszDirPath);
        int drive = fs.drive_of(path);
        if (!drive) {
            rc = ERROR_INVALID_DRIVE;
        } else if (path.absolute || !path.parts.empty()) {
            if (auto dir = fs.walk(drive, path, path.parts.size()))
                rc = fs.change_directory(drive, std::move(*dir));
        }
    }
    LX_TRACE("DosChDir", rc, pszDirPath, ulReserved);
    return rc;
}
