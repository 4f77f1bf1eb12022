# Every DLL the programs import that is not on Windows' KnownDLLs list is delay-loaded, so that
# none is loaded before the platform layer has narrowed the DLL search to System32
# (platform/win32/dllsearch.cpp). Windows looks for such a DLL in the program's folder first:
# loaded at start-up, one planted beside the setup would run before any of our code.
#
# For MinGW, a delay-load import library is made for each of them from the import library the
# toolchain ships, under the same name, in a folder searched before the toolchain's: whatever
# asks for -lversion (Qt's static libraries, OpenSSL, ours) gets the delayed one. With MSVC the
# linker does it itself.
set(BRIXELLE_DELAY_LOADED_DLLS
    crypt32:CRYPT32.dll dwmapi:dwmapi.dll iphlpapi:IPHLPAPI.DLL netapi32:NETAPI32.dll
    userenv:USERENV.dll uxtheme:UxTheme.dll version:VERSION.dll winmm:WINMM.dll
    wtsapi32:WTSAPI32.dll
    # KnownDLLs, whose own imports Windows takes from System32 too. They are delayed all the
    # same, since a system without KnownDLLs (Wine) loads their imports from the program's
    # folder: its USER32 imports VERSION.dll, and these import USER32. Delayed, they load only
    # once the search is narrowed, and Wine can show that no planted DLL is taken.
    user32:USER32.dll gdi32:GDI32.dll imm32:IMM32.dll ole32:ole32.dll oleaut32:OLEAUT32.dll
    shell32:SHELL32.dll)

# Libraries found as files (Qt's static configuration names each system library by its full
# path) bypass the search folder: the imported targets from `root` on are pointed at the delayed
# ones instead, following the targets they link.
function(brixelle_delay_load_imports)
    if(MSVC)
        return()
    endif()
    set(pending ${ARGN})
    set(seen)
    while(pending)
        list(POP_FRONT pending target)
        if(NOT TARGET ${target} OR target IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${target})
        foreach(property INTERFACE_LINK_LIBRARIES IMPORTED_LINK_INTERFACE_LIBRARIES_RELEASE
                         IMPORTED_LINK_INTERFACE_LIBRARIES_DEBUG)
            get_target_property(libraries ${target} ${property})
            if(NOT libraries)
                continue()
            endif()
            foreach(entry IN LISTS BRIXELLE_DELAY_LOADED_DLLS)
                string(REGEX REPLACE ":.*$" "" name "${entry}")
                string(REGEX REPLACE "([A-Za-z]:)?[^;<>:]*/lib${name}\\.a" "${BRIXELLE_DELAY_LOAD_DIR}/lib${name}.a"
                       libraries "${libraries}")
            endforeach()
            set_target_properties(${target} PROPERTIES ${property} "${libraries}")
            string(REGEX MATCHALL "Qt5::[A-Za-z0-9_]+" linked "${libraries}")
            list(APPEND pending ${linked})
        endforeach()
    endwhile()
endfunction()

if(MSVC)
    foreach(entry IN LISTS BRIXELLE_DELAY_LOADED_DLLS)
        string(REGEX REPLACE "^[^:]*:" "" dll "${entry}")
        add_link_options(/DELAYLOAD:${dll})
    endforeach()
    link_libraries(delayimp)
    return()
endif()

get_filename_component(compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
find_program(BRIXELLE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool HINTS "${compiler_dir}")
find_program(BRIXELLE_NM NAMES x86_64-w64-mingw32-nm nm HINTS "${compiler_dir}")
if(NOT BRIXELLE_DLLTOOL OR NOT BRIXELLE_NM)
    message(FATAL_ERROR "dlltool and nm of mingw-w64 are needed for the delay-load libraries")
endif()

set(BRIXELLE_DELAY_LOAD_DIR ${PROJECT_BINARY_DIR}/delayload)
set(delay_dir ${BRIXELLE_DELAY_LOAD_DIR})
file(MAKE_DIRECTORY ${delay_dir})
foreach(entry IN LISTS BRIXELLE_DELAY_LOADED_DLLS)
    string(REGEX REPLACE ":.*$" "" name "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" dll "${entry}")
    find_library(BRIXELLE_IMPORT_LIBRARY_${name} NAMES lib${name}.a)
    set(plain ${BRIXELLE_IMPORT_LIBRARY_${name}})
    if(NOT plain)
        message(FATAL_ERROR "no import library lib${name}.a in the toolchain")
    endif()
    execute_process(COMMAND ${BRIXELLE_NM} -g --defined-only -P ${plain}
        OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${BRIXELLE_NM} cannot read ${plain}")
    endif()
    # A function has its thunk (type T) beside its import slot (__imp_); data has the slot
    # alone, and data cannot be delay-loaded: it stays out, so that a use of it fails to link.
    string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_@?$]+ T " thunks "${symbols}")
    set(def "LIBRARY ${dll}\nEXPORTS\n")
    foreach(thunk IN LISTS thunks)
        string(STRIP "${thunk}" thunk)
        string(REGEX REPLACE " T$" "" function "${thunk}")
        string(FIND "${symbols}" "__imp_${function} I" slot)
        if(NOT slot EQUAL -1)
            string(APPEND def "${function}\n")
        endif()
    endforeach()
    file(WRITE ${delay_dir}/${name}.def "${def}")
    execute_process(COMMAND ${BRIXELLE_DLLTOOL} --input-def ${delay_dir}/${name}.def
        --dllname ${dll} --output-delaylib ${delay_dir}/lib${name}.a RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${BRIXELLE_DLLTOOL} made no delay-load library for ${dll}")
    endif()
endforeach()
link_directories(BEFORE ${delay_dir})
