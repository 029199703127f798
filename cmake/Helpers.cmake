# Sources are found by folder, so that adding a file needs no edit to the build.

function(vkr_use_precompiled target name)
    target_compile_options(${target} PRIVATE -include-pch pch/${name}.pch)
    add_dependencies(${target} pch${name})
endfunction()

# vkr_target(<name> SHARED|STATIC|PROGRAM <folder> [EXCLUDE regex] [PUBLIC libs] [PRIVATE libs] [PCH name] [OPTIMISED])
#
# Builds every .cpp file under the folder, but for those that match EXCLUDE. OPTIMISED is for number crunching that is
# too slow to use unoptimised, whatever the preset.
function(vkr_target name kind folder)
    cmake_parse_arguments(ARG "OPTIMISED" "EXCLUDE;PCH" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${folder}/*.cpp)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(NOT sources)
        if(kind STREQUAL PROGRAM)
            return()
        endif()
        file(CONFIGURE OUTPUT Empty.cpp CONTENT "")
        set(sources ${CMAKE_BINARY_DIR}/Empty.cpp)
    endif()

    if(kind STREQUAL PROGRAM)
        add_executable(${name} ${sources})
    else()
        add_library(${name} ${kind} ${sources})
    endif()
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})

    if(ARG_OPTIMISED)
        target_compile_options(${name} PRIVATE -O2)
    elseif(ARG_PCH)
        vkr_use_precompiled(${name} ${ARG_PCH})
    else()
        vkr_use_precompiled(${name} Standard)
    endif()
endfunction()
