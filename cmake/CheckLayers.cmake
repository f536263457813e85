# Checks that the client's folders include one another in one direction only: a file may
# include headers of its own folder and of folders below it, never of a folder above it or
# beside it. Run as `cmake -DSOURCE_DIR=<repo>/src -P CheckLayers.cmake`; prints every
# offending include and fails when there is one.

# folder:level, lowest first; folders of one level may not include one another.
set(layers
    platform:0
    utilities:1
    platform/qt:2 platform/testing:2
    display:3
    stores:4
    ui:5
    net:6
    tables:7
    games:8
    media:9
    login:10
    app:11)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The folder of a path below SOURCE_DIR: the longest known folder that prefixes it.
function(layer_folder path out)
    set(best "")
    foreach(entry IN LISTS layers)
        string(REGEX REPLACE ":.*" "" folder "${entry}")
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if(path MATCHES "^${folder}/" AND length GREATER best_length)
            set(best ${folder})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(layer_level folder out)
    foreach(entry IN LISTS layers)
        if(entry MATCHES "^${folder}:([0-9]+)$")
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations 0)
foreach(source IN LISTS sources)
    layer_folder(${source} from)
    if(from STREQUAL "")
        message(SEND_ERROR "${source}: its folder has no layer; add it to cmake/CheckLayers.cmake")
        math(EXPR violations "${violations} + 1")
        continue()
    endif()
    layer_level(${from} from_level)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        layer_folder(${header} to)
        if(to STREQUAL "" OR to STREQUAL from)
            continue()
        endif()
        layer_level(${to} to_level)
        if(NOT to_level LESS from_level)
            message(STATUS "upward include: ${source} (${from}) includes ${header} (${to})")
            math(EXPR violations "${violations} + 1")
        endif()
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) point up or sideways between layers")
endif()
message(STATUS "no include points up or sideways between layers")
