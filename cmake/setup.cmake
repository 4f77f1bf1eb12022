# The Qt program (everything but main) and the executable.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

add_library(brixelle_setup STATIC
    app/brixellesetupdlg.h app/brixellesetupdlg.cpp
    app/backgroundwidget.h app/backgroundwidget.cpp
    app/hostlaunch.h app/hostlaunch.cpp
    app/setupstart.h app/setupstart.cpp
    hosts/localpath.h hosts/localpath.cpp
    hosts/registrystrings.h hosts/registrystrings.cpp
    hosts/hostdiscovery.h hosts/hostdiscovery.cpp
    pages/pagelayout.h pages/pagelayout.cpp pages/licencetext.h pages/licencetext.cpp
    pages/startpage.h pages/startpage.cpp
    pages/endpage.h pages/endpage.cpp
    download/downloaddirectory.h download/downloaddirectory.cpp
    download/downloadprocesswidget.h download/downloadprocesswidget.cpp
    download/downloadwidget.h download/downloadwidget.cpp
    download/downloadmanager.h download/downloadmanager.cpp
    install/installpath.h install/installpath.cpp
    install/installpage.h install/installpage.cpp
    install/downloadverifier.h install/downloadverifier.cpp
    install/installworker.h install/installworker.cpp
    uninstall/uninstallpath.h uninstall/uninstallpath.cpp
    uninstall/uninstallpage.h uninstall/uninstallpage.cpp
    uninstall/uninstallworker.h uninstall/uninstallworker.cpp
    rc/resources.qrc
)
target_include_directories(brixelle_setup PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixelle_setup
    PUBLIC brixelle_platform brixelle_archive brixelle_verify Qt5::Widgets Qt5::Network)
target_compile_definitions(brixelle_setup PUBLIC QT_NO_FOREACH
    PRIVATE BRIXELLE_DOWNLOAD_HOST="${BRIXELLE_DOWNLOAD_HOST}"
            BRIXELLE_TRUSTED_KEY="${BRIXELLE_TRUSTED_KEY}")

add_executable(brixelle-setup WIN32 app/main.cpp)
target_link_libraries(brixelle-setup PRIVATE brixelle_setup)
if(WIN32)
    target_sources(brixelle-setup PRIVATE $<TARGET_OBJECTS:brixelle_winres>)
    if(MSVC)
        target_link_options(brixelle-setup PRIVATE /MANIFEST:NO) # ours is in the resources
    endif()
endif()
