# The pictures behind the pages, drawn at build time in every language the window speaks, with
# the captions of the translations; they become a resource bundle of their own.
# Debian's python3 first: it is the one that has python3-pil.
find_program(BRIXELLE_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(BRIXELLE_PYTHON3 python3 NO_CMAKE_FIND_ROOT_PATH)
execute_process(COMMAND ${BRIXELLE_PYTHON3} -c "import PIL" RESULT_VARIABLE pil_missing
    OUTPUT_QUIET ERROR_QUIET)
if(NOT BRIXELLE_PYTHON3 OR pil_missing)
    message(FATAL_ERROR "python3 with PIL is missing (Debian: python3-pil)")
endif()
foreach(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
        /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "${font} is missing (Debian: fonts-dejavu-core fonts-wqy-microhei)")
    endif()
endforeach()

set(artwork_dir ${PROJECT_BINARY_DIR}/artwork)
set(artwork_qrc ${artwork_dir}/artwork.qrc)
set(artwork_resource ${artwork_dir}/qrc_artwork.cpp)
set(artwork_ts)
foreach(language IN LISTS BRIXELLE_LANGUAGES)
    list(APPEND artwork_ts ${PROJECT_SOURCE_DIR}/translations/brixelle_${language}.ts)
endforeach()
add_custom_command(OUTPUT ${artwork_qrc}
    COMMAND ${BRIXELLE_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/make_artwork.py --out ${artwork_dir}
        --translations ${PROJECT_SOURCE_DIR}/translations
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_artwork.py ${artwork_ts}
    COMMENT "Drawing the pages' pictures in every language")
add_custom_command(OUTPUT ${artwork_resource}
    COMMAND Qt5::rcc --name artwork --output ${artwork_resource} ${artwork_qrc}
    DEPENDS ${artwork_qrc}
    COMMENT "Carrying the pages' pictures in the setup's resources")
set_source_files_properties(${artwork_resource} PROPERTIES SKIP_AUTOGEN ON)
