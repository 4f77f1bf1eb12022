# libdeflate, compiled with the program from Debian's source with patches of ours (see
# scripts/libdeflate-source.sh), on every build alike: its decoder then refuses what zlib's raw
# inflate refuses. Only what the archive layer calls: raw deflate decoding and CRC-32. Built with
# the program's flags, so the sanitizer and fuzzing builds instrument it too.
set(BRIXELLE_LIBDEFLATE_SOURCE "" CACHE PATH
    "libdeflate's patched source; empty: made by scripts/libdeflate-source.sh")
set(libdeflate_source ${BRIXELLE_LIBDEFLATE_SOURCE})
if(NOT libdeflate_source)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/libdeflate-source.sh
        OUTPUT_VARIABLE libdeflate_source OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE libdeflate_status)
    if(NOT libdeflate_status EQUAL 0 OR NOT EXISTS ${libdeflate_source}/libdeflate.h)
        message(FATAL_ERROR "scripts/libdeflate-source.sh could not make libdeflate's source; "
            "or set BRIXELLE_LIBDEFLATE_SOURCE to libdeflate 1.14's with scripts/patches applied")
    endif()
endif()
# A changed patch makes another source folder.
file(GLOB libdeflate_patches ${PROJECT_SOURCE_DIR}/scripts/patches/libdeflate-*.patch)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${libdeflate_patches})

add_library(brixelle_libdeflate STATIC
    ${libdeflate_source}/lib/deflate_decompress.c ${libdeflate_source}/lib/crc32.c
    ${libdeflate_source}/lib/utils.c ${libdeflate_source}/lib/x86/cpu_features.c
    ${libdeflate_source}/lib/arm/cpu_features.c)
target_include_directories(brixelle_libdeflate SYSTEM PUBLIC ${libdeflate_source})
set_target_properties(brixelle_libdeflate PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF
    C_VISIBILITY_PRESET hidden)
# As its own Makefile builds it.
target_compile_definitions(brixelle_libdeflate PRIVATE _ANSI_SOURCE)
if(NOT MSVC)
    # Its own build's warnings (-Wall and its few others), not -Wextra, which it was never
    # written for; -Werror stays.
    get_target_property(libdeflate_options brixelle_libdeflate COMPILE_OPTIONS)
    list(REMOVE_ITEM libdeflate_options -Wextra)
    set_target_properties(brixelle_libdeflate PROPERTIES COMPILE_OPTIONS "${libdeflate_options}")
    target_compile_options(brixelle_libdeflate PRIVATE -Wundef -Wvla)
endif()
