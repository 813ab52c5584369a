# cmake -DROOT=<repository> -P Layering.cmake
# Fails, naming every offending line, when a folder includes from a layer
# above it: platform -> engine -> game/framework -> game/events and
# game/career -> game/app.
if(NOT ROOT)
  message(FATAL_ERROR "Layering.cmake: set ROOT")
endif()

# folder|folders it must not include from, comma-separated
set(RULES
  "platform|engine,game,quillon,cabplugin"
  "engine|game,quillon,cabplugin"
  "game/framework|game/career,game/events,game/app"
  "game/events|game/career,game/app"
  "game/career|game/app")

set(found 0)
foreach(rule ${RULES})
  string(REGEX REPLACE "[|,]" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 above)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      foreach(up ${above})
        if(line MATCHES "\"${up}/")
          file(RELATIVE_PATH where ${ROOT} ${source})
          message(NOTICE "${where}: ${folder}/ includes from ${up}/: ${line}")
          math(EXPR found "${found} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) reach up a layer")
endif()
