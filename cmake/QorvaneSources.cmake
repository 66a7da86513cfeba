# The hardware library: every source under source/ and Qorvane/ is part of it, gathered by
# source/CMakeLists.txt component by component in their layer order.
add_subdirectory(${PROJECT_SOURCE_DIR}/source)

pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# nettle's public-key half: the P-256 signature checks.
pkg_check_modules(HOGWEED REQUIRED IMPORTED_TARGET hogweed)
# Glyph rendering of the fonts; kept out of the public headers.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# What compiling against the library needs: its include folders and public dependencies.
add_library(QorvaneInterface INTERFACE)
target_include_directories(QorvaneInterface INTERFACE
  ${PROJECT_SOURCE_DIR}/source/common
  ${PROJECT_SOURCE_DIR}/source/unix
  ${PROJECT_SOURCE_DIR}/source
  ${PROJECT_SOURCE_DIR})
target_link_libraries(QorvaneInterface INTERFACE Threads::Threads LibXml2::LibXml2
  PkgConfig::NETTLE PkgConfig::HOGWEED ${CMAKE_DL_LIBS})

# The sources are compiled once, for both libraries below.
add_library(QorvaneObjects OBJECT ${QORVANE_SOURCES})
add_dependencies(QorvaneObjects qorvane_layers)
target_link_libraries(QorvaneObjects PUBLIC QorvaneInterface
  PRIVATE PkgConfig::CURL PkgConfig::FREETYPE)

# Qorvane: the library programs load. It exports only what its callers use: the C
# interface (Qor_*), the app-facing objects (namespace Qorvane) and the self-checks; the
# rest, the FAT module's disk glue included, is local (cmake/Qorvane.map).
# QorvaneInternal: the same objects with every symbol visible, for the tests, benchmarks
# and build tools that reach inside the library.
foreach(library Qorvane QorvaneInternal)
  add_library(${library} SHARED $<TARGET_OBJECTS:QorvaneObjects>)
  # The source tree's folders are the build's interface only: the installed library offers its
  # public headers alone (qor_install_library).
  target_link_libraries(${library} PUBLIC $<BUILD_INTERFACE:QorvaneInterface>
    PRIVATE PkgConfig::CURL PkgConfig::FREETYPE)
  # A reference nobody defines fails here, not in whichever program loads the library.
  target_link_options(${library} PRIVATE -Wl,--no-undefined)
endforeach()
target_link_options(Qorvane PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/Qorvane.map)
set_target_properties(Qorvane PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/Qorvane.map)

# Installed: the library programs load (never the internal one), the app-facing interface and
# the exported C interface's two headers, which need nothing but the C library.
qor_install_library(Qorvane DESCRIPTION "Hardware library of the lighting-control suite")
qor_install_headers(Qorvane ${PROJECT_SOURCE_DIR}/Qorvane)
qor_install_headers(Qorvane ${PROJECT_SOURCE_DIR}/source/Wrapper/C/Qor_C_wrapper.h
  ${PROJECT_SOURCE_DIR}/source/Wrapper/C/Qor_C_wrapperDmxBatch.h TO Wrapper/C)

# A target whose QOR_INTERNAL_LIBRARY property is on takes the internal library through
# the libraries that name this one (the app's models), so that one process never loads both.
set(QORVANE_LIBRARY "$<IF:$<BOOL:$<TARGET_PROPERTY:QOR_INTERNAL_LIBRARY>>,QorvaneInternal,Qorvane>")
