# The Qt program (everything but main) and the executable.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# What Windows runs at each user's logon after an installation for all users: no Qt, and a
# manifest of its own that asks for no elevation. The setup carries it in its resources and keeps
# it beside its own kept copy.
add_executable(brixelle-user-values WIN32
    deploy/uservalues_main.cpp deploy/uservalues.h deploy/uservalues.cpp)
target_link_libraries(brixelle-user-values PRIVATE brixelle_platform)
if(WIN32)
    configure_file(deploy/brixelle-user-values.manifest.in deploy/brixelle-user-values.manifest
        @ONLY)
    configure_file(deploy/brixelle-user-values.rc.in deploy/brixelle-user-values.rc @ONLY)
    set(user_values_rc ${PROJECT_BINARY_DIR}/deploy/brixelle-user-values.rc)
    target_sources(brixelle-user-values PRIVATE ${user_values_rc})
    set_property(SOURCE ${user_values_rc} APPEND PROPERTY OBJECT_DEPENDS
        ${PROJECT_BINARY_DIR}/deploy/brixelle-user-values.manifest)
    if(NOT MSVC)
        # It travels inside every release.
        target_link_options(brixelle-user-values PRIVATE $<$<CONFIG:Release>:-s>)
    endif()
endif()
# A studio's application control lets only signed programs run at logon: the program the setup
# carries is signed before it goes in, with the certificate that signs the release
# (scripts/build-windows.sh passes it on).
set(BRIXELLE_SIGN_PKCS12 "" CACHE FILEPATH
    "Code-signing certificate and key (.p12) for the programs the setup carries")
set(BRIXELLE_SIGN_PASSWORD_FILE "" CACHE FILEPATH "A file holding the certificate's password")
set(BRIXELLE_SIGN_TIMESTAMP_URL "" CACHE STRING "A time-stamping server for those signatures")
set(user_values_program $<TARGET_FILE:brixelle-user-values>)
if(WIN32 AND BRIXELLE_SIGN_PKCS12)
    find_program(BRIXELLE_OSSLSIGNCODE osslsigncode)
    if(NOT BRIXELLE_OSSLSIGNCODE)
        message(FATAL_ERROR "osslsigncode is needed to sign brixelle-user-values.exe")
    endif()
    set(timestamp)
    if(BRIXELLE_SIGN_TIMESTAMP_URL)
        set(timestamp -ts ${BRIXELLE_SIGN_TIMESTAMP_URL})
    endif()
    set(user_values_program ${PROJECT_BINARY_DIR}/deploy/signed/brixelle-user-values.exe)
    add_custom_command(OUTPUT ${user_values_program}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/deploy/signed
        COMMAND ${CMAKE_COMMAND} -E remove -f ${user_values_program}
        # The password goes by file, never on a command line that others can read.
        COMMAND ${BRIXELLE_OSSLSIGNCODE} sign -pkcs12 ${BRIXELLE_SIGN_PKCS12}
            -readpass ${BRIXELLE_SIGN_PASSWORD_FILE} -h sha256
            -n "Brixelle settings for this user" -i "https://www.vantorix.example/brixelle"
            ${timestamp} -in $<TARGET_FILE:brixelle-user-values> -out ${user_values_program}
        DEPENDS brixelle-user-values ${BRIXELLE_SIGN_PKCS12}
        COMMENT "Signing brixelle-user-values before the setup carries it" VERBATIM)
endif()
set(user_values_qrc ${PROJECT_BINARY_DIR}/deploy/uservalues.qrc)
set(user_values_resource ${PROJECT_BINARY_DIR}/deploy/qrc_uservalues.cpp)
file(GENERATE OUTPUT ${user_values_qrc} CONTENT
    "<RCC><qresource prefix=\"/deploy\"><file alias=\"brixelle-user-values.exe\">${user_values_program}</file></qresource></RCC>\n")
# Stored as it is, not compressed: the import check then finds the very bytes that run, and
# verifies their imports and signature inside the release.
add_custom_command(OUTPUT ${user_values_resource}
    COMMAND Qt5::rcc --name uservalues --no-compress --output ${user_values_resource}
        ${user_values_qrc}
    DEPENDS brixelle-user-values ${user_values_program} ${user_values_qrc}
    COMMENT "Carrying brixelle-user-values in the setup's resources")
