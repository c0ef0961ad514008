# Fails when a source file includes a header of a layer above its own: the libraries
# link lowest first (see docs/ARCHITECTURE.md, Layers), and a header from above would
# compile while hiding a dependency the folders do not show. Runs when the build is
# configured and as the test "layer_includes".
# usage: cmake -DVESK_SOURCE_DIR=<project>/src -P check-layers.cmake
if(NOT VESK_SOURCE_DIR)
  message(FATAL_ERROR "check-layers: VESK_SOURCE_DIR is not set")
endif()

# <folder under src>|<include prefixes its files may not use, by commas>. The
# records, the sentences and the engines sit under the design system, which sits under
# the views, which sit under the shell.
set(vesk_layer_rules
  "model|design/,views/,shell/"
  "texts|design/,views/,shell/"
  "platform|design/,views/,shell/"
  "seeing|design/,views/,shell/"
  "sorting|design/,views/,shell/"
  "backend|design/,views/,shell/"
  "design|views/,shell/"
  "views|shell/")

set(vesk_layer_faults "")
foreach(rule IN LISTS vesk_layer_rules)
  string(REPLACE "|" ";" parts "${rule}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 forbidden)
  file(GLOB_RECURSE files ${VESK_SOURCE_DIR}/${folder}/*.h ${VESK_SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS forbidden)
        if(line MATCHES "\"${prefix}")
          file(RELATIVE_PATH shown ${VESK_SOURCE_DIR} ${file})
          string(STRIP "${line}" line)
          string(APPEND vesk_layer_faults "\n  src/${shown}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(vesk_layer_faults)
  message(FATAL_ERROR "A file includes a header of a layer above its own:${vesk_layer_faults}")
endif()
