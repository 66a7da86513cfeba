# The hardware library: every source under source/ and Qorvane/ is part of it.
# Sources are globbed so that new components need no edit here.
file(GLOB_RECURSE QORVANE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/source/*.cpp
  ${PROJECT_SOURCE_DIR}/Qorvane/*.cpp)

add_library(Qorvane SHARED ${QORVANE_SOURCES})
target_include_directories(Qorvane PUBLIC
  ${PROJECT_SOURCE_DIR}/source/common
  ${PROJECT_SOURCE_DIR}/source/unix
  ${PROJECT_SOURCE_DIR}/source
  ${PROJECT_SOURCE_DIR})
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(Qorvane PUBLIC Threads::Threads LibXml2::LibXml2 PkgConfig::NETTLE ${CMAKE_DL_LIBS})
# nettle's public-key half: the P-256 signature checks.
pkg_check_modules(HOGWEED REQUIRED IMPORTED_TARGET hogweed)
target_link_libraries(Qorvane PUBLIC PkgConfig::HOGWEED)
# The HTTP client's back end.
target_link_libraries(Qorvane PRIVATE PkgConfig::CURL)
# Glyph rendering of the fonts; kept out of the public headers.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(Qorvane PRIVATE PkgConfig::FREETYPE)
# A reference nobody defines fails here, not in whichever program loads the library.
target_link_options(Qorvane PRIVATE -Wl,--no-undefined)
