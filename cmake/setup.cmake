# The Qt program (everything but main) and the executable.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# The installation and removal workers with what they use: no window, no widgets.
add_library(brixelle_workers STATIC
    common/localpath.h common/localpath.cpp
    common/userhome.h common/userhome.cpp
    common/setuplog.h common/setuplog.cpp
    common/licencetext.h common/licencetext.cpp
    common/librarymarker.h common/librarymarker.cpp
    common/setupreport.h common/setupreport.cpp
    hosts/pluginlayout.h hosts/pluginlayout.cpp
    hosts/registrystrings.h hosts/registrystrings.cpp
    hosts/hostdiscovery.h hosts/hostdiscovery.cpp
    download/downloaddirectory.h download/downloaddirectory.cpp
    download/runfolder.h download/runfolder.cpp
    install/installselection.h
    install/installdefaults.h install/installdefaults.cpp
    install/downloadverifier.h install/downloadverifier.cpp
    install/installworker.h install/installworker.cpp
    install/downloadsgate.h install/downloadsgate.cpp
    install/installpipeline.h install/installpipeline.cpp
    uninstall/removalguard.h uninstall/removalguard.cpp
    uninstall/uninstallworker.h uninstall/uninstallworker.cpp
    deploy/appsentry.h deploy/appsentry.cpp
    deploy/machinerecord.h deploy/machinerecord.cpp
)
target_include_directories(brixelle_workers PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixelle_workers
    PUBLIC brixelle_platform brixelle_archive brixelle_verify Qt5::Core)
target_compile_definitions(brixelle_workers PUBLIC QT_NO_FOREACH
        BRIXELLE_VERSION="${PROJECT_VERSION}"
        BRIXELLE_DISPLAY_NAME="${BRIXELLE_DISPLAY_NAME}"
        BRIXELLE_PUBLISHER="${BRIXELLE_PUBLISHER}"
        BRIXELLE_UNINSTALL_KEY="${BRIXELLE_UNINSTALL_KEY}"
    PRIVATE BRIXELLE_TRUSTED_KEY="${BRIXELLE_TRUSTED_KEY}"
            BRIXELLE_DOWNLOAD_HOST="${BRIXELLE_DOWNLOAD_HOST}")

add_library(brixelle_setup STATIC
    app/setupsession.h
    app/brixellesetupdlg.h app/brixellesetupdlg.cpp
    app/backgroundwidget.h app/backgroundwidget.cpp
    app/hostlaunch.h app/hostlaunch.cpp
    app/bundledfont.h app/bundledfont.cpp
    app/screenfit.h app/screenfit.cpp
    app/windowgeometry.h app/windowgeometry.cpp
    app/setupstart.h app/setupstart.cpp
    app/singlesetup.h app/singlesetup.cpp
    cli/commandline.h cli/commandline.cpp
    cli/exitcode.h
    cli/runconsole.h cli/runconsole.cpp
    cli/sourcefetch.h cli/sourcefetch.cpp
    cli/commandrun.h cli/commandrun.cpp
    cli/installrun.h cli/installrun.cpp
    cli/uninstallrun.h cli/uninstallrun.cpp
    cli/downloadtorun.h cli/downloadtorun.cpp
    cli/machinelisting.h cli/machinelisting.cpp
    cli/unattendedsetup.h cli/unattendedsetup.cpp
    cli/progresswindow.h cli/progresswindow.cpp
    pages/pagelayout.h pages/pagelayout.cpp
    pages/hostguard.h pages/hostguard.cpp
    pages/startpage.h pages/startpage.cpp
    pages/endpage.h pages/endpage.cpp
    download/downloadprocesswidget.h download/downloadprocesswidget.cpp
    download/bodywriter.h download/bodywriter.cpp
    download/downloadtask.h download/downloadtask.cpp
    download/downloadbatch.h download/downloadbatch.cpp
    download/downloadwidget.h download/downloadwidget.cpp
    download/downloadmanager.h download/downloadmanager.cpp
    install/installpath.h install/installpath.cpp
    install/installpage.h install/installpage.cpp
    uninstall/uninstallpath.h uninstall/uninstallpath.cpp
    uninstall/uninstallpage.h uninstall/uninstallpage.cpp
    rc/resources.qrc
)
target_include_directories(brixelle_setup PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixelle_setup
    PUBLIC brixelle_workers Qt5::Widgets Qt5::Network)
target_compile_definitions(brixelle_setup
    PRIVATE BRIXELLE_DOWNLOAD_HOST="${BRIXELLE_DOWNLOAD_HOST}"
            BRIXELLE_TRUSTED_KEY="${BRIXELLE_TRUSTED_KEY}"
            BRIXELLE_MAX_DOWNLOAD_BYTES=${BRIXELLE_MAX_DOWNLOAD_BYTES}LL
            BRIXELLE_DOWNLOAD_STALL_SECONDS=${BRIXELLE_DOWNLOAD_STALL_SECONDS})

add_executable(brixelle-setup WIN32 app/main.cpp)
target_link_libraries(brixelle-setup PRIVATE brixelle_setup)
if(WIN32)
    target_sources(brixelle-setup PRIVATE $<TARGET_OBJECTS:brixelle_winres>)
    if(MSVC)
        target_link_options(brixelle-setup PRIVATE /MANIFEST:NO) # ours is in the resources
    endif()
endif()
