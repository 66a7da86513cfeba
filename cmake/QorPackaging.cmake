# Debian packages of the installed components (cpack -G DEB in a build folder): the app, each
# library, and each library's headers and build files as its -dev package. Their dependencies
# on Debian's own packages are read from the binaries (dpkg-shlibdeps); those between these
# packages come from the components' own.
set(QOR_PACKAGE_MAINTAINER "Lighting suite developers <maintainers@example.org>" CACHE STRING
  "Maintainer field of the Debian packages")
set(QOR_PACKAGE_DATE "Wed, 30 Dec 2026 00:00:00 +0000" CACHE STRING
  "Date of the packages' changelog entry (RFC 5322)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plendra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The suite's own libraries are found in the build tree and left to the components' own
# dependencies (dpkg-shlibdeps knows no package of them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/Tarnwick
  ${PROJECT_BINARY_DIR}/Wayfernlink ${PROJECT_BINARY_DIR}/Reorderkit)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# component, package, section, synopsis, description, components it depends on, Debian
# packages it depends on beyond those the binaries name (the app: Qt's window-system plugins,
# which it loads by name, and the font its fonts file names).
set(QOR_PACKAGES
  "Plendra|plendra|graphics|design app for architectural lighting|The lighting designer's app: areas, fixtures patched to DMX universes, layers of effects, scenes and calendar triggers, played live on the devices of the local network and written into them as stand-alone shows.|Qorvane,Tarnwick,Wayfernlink,WayfernlinkViews,Reorderkit|qt6-qpa-plugins, fonts-dejavu-core"
  "Qorvane|libqorvane1|libs|hardware library for DMX interfaces and lighting controllers|Drives the DMX interfaces and stand-alone lighting controllers over the network: discovery, live DMX, Art-Net, RDM, DALI, stand-alone shows, settings and firmware.||"
  "QorvaneDevelopment|libqorvane-dev|libdevel|hardware library for DMX controllers (development files)|Headers, pkg-config file and CMake package of the hardware library: its C++ interface and its exported C interface.|Qorvane|"
  "Tarnwick|libtarnwick1|libs|fixture framework for DMX lighting|Reads the enciphered fixture library files and drives fixtures' channels on the DMX clock.||"
  "TarnwickDevelopment|libtarnwick-dev|libdevel|fixture framework for DMX lighting (development files)|Headers, pkg-config file and CMake package of the fixture framework.|Tarnwick|libpugixml-dev, nlohmann-json3-dev"
  "Wayfernlink|libwayfernlink1|libs|cloud account framework of the lighting suite|Signs in to the cloud account, keeps its tokens and exchanges cloud files.||"
  "WayfernlinkDevelopment|libwayfernlink-dev|libdevel|cloud account framework (development files)|Headers, pkg-config file and CMake package of the cloud account framework.|Wayfernlink|nlohmann-json3-dev"
  "WayfernlinkViews|libwayfernlinkviews1|libs|cloud sign-in web view of the lighting suite|The web page the cloud account is signed in through, on Qt WebEngine.|Wayfernlink|"
  "WayfernlinkViewsDevelopment|libwayfernlinkviews-dev|libdevel|cloud sign-in web view (development files)|Headers, pkg-config file and CMake package of the cloud sign-in web view.|WayfernlinkViews,WayfernlinkDevelopment|qt6-webengine-dev"
  "Reorderkit|libreorderkit1|libs|drag-to-reorder tables for Qt Widgets|Lets the user reorder the rows of any table view by a long press and a drag, with a floating snapshot and auto-scroll.||"
  "ReorderkitDevelopment|libreorderkit-dev|libdevel|drag-to-reorder tables for Qt Widgets (development files)|Headers, pkg-config file and CMake package of the table extension.|Reorderkit|qt6-base-dev")

set(CPACK_COMPONENTS_ALL "")
set(docs ${PROJECT_BINARY_DIR}/install/doc)
foreach(entry ${QOR_PACKAGES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 component)
  # A library this build does not make (no Qt WebEngine) has no package.
  string(REGEX REPLACE "Development$" "" target ${component})
  if(NOT TARGET ${target})
    continue()
  endif()
  list(GET fields 1 package)
  list(GET fields 2 section)
  list(GET fields 3 synopsis)
  list(GET fields 4 description)
  list(GET fields 5 depends)
  list(GET fields 6 debian_depends)
  string(TOUPPER ${component} upper)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
  # The extended description in lines of at most 72 characters.
  string(REPLACE " " ";" words "${description}")
  set(description "")
  set(line "")
  foreach(word ${words})
    string(LENGTH "${line} ${word}" length)
    if(line AND length GREATER 72)
      string(APPEND description "${line}\n")
      set(line "${word}")
    elseif(line)
      string(APPEND line " ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  string(APPEND description "${line}")
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${synopsis}\n${description}")
  # A library package tells the loader's cache through dpkg's trigger.
  if(section STREQUAL "libs")
    set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/install/triggers)
  endif()
  if(depends)
    string(REPLACE "," ";" depends "${depends}")
    set(CPACK_COMPONENT_${upper}_DEPENDS ${depends})
  endif()
  if(debian_depends)
    set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${debian_depends}")
  endif()
  # Every package carries its copyright and, as a native package, its changelog.
  set(QOR_DOC_PACKAGE ${package})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/install/changelog.in ${docs}/${package}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${docs}/${package}/changelog)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/copyright ${docs}/${package}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
include(CPack)