set_source_files_properties(${user_values_resource} PROPERTIES SKIP_AUTOGEN ON)

include(cmake/translations.cmake)
include(cmake/artwork.cmake)

# The core: what is installed and recorded, the transfer engine, the workers and their pipeline,
# Windows' own records. Qt Core and Network only: no window, no widgets.
add_library(brixelle_core STATIC
    common/localpath.h common/localpath.cpp
    common/userhome.h common/userhome.cpp
    common/setuplog.h common/setuplog.cpp
    common/licencetext.h common/licencetext.cpp
    common/librarymarker.h common/librarymarker.cpp
    common/phrase.h common/phrase.cpp
    common/setupreport.h common/setupreport.cpp
    common/threadstart.h common/threadstart.cpp
    hosts/pluginlayout.h hosts/pluginlayout.cpp
    hosts/registrystrings.h hosts/registrystrings.cpp
    hosts/pluginrecord.h hosts/pluginrecord.cpp
    hosts/hostdiscovery.h hosts/hostdiscovery.cpp
    download/downloaddirectory.h download/downloaddirectory.cpp
    download/runfolder.h download/runfolder.cpp
    download/partialdownload.h download/partialdownload.cpp
    download/bodywriter.h download/bodywriter.cpp
    download/resumedecision.h download/resumedecision.cpp
    download/stallwatch.h download/stallwatch.cpp
    download/verifiedfileplacer.h download/verifiedfileplacer.cpp
    download/downloadtask.h download/downloadtask.cpp
    download/bodydecision.h
    download/signaturefile.h download/signaturefile.cpp
    download/transferproblem.h download/transferproblem.cpp
    download/redirectstep.h download/redirectstep.cpp
    download/proxyroutes.h download/proxyroutes.cpp
    download/downloadbatch.h download/downloadbatch.cpp
    download/tlstrust.h download/tlstrust.cpp
    download/libraryplan.h download/libraryplan.cpp
    download/librarydelta.h download/librarydelta.cpp
    install/installselection.h
    install/installdefaults.h install/installdefaults.cpp
    install/downloadverifier.h install/downloadverifier.cpp
    install/localcopies.h install/localcopies.cpp
    install/recordedselection.h install/recordedselection.cpp
    install/olderdownload.h install/olderdownload.cpp
    install/downgradeconsent.h install/downgradeconsent.cpp
    install/installworker.h install/installworker.cpp
    install/downloadsgate.h install/downloadsgate.cpp
    install/installpipeline.h install/installpipeline.cpp
    install/libraryupdate.h install/libraryupdate.cpp
    uninstall/removalguard.h uninstall/removalguard.cpp
    uninstall/uninstallworker.h uninstall/uninstallworker.cpp
    deploy/appsentry.h deploy/appsentry.cpp
    deploy/machinerecord.h deploy/machinerecord.cpp
    deploy/uservalues.h deploy/uservalues.cpp
    deploy/deployment.h deploy/deployment.cpp
    deploy/foreignaccount.h deploy/foreignaccount.cpp
    rc/licence.qrc
    ${user_values_resource}
)
target_include_directories(brixelle_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixelle_core
    PUBLIC brixelle_platform brixelle_archive brixelle_verify Qt5::Core Qt5::Network
    PRIVATE OpenSSL::Crypto)
target_compile_definitions(brixelle_core PUBLIC QT_NO_FOREACH
        BRIXELLE_VERSION="${PROJECT_VERSION}"
        BRIXELLE_DISPLAY_NAME="${BRIXELLE_DISPLAY_NAME}"
        BRIXELLE_PUBLISHER="${BRIXELLE_PUBLISHER}"
        BRIXELLE_UNINSTALL_KEY="${BRIXELLE_UNINSTALL_KEY}"
    PRIVATE BRIXELLE_TRUSTED_KEY="${BRIXELLE_TRUSTED_KEY}"
            BRIXELLE_DOWNLOAD_HOST="${BRIXELLE_DOWNLOAD_HOST}"
            BRIXELLE_MAX_DOWNLOAD_BYTES=${BRIXELLE_MAX_DOWNLOAD_BYTES}LL
            BRIXELLE_DOWNLOAD_STALL_SECONDS=${BRIXELLE_DOWNLOAD_STALL_SECONDS})

