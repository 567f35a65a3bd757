// DosFindFirst, DosFindNext, DosFindClose: the calls over the directory searches (search.h).
#include <algorithm>

#include "platform/dos/dos_state.h"
#include "platform/trace.h"

using lx::dos::state;

namespace {

// Puts up to `*pcSearch` records into the buffer; the count becomes the number delivered.
USHORT deliver(lx::dos::Search& search, PFILEFINDBUF pfindbuf, USHORT cbBuf, PUSHORT pcSearch)
{
    // The smaller of the request and the whole records that fit: asking for 10 with room for 3
    // delivers at most 3.
    USHORT wanted = std::min<USHORT>(*pcSearch, static_cast<USHORT>(cbBuf / sizeof(FILEFINDBUF)));
    USHORT delivered = 0;
    while (delivered < wanted && search.next(pfindbuf[delivered])) ++delivered;
    *pcSearch = delivered;
    // A short batch is a success; the error comes only when nothing was delivered, which includes
    // a request for 0 records.
    return delivered ? NO_ERROR : ERROR_NO_MORE_FILES;
}

USHORT find_first(PCSZ pszFileSpec, HDIR* phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf, USHORT cbBuf,
                  PUSHORT pcSearch)
{
    if (!pszFileSpec || !phdir || !pfindbuf || !pcSearch) return ERROR_INVALID_PARAMETER;
    // The request is put aside and the count zeroed, so each failure from here on reports 0
    // records; it is restored just before deliver() reads it.
    USHORT wanted = *pcSearch;
    *pcSearch = 0;
    if (cbBuf < sizeof(FILEFINDBUF)) return ERROR_BUFFER_OVERFLOW;
    lx::dos::DosState& s = state();
    std::optional<HDIR> hdir = s.searches.handle_for(*phdir);
    if (!hdir) return ERROR_INVALID_HANDLE;
    // A search already running under this handle ends here, before the path is examined, so a call
    // that fails further down has still ended it.
    s.searches.close(*hdir);

    lx::dos::DosPath path = lx::dos::parse_dos_path(pszFileSpec);
    int drive = s.fs.drive_of(path);
    if (!drive) return ERROR_INVALID_DRIVE;
    if (path.parts.empty() || path.trailing_separator) return ERROR_NO_MORE_FILES;
    // The last part is the pattern and is not walked: C:\DOCS\*.TXT walks DOCS and searches it for
    // *.TXT.
    auto dir = s.fs.walk(drive, path, path.parts.size() - 1);
    if (!dir) return ERROR_PATH_NOT_FOUND;
    std::string host_dir = s.fs.host_path(drive, *dir);
    auto listing = s.fs.cache.get(host_dir);
    if (!listing) return ERROR_PATH_NOT_FOUND;

    // An empty dir means the search is in the drive's root, which Search::start is told
    // separately.
    s.searches.start(*hdir, lx::dos::Search::start(host_dir, dir->empty(), std::move(listing),
                                                   path.parts.back(), usAttribute));
    *pcSearch = wanted;
    USHORT rc = deliver(*s.searches.find(*hdir), pfindbuf, cbBuf, pcSearch);
    // The handle reaches the caller only with a first record. Otherwise the new search is closed
    // and *phdir keeps its value, so there is nothing for DosFindClose to release.
    if (rc == NO_ERROR) {
        *phdir = *hdir;
    } else {
        s.searches.close(*hdir);
    }
    return rc;
}

}  // namespace

USHORT DosFindFirst(PCSZ pszFileSpec, HDIR* phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf, USHORT cbBuf,
                    PUSHORT pcSearch, ULONG ulReserved)
{
    USHORT rc = find_first(pszFileSpec, phdir, usAttribute, pfindbuf, cbBuf, pcSearch);
    LX_TRACE("DosFindFirst", rc, pszFileSpec, phdir, usAttribute, pfindbuf, cbBuf, pcSearch, ulReserved);
    return rc;
}

// Running out of entries does not close the search; its handle stays valid until DosFindClose or a
// DosFindFirst that reuses it.
USHORT DosFindNext(HDIR hdir, PFILEFINDBUF pfindbuf, USHORT cbBuf, PUSHORT pcSearch)
{
    USHORT rc;
    lx::dos::Search* search = state().searches.find(hdir);
    if (!pfindbuf || !pcSearch) {
        rc = ERROR_INVALID_PARAMETER;
    } else if (!search) {
        *pcSearch = 0;
        rc = ERROR_INVALID_HANDLE;
    } else if (cbBuf < sizeof(FILEFINDBUF)) {
        *pcSearch = 0;
        rc = ERROR_BUFFER_OVERFLOW;
    } else {
        rc = deliver(*search, pfindbuf, cbBuf, pcSearch);
    }
    LX_TRACE("DosFindNext", rc, hdir, pfindbuf, cbBuf, pcSearch);
    return rc;
}

USHORT DosFindClose(HDIR hdir)
{
    USHORT rc = state().searches.close(hdir) ? NO_ERROR : ERROR_INVALID_HANDLE;
    LX_TRACE("DosFindClose", rc, hdir);
    return rc;
}
