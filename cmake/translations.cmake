# The window's translations: the .ts files in translations/ become .qm files at build time, and
# they, with Qt's own for the same languages, become a resource bundle inside the program.
set(BRIXELLE_LANGUAGES de fr ja ko pt_BR zh_CN)

# lrelease and Qt's translations are tools and data of the build machine; the .qm format is the
# same for every target, so a cross build takes them from there too.
find_program(BRIXELLE_LRELEASE lrelease HINTS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin
    NO_CMAKE_FIND_ROOT_PATH)
find_program(BRIXELLE_LUPDATE lupdate HINTS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin
    NO_CMAKE_FIND_ROOT_PATH)
set(BRIXELLE_QT_TRANSLATIONS /usr/share/qt5/translations CACHE PATH
    "Qt's own .qm files (Debian: qttranslations5-l10n)")
if(NOT BRIXELLE_LRELEASE)
    message(FATAL_ERROR "lrelease is missing (Debian: qttools5-dev-tools)")
endif()

set(translations_dir ${PROJECT_BINARY_DIR}/translations)
set(translations_qrc ${translations_dir}/translations.qrc)
set(translations_resource ${translations_dir}/qrc_translations.cpp)
set(qm_files)
set(qrc_lines)
foreach(language IN LISTS BRIXELLE_LANGUAGES)
    set(ts ${PROJECT_SOURCE_DIR}/translations/brixelle_${language}.ts)
    set(qm ${translations_dir}/brixelle_${language}.qm)
    add_custom_command(OUTPUT ${qm}
        COMMAND ${BRIXELLE_LRELEASE} -silent -nounfinished ${ts} -qm ${qm}
        DEPENDS ${ts}
        COMMENT "Making brixelle_${language}.qm")
    set(qt_qm ${BRIXELLE_QT_TRANSLATIONS}/qtbase_${language}.qm)
    if(NOT EXISTS ${qt_qm})
        message(FATAL_ERROR "${qt_qm} is missing (Debian: qttranslations5-l10n)")
    endif()
    list(APPEND qm_files ${qm} ${qt_qm})
    string(APPEND qrc_lines
        "<file alias=\"brixelle_${language}.qm\">${qm}</file>"
        "<file alias=\"qtbase_${language}.qm\">${qt_qm}</file>\n")
endforeach()
file(WRITE ${translations_qrc}.in
    "<RCC><qresource prefix=\"/translations\">\n${qrc_lines}</qresource></RCC>\n")
configure_file(${translations_qrc}.in ${translations_qrc} COPYONLY)
add_custom_command(OUTPUT ${translations_resource}
    COMMAND Qt5::rcc --name translations --output ${translations_resource} ${translations_qrc}
    DEPENDS ${qm_files} ${translations_qrc}
    COMMENT "Carrying the translations in the setup's resources")
set_source_files_properties(${translations_resource} PROPERTIES SKIP_AUTOGEN ON)

# `cmake --build . --target update_translations` brings every .ts file up to the sources: new
# texts come in unfinished, and texts no longer used are dropped.
set(translated_sources cli common deploy download hosts install uninstall window)
list(TRANSFORM translated_sources PREPEND ${PROJECT_SOURCE_DIR}/)
set(ts_files ${BRIXELLE_LANGUAGES})
list(TRANSFORM ts_files PREPEND ${PROJECT_SOURCE_DIR}/translations/brixelle_)
list(TRANSFORM ts_files APPEND .ts)
if(BRIXELLE_LUPDATE)
    add_custom_target(update_translations
        COMMAND ${BRIXELLE_LUPDATE} -silent -no-obsolete -locations none
            ${translated_sources} -ts ${ts_files}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM)
endif()
