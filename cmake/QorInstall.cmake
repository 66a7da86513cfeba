# Install rules shared by the shared libraries: the library under <libdir> with a versioned
# name, a CMake package (find_package(<Library>), target <Library>::<Library>) and a pkg-config
# file, the headers under <includedir>/<Library>. The runtime goes into component <Library>,
# what building against it needs into <Library>Development (the Debian -dev package).
# Debian's multiarch library folder under any prefix (GNUInstallDirs chooses it only for /usr),
# where the loader and pkg-config look, also for cross builds.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH
    "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# qor_install_library(<target> DESCRIPTION <text> [FIND <package>...] [REQUIRES <module>...])
# FIND: packages the CMake package looks for first (find_dependency arguments, ";"-joined
# words per package as "Qt6|COMPONENTS|Widgets"); REQUIRES: the pkg-config modules of the
# public dependencies.
function(qor_install_library target)
  cmake_parse_arguments(arg "" "DESCRIPTION" "FIND;REQUIRES" ${ARGN})
  set(include_dir ${CMAKE_INSTALL_INCLUDEDIR}/${target})
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${target})
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${include_dir}>)
  install(TARGETS ${target} EXPORT ${target}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${target}
      NAMELINK_COMPONENT ${target}Development)
  install(EXPORT ${target}Targets NAMESPACE ${target}:: DESTINATION ${package_dir}
    COMPONENT ${target}Development)

  set(QOR_PACKAGE_NAME ${target})
  set(QOR_PACKAGE_DEPENDENCIES "")
  foreach(dependency ${arg_FIND})
    string(REPLACE "|" " " dependency "${dependency}")
    string(APPEND QOR_PACKAGE_DEPENDENCIES "find_dependency(${dependency})\n")
  endforeach()
  set(out ${PROJECT_BINARY_DIR}/install/${target})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/install/Config.cmake.in
    ${out}/${target}Config.cmake INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${out}/${target}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${out}/${target}Config.cmake ${out}/${target}ConfigVersion.cmake
    DESTINATION ${package_dir} COMPONENT ${target}Development)

  # The pkg-config file names its folders relative to its own place, so the installed tree
  # can move (any prefix, a package's root).
  set(QOR_PC_DESCRIPTION "${arg_DESCRIPTION}")
  list(JOIN arg_REQUIRES ", " QOR_PC_REQUIRES)
  file(RELATIVE_PATH QOR_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" QOR_PC_PREFIX "${QOR_PC_PREFIX}")
  set(QOR_PC_INCLUDEDIR ${include_dir})
  set(QOR_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/install/library.pc.in ${out}/${target}.pc @ONLY)
  install(FILES ${out}/${target}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT ${target}Development)
endfunction()

# qor_install_headers(<target> <folder or file>... [TO <subfolder>]): headers under the
# library's include folder; a folder keeps its name (Tarnwick/…), its *.h files only.
function(qor_install_headers target)
  cmake_parse_arguments(arg "" "TO" "" ${ARGN})
  set(destination ${CMAKE_INSTALL_INCLUDEDIR}/${target})
  if(arg_TO)
    string(APPEND destination /${arg_TO})
  endif()
  foreach(item ${arg_UNPARSED_ARGUMENTS})
    if(IS_DIRECTORY ${item})
      install(DIRECTORY ${item} DESTINATION ${destination} COMPONENT ${target}Development
        FILES_MATCHING PATTERN "*.h")
    else()
      install(FILES ${item} DESTINATION ${destination} COMPONENT ${target}Development)
    endif()
  endforeach()
endfunction()

# The run-time search path of an installed binary in <folder>: the libraries' folder, relative.
function(qor_install_rpath target folder)
  file(RELATIVE_PATH relative /${folder} /${CMAKE_INSTALL_LIBDIR})
  if(relative STREQUAL "")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${relative}")
  endif()
endfunction()
