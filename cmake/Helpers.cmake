# q7_glob_sources(VAR dir...): every .cpp/.c below the given folders, re-globbed at build time.
function(q7_glob_sources var)
  set(all "")
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# q7_fuzz_targets(VAR dir): names of the fuzz targets of the files <Reader>Fuzz.cpp
# in dir ("PlayersDatFuzz.cpp" -> "players_dat_fuzz"), and their sources in
# VAR_SOURCES, in the same order.
function(q7_fuzz_targets var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*Fuzz.cpp)
  set(names "")
  foreach(source ${sources})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" stem ${stem})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
    string(TOLOWER "${stem}_fuzz" name)
    list(APPEND names ${name})
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
  set(${var}_SOURCES ${sources} PARENT_SCOPE)
endfunction()
