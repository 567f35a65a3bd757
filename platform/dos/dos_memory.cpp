// DosAllocHuge, DosGetHugeShift, DosFreeSeg, MAKEP: the calls over the huge blocks and their
// selectors (huge_memory.h), whose pages go back to the host at the next wait for input
// (platform/release_at_wait.h).
#include "platform/dos/dos_state.h"
#include "platform/trace.h"

using lx::dos::state;

// A request for 0 bytes is granted: a block with one selector, freed like any other, whose
// MAKEP(sel, 0) is an address that may be formed but not read.
USHORT DosAllocHuge(USHORT cSegs, USHORT cbPartialSeg, SEL* psel, USHORT cMaxSegs, USHORT fsAlloc)
{
    USHORT rc = ERROR_INVALID_PARAMETER;
    if (psel) {
        size_t bytes = size_t{cSegs} * lx::dos::HugeMemory::kSegment + cbPartialSeg;
        rc = state().memory.allocate(bytes, psel);
    }
    LX_TRACE("DosAllocHuge", rc, cSegs, cbPartialSeg, psel, cMaxSegs, fsAlloc);
    return rc;
}

USHORT DosGetHugeShift(PUSHORT pusShiftCount)
{
    USHORT rc = ERROR_INVALID_PARAMETER;
    if (pusShiftCount) {
        *pusShiftCount = lx::dos::HugeMemory::kShift;
        rc = NO_ERROR;
    }
    LX_TRACE("DosGetHugeShift", rc, pusShiftCount);
    return rc;
}

USHORT DosFreeSeg(SEL sel)
{
    USHORT rc = state().memory.free(sel);
    LX_TRACE("DosFreeSeg", rc, sel);
    return rc;
}

PVOID MAKEP(SEL sel, USHORT off)
{
    return state().memory.address(sel, off);
}