# The window: the dialog, its pages, the download dialog, and the resources they show.
add_library(brixelle_window STATIC
    window/setupsession.h
    window/brixellesetupdlg.h window/brixellesetupdlg.cpp
    window/backgroundwidget.h window/backgroundwidget.cpp
    window/highcontrast.h window/highcontrast.cpp
    window/palettesheet.h window/palettesheet.cpp
    window/hostlaunch.h window/hostlaunch.cpp
    window/bundledfont.h window/bundledfont.cpp
    window/screenfit.h window/screenfit.cpp
    window/windowgeometry.h window/windowgeometry.cpp
    window/setupstart.h window/setupstart.cpp
    window/singlesetup.h window/singlesetup.cpp
    window/qtwindowtexts.h window/qtwindowtexts.cpp
    window/windowlanguage.h window/windowlanguage.cpp
    window/accountquestion.h window/accountquestion.cpp
    window/outcomewords.h window/outcomewords.cpp
    window/boxtitle.h window/boxtitle.cpp
    window/pagelayout.h window/pagelayout.cpp
    window/hostguard.h window/hostguard.cpp
    window/olderversionquestion.h window/olderversionquestion.cpp
    window/startpage.h window/startpage.cpp
    window/endpage.h window/endpage.cpp
    window/stagepicture.h window/stagepicture.cpp
    window/downloadprocesswidget.h window/downloadprocesswidget.cpp
    window/proxylogindialog.h window/proxylogindialog.cpp
    window/downloadwidget.h window/downloadwidget.cpp
    window/downloadmanager.h window/downloadmanager.cpp
    window/installpath.h window/installpath.cpp
    window/installpage.h window/installpage.cpp
    window/uninstallpath.h window/uninstallpath.cpp
    window/uninstallpage.h window/uninstallpage.cpp
    rc/resources.qrc
    ${translations_resource}
    ${artwork_resource}
)
target_link_libraries(brixelle_window PUBLIC brixelle_core Qt5::Widgets)

# The command line. Widgets only for the window of its progress that an installation or a
# removal without --quiet shows (cli/progresswindow).
add_library(brixelle_cli STATIC
    cli/commandline.h cli/commandline.cpp
    cli/exitcode.h
    cli/runconsole.h cli/runconsole.cpp
    cli/sourcefetch.h cli/sourcefetch.cpp
    cli/commandrun.h cli/commandrun.cpp
    cli/installrun.h cli/installrun.cpp
    cli/repairrun.h cli/repairrun.cpp
    cli/checkupdatesrun.h cli/checkupdatesrun.cpp
    cli/uninstallrun.h cli/uninstallrun.cpp
    cli/downloadtorun.h cli/downloadtorun.cpp
    cli/machinelisting.h cli/machinelisting.cpp
    cli/unattendedsetup.h cli/unattendedsetup.cpp
    cli/setuponthread.h cli/setuponthread.cpp
    cli/progresswindow.h cli/progresswindow.cpp
)
target_link_libraries(brixelle_cli PUBLIC brixelle_core Qt5::Widgets)

add_executable(brixelle-setup WIN32 app/main.cpp)
target_link_libraries(brixelle-setup PRIVATE brixelle_window brixelle_cli)
if(WIN32)
    # Qt reads a qt.conf from the resources before one beside the program, which on Windows sits
    # in whatever folder the setup was started from. In the executable itself, not in a library,
    # so that it is registered before main.
    target_sources(brixelle-setup PRIVATE $<TARGET_OBJECTS:brixelle_winres> rc/qtconf.qrc)
    if(MSVC)
        target_link_options(brixelle-setup PRIVATE /MANIFEST:NO) # ours is in the resources
    endif()
endif()
