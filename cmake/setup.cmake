# The Qt program (everything but main) and the executable.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

add_library(brixelle_setup STATIC
    app/brixellesetupdlg.h app/brixellesetupdlg.cpp
    app/backgroundwidget.h app/backgroundwidget.cpp
    app/pathjoin.h app/pathjoin.cpp
    hosts/registrystrings.h hosts/registrystrings.cpp
    hosts/hostdiscovery.h hosts/hostdiscovery.cpp
)
target_include_directories(brixelle_setup PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brixelle_setup PUBLIC brixelle_platform Qt5::Widgets Qt5::Network)
target_compile_definitions(brixelle_setup PUBLIC QT_NO_FOREACH QT_NO_KEYWORDS
    BRIXELLE_DOWNLOAD_HOST="${BRIXELLE_DOWNLOAD_HOST}")

add_executable(brixelle-setup WIN32 app/main.cpp)
target_link_libraries(brixelle-setup PRIVATE brixelle_setup)
