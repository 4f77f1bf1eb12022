// Narrows the DLL search of every program that links the platform layer to System32, before
// anything else in the process runs.
//
// Windows looks for a DLL that is not on its KnownDLLs list in the program's own folder first.
// The setup is started elevated from wherever it was downloaded to, and the removal's cleaner
// from a temporary folder: a VERSION.dll (or any other such name) planted beside either would
// run with the administrator's rights. Every import that is not a KnownDLL is therefore
// delay-loaded (see cmake/delayload.cmake), and this makes the default search System32 alone
// before the first of them is loaded.
//
// It must run before any static initialiser, since one of them (Qt's, or the C++ runtime's)
// may be the first to call into a delay-loaded DLL. A TLS callback of the executable is the
// earliest code of ours the loader runs: after the plain imports, which are all KnownDLLs, and
// before the C runtime's start-up and its constructors.
#include <windows.h>

namespace {

void NTAPI narrowDllSearch(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return;
    // Every Windows the program supports has the call. Were it refused, the next DLL would be
    // taken from the program's folder: better not to run at all.
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        TerminateProcess(GetCurrentProcess(), ERROR_DLL_INIT_FAILED);
    // Not every loader follows the narrowed search: Wine resolves the delayed imports of its own
    // DLLs (winhttp's IPHLPAPI, at the first proxy look-up) with the program's folder first. A
    // DLL already in the process is what any later request for its name gets, so the DLLs that
    // are no KnownDLLs (those cmake/delayload.cmake delays for that reason) are loaded from
    // System32 now.
    static const wchar_t *const searchedFirstBesideProgram[] = {
        L"crypt32.dll", L"dwmapi.dll",  L"iphlpapi.dll", L"netapi32.dll", L"userenv.dll",
        L"uxtheme.dll", L"version.dll", L"winmm.dll",    L"wtsapi32.dll",
    };
    for (const wchar_t *name : searchedFirstBesideProgram)
        LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

// Named by the platform layer's link options, so that the linker takes this object from the
// static library into every executable although nothing calls it. The C runtime calls the
// callbacks of the .CRT$XL* sections in the order of their names: B comes before the runtime's
// own (C and later).
#if defined(_MSC_VER)
#pragma comment(linker, "/INCLUDE:_tls_used")
#pragma section(".CRT$XLB", long, read)
extern "C" __declspec(allocate(".CRT$XLB")) const PIMAGE_TLS_CALLBACK brixelleNarrowDllSearch =
    narrowDllSearch;
#else
extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK brixelleNarrowDllSearch = narrowDllSearch;
#endif
